#pragma once

// What the tool does with its standard streams that differs between systems;
// StdinIsTerminal and StderrIsTerminal (console.h) are defined beside these.
namespace tk::cli {

// A write to a pipe whose reader went away fails, to be reported, instead of
// ending the tool.
void IgnoreBrokenPipes();

// The descriptor of the standard output, set to pass bytes unchanged.
int BinaryStdoutDescriptor();

} // namespace tk::cli
