#pragma once

#include "clicontext.h"
#include "commandline.h"

#include <span>

namespace tk::cli {

struct Command
{
    const char *name;
    const char *synopsis; // the arguments after the command's name
    const char *summary;
    const char *details; // the rest of the command's --help
    int options = 0;     // CommandOption flags
    bool needsPort = false;
    bool needsOutput = false;
    int minPositional = 0;
    int maxPositional = 0; // -1: any number
    int (*run)(const CommandArgs &, CliContext &) = nullptr;
    // A command that parses its own arguments.
    int (*runOwn)(const QStringList &, CliContext &) = nullptr;
};

// Dispatches "COMMAND ARGS..." (the program name left out) and returns the
// exit code.
int RunCommandLine(const QStringList &arguments, CliContext &cli);

} // namespace tk::cli
