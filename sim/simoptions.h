#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What the engineer chose on the command line. Identity fields left unset
// keep the values stored in the state folder (or the defaults on a first run).
struct SimOptions
{
    QString stateDir; // empty: a temporary folder, removed at exit
    QString linkPath;
    int count = 1; // terminals, each on a pty of its own (see simfleet.h)
    bool verbose = false;
    bool ignoreStdin = false;

    QString type;
    std::optional<std::uint32_t> identifier;
    QString hardware;
    QString firmware;
    QString gnss;
    QString gsm;
    std::optional<QString> imei; // an empty one is allowed: listed by type
    std::optional<std::uint32_t> mileage;

    double dropProbability = 0;
    double corruptProbability = 0;
    double dropInProbability = 0; // bytes from the tool
    double corruptInProbability = 0;
    std::uint32_t seed = 1;
    int latencyMs = 0;
    int throttleBaud = 0; // 0: as fast as the pty takes it
    bool silent = false;
    bool refuseFirmware = false;
    int silentAfterBlocks = 0; // firmware blocks answered before the terminal hangs; 0: off
    bool newPortAfterInstall = false;
    bool badConfigCrc = false;
    int alterWrittenByte = -1;  // the byte of a written block stored otherwise
    int writeAckDelayMs = 0;    // configuration write acknowledgements held back
    int dropWriteAck = 0;       // the Nth acknowledgement of each write never sent; 0: off
    int restartAfterWriteS = 0; // silent this long after taking a configuration
    int loseWriteChunk = 0;     // the Nth configuration chunk of the run never arrives; 0: off
    int loseWriteAck = 0;       // the Nth acknowledgement of the run never sent; 0: off
    bool refuseFormat = false;
    bool silentFormat = false;
    // Chunks of every multi-chunk answer, counted from 1; 0: off.
    int stopAfterChunks = 0;
    int badChunk = 0;
    int zeroCountChunk = 0;
    int installSeconds = 20;
    int formatSeconds = 5;
    int logIntervalMs = 500;

    bool modem = false;
    bool modemSilent = false;
    // Dial attempts refused before one connects, in this order.
    int busyAttempts = 0;
    int noAnswerAttempts = 0;
    int noCarrierAttempts = 0;
    int dropCallAfterS = 0; // 0: the carrier holds
    bool ignoreEndConnect = false;
    int escapeGuardMs = 1000; // the quiet time around "+++"
    int dialMs = 2000;
};

// Parses the arguments (program name first). On --help or --version prints
// and sets *exitCode to 0; on a bad value prints the reason and sets it to 2.
// Returns false whenever the program should end with *exitCode.
bool ParseSimOptions(const QStringList &arguments, SimOptions &out, int *exitCode);
