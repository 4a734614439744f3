#include "console.h"
#include "consoleio.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace tk::cli {

bool StdinIsTerminal()
{
    return _isatty(_fileno(stdin)) != 0;
}

bool StderrIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

void IgnoreBrokenPipes()
{
    // No signal comes for a broken pipe here: the write fails by itself.
}

int BinaryStdoutDescriptor()
{
    // Text mode would turn each LF of a download into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    return _fileno(stdout);
}

} // namespace tk::cli
