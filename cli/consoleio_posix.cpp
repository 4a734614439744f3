/*
 * Handles the standard streams through POSIX calls, leaving the terminal's encoding as it is.
 */
#include "console.h"
#include "consoleio.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace tk::cli {

// The terminal speaks the locale's encoding already.
ConsoleEncoding::ConsoleEncoding() = default;
ConsoleEncoding::~ConsoleEncoding() = default;

QString StdinText(const std::string &line)
{
    return QString::fromLocal8Bit(line);
}

bool StdinIsTerminal()
{
    return isatty(fileno(stdin)) != 0;
}

bool StderrIsTerminal()
{
    return isatty(fileno(stderr)) != 0;
}

void IgnoreBrokenPipes()
{
    // With the signal ignored, such a write returns EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

int BinaryStdoutDescriptor()
{
    // POSIX has no text mode to switch off.
    return fileno(stdout);
}

} // namespace tk::cli
