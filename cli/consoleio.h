#pragma once

#include <QString>

#include <string>

// What the tool does with its standard streams that differs between systems;
// StdinIsTerminal and StderrIsTerminal (console.h) are defined beside these.
namespace tk::cli {

// While one lives, a console shows the tool's UTF-8 texts and passes on what
// a person types as UTF-8; the console's own settings come back at its end,
// also when a Ctrl-C ends the tool.
class ConsoleEncoding
{
public:
    ConsoleEncoding();
    ~ConsoleEncoding();
    ConsoleEncoding(const ConsoleEncoding &) = delete;
    ConsoleEncoding &operator=(const ConsoleEncoding &) = delete;
};

// The text of a line read from stdin.
QString StdinText(const std::string &line);

// A write to a pipe whose reader went away fails, to be reported, instead of
// ending the tool.
void IgnoreBrokenPipes();

// The descriptor of the standard output, set to pass bytes unchanged.
int BinaryStdoutDescriptor();

} // namespace tk::cli
