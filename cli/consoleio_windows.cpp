#include "console.h"
#include "consoleio.h"

#include "common/windowscore.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace tk::cli {

namespace {

// The console's code pages before the tool's; 0 while they are not changed.
std::atomic<UINT> g_outputCodePage{0};
std::atomic<UINT> g_inputCodePage{0};

void restoreCodePages()
{
    if (const UINT page = g_outputCodePage.exchange(0))
        SetConsoleOutputCP(page);
    if (const UINT page = g_inputCodePage.exchange(0))
        SetConsoleCP(page);
}

// Added before any InterruptWatch, so it is asked after it: it sees only the
// Ctrl-C that ends the tool, and hands it on to the system's handler.
BOOL WINAPI restoreOnInterrupt(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        restoreCodePages();
    return FALSE;
}

} // namespace

// The code pages belong to the console, which the shell that started the
// tool goes on using after it.
ConsoleEncoding::ConsoleEncoding()
{
    const UINT output = GetConsoleOutputCP();
    const UINT input = GetConsoleCP();
    // No console to set: the streams are files or pipes.
    if (output == 0 || input == 0)
        return;
    if (output != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        g_outputCodePage = output;
    if (input != CP_UTF8 && SetConsoleCP(CP_UTF8))
        g_inputCodePage = input;
    SetConsoleCtrlHandler(restoreOnInterrupt, TRUE);
}

ConsoleEncoding::~ConsoleEncoding()
{
    SetConsoleCtrlHandler(restoreOnInterrupt, FALSE);
    restoreCodePages();
}

QString StdinText(const std::string &line)
{
    // Typed at the console, whose input code page ConsoleEncoding set to
    // UTF-8. The system's 8-bit code page is not even the console's own (1251
    // against 866 on a Russian Windows), so «да» did not match through it.
    return QString::fromUtf8(line);
}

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
