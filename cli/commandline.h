#pragma once

#include <QString>
#include <QStringList>

namespace tk::cli {

// The options a command may take.
enum CommandOption
{
    OptPort = 1,   // -p, --port PORT
    OptOutput = 2, // -o, --output FILE
    OptJson = 4,   // --json
    OptReset = 8,  // --reset
    OptForm = 16,  // --device-type TYPE, --yes, --no: how the form is set up and answers
};

struct CommandArgs
{
    QString port;
    QString output;
    bool json = false;
    bool reset = false;
    QString deviceType; // "4816", "standard", or empty for the standard form
    bool yes = false;   // the answer to the form's questions
    QStringList positional;
};

// Parses a command's arguments, taking only the options in `allowed`. Empty
// on success, else what is wrong with them.
QString ParseCommandArgs(const QStringList &arguments, int allowed, CommandArgs &parsed);

// -h or --help before any "--".
bool WantsHelp(const QStringList &arguments);

} // namespace tk::cli
