#pragma once

// Faults on the chunks of one multi-chunk answer (configuration, journal,
// black box, profiles, pictures): the answer stops after a number of chunks,
// or one chunk goes out damaged. The count starts anew with every answer.
class ChunkFaults
{
public:
    enum class Fate
    {
        Send,
        Withhold,   // the answer stopped before this chunk
        BadCheck,   // the frame's check value is wrong: a receiver drops it
        ZeroCounts, // a picture chunk's image count is zero
    };

    // Each number counts chunks from 1; 0 leaves that fault off.
    ChunkFaults(int stopAfter, int badCheck, int zeroCounts)
        : m_stopAfter(stopAfter)
        , m_badCheck(badCheck)
        , m_zeroCounts(zeroCounts)
    {}

    void beginAnswer();
    Fate next();
    // A chunk was withheld: the rest of the answer, its result too, never goes.
    bool stopped() const { return m_stopped; }

private:
    int m_stopAfter;
    int m_badCheck;
    int m_zeroCounts;
    int m_chunks = 0;
    bool m_stopped = false;
};
