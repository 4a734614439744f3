#pragma once

#include "clicontext.h"

#include <QElapsedTimer>

#include <cstdint>

namespace tk::cli {

// A download's progress on stderr: on a terminal a bar rewritten in place,
// else a line per LineStep bytes, so that a log stays short.
class TransferProgress
{
public:
    static constexpr std::uint64_t LineStep = 64 * 1024;
    static constexpr int RedrawMs = 100;

    TransferProgress(CliContext &cli, bool terminal)
        : m_cli(cli)
        , m_terminal(terminal)
    {}

    // `info` follows the bytes on the bar (such as "2/5" of the images).
    void show(int percent, std::uint64_t bytes, const QString &info = {});

private:
    CliContext &m_cli;
    bool m_terminal;
    std::uint64_t m_nextLine = LineStep;
    int m_drawnPercent = -1;
    QString m_drawnInfo;
    QElapsedTimer m_sinceDrawn;
};

// "N bytes in S s (R MB/s)", a download's closing note.
QString TransferSummary(std::uint64_t bytes, qint64 nanoseconds);

} // namespace tk::cli
