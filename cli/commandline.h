#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tk::cli {

// The options a command may take.
enum CommandOption
{
    OptPort = 1,            // -p, --port PORT
    OptOutput = 2,          // -o, --output FILE
    OptJson = 4,            // --json
    OptReset = 8,           // --reset
    OptForm = 16,           // --device-type TYPE, --yes, --no: how the form is set up and answers
    OptCount = 32,          // --count N
    OptYes = 64,            // --yes alone: the command's question is answered
    OptRange = 128,         // --from TIME, --to TIME: a time range of stored data
    OptAll = 256,           // --all: all stored data
    OptDuration = 512,      // --duration S: how long, in seconds
    OptModem = 1024,        // --modem PORT --dial NUMBER [--modem-baud B] [--attempts N]
    OptAllowPartial = 2048, // --allow-partial: a download that may be incomplete is kept
    OptVerified = 4096,     // --no-backup, --no-verify, --retries N: a write that is checked
    OptRetries = 8192,      // --retries N: a read repeated as a whole
    OptRestore = 16384,     // --backup FILE, --latest
    OptLogSeconds = 32768,  // --log-seconds N: how long the live log is taken, 0 for none
    OptHistory = 65536,     // --imei N, --since DATE, --pending
    OptRegistry = 131072,   // --registry LOCATION: where checked writes are recorded
    OptIncludeSecrets = 262144, // --include-secrets: the SIM PIN and passwords go out too
};

// A data call through a GSM modem, as the modem window places it.
struct ModemArgs
{
    QString port; // empty: no modem
    QString number;
    qint32 baudRate = 115200;
    int attempts = 3; // 0: redial until interrupted
};

struct CommandArgs
{
    QString port;
    QString output;
    bool json = false;
    bool reset = false;
    QString deviceType; // "4816", "standard", or empty for the standard form
    bool yes = false;   // the answer to the form's questions
    int count = 0;      // --count: how many, 0 when not given
    QString from;       // --from and --to as given, empty when not
    QString to;
    bool all = false;
    int duration = 0; // --duration: seconds, 0 when not given
    ModemArgs modem;
    bool allowPartial = false;
    bool noBackup = false;
    bool noVerify = false;
    int retries = 2;
    QString backupFile; // restore: --backup FILE
    bool latest = false;
    int logSeconds = 60; // bundle: a minute of the live log unless told otherwise
    QString registry;    // --registry: empty when not given
    QString imei;
    QDateTime since; // UTC; invalid when not given
    bool pending = false;
    bool includeSecrets = false;
    QStringList positional;
};

// Parses a command's arguments, taking only the options in `allowed`. Empty
// on success, else what is wrong with them.
QString ParseCommandArgs(const QStringList &arguments, int allowed, CommandArgs &parsed);

// -h or --help before any "--".
bool WantsHelp(const QStringList &arguments);

} // namespace tk::cli
