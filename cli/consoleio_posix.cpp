#include "console.h"
#include "consoleio.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace tk::cli {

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
    std::signal(SIGPIPE, SIG_IGN);
}

int BinaryStdoutDescriptor()
{
    return fileno(stdout);
}

} // namespace tk::cli
