#pragma once

#include "common/pace.h"
#include "common/runresult.h"
#include "dialogue/configwriter.h"
#include "dialogue/deviceidentity.h"
#include "dialogue/terminalreturn.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tk {

class ConfigCodec;
class ModemDialogue;
class Prompter;
class Terminal;
class TransferEngine;

// How a checked write ended.
enum class WriteVerdict
{
    Verified,           // the block read back is the block written
    WrittenUnchecked,   // acknowledged cleanly, not read back as asked
    WrittenNotVerified, // not read back as asked, and the write needed a resend
    Failed,             // reason() says why; the terminal holds what it held, or the backup does
    Cancelled,
};

// Where a failed checked write stopped.
enum class WriteFailure
{
    None,
    Backup,      // the backup could not be read or saved: nothing was written
    NoReturn,    // the terminal did not answer again after the write
    NoReadBack,  // it answered, but its configuration could not be read
    Unknown,     // the write was not acknowledged, nor could it be read back
    Differs,     // it acknowledged the block but holds another
    NotTaken,    // it did not take the block, after every retry
    NotVerified, // not to be read back, and the write did not end cleanly
};

// "Загрузить в терминал" and the CLI's write as an engineer can trust them:
// what the terminal holds is read and kept as a backup first; after the write
// the terminal (which may restart to take the block) is reached again, by its
// port, another port with its IMEI or the same call, and its configuration is
// read back and compared byte for byte with what was written. A write that
// did not end cleanly is judged by that read alone; a block that differs is
// written again from its first chunk, up to the retries.
class VerifiedWrite : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds Tick{200};
    // The terminal is looked for this long after the write...
    static constexpr std::chrono::milliseconds ReturnLimit{40000};
    // ...each missing port again after 1 s...
    static constexpr std::chrono::milliseconds RetryPause{1000};
    // ...and a port that opened gets 2 s to answer with its identity.
    static constexpr std::chrono::milliseconds AnswerLimit{2000};
    // A read that brings no chunk this long has failed (it has no resend).
    static constexpr std::chrono::milliseconds ReadStall{5000};
    static constexpr int DefaultRetries = 2;

    enum class Stage
    {
        Idle,
        BackingUp,
        Writing,
        Returning,
        ReadingBack,
    };

    struct Options
    {
        bool backup = true;
        bool verify = true;
        // Whole writes after the first, and whole reads after each read's first.
        int retries = DefaultRetries;
    };

    VerifiedWrite(Terminal &terminal, TransferEngine &engine, ConfigCodec &codec,
                  QObject *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    void setBackupRoot(const QString &root) { m_backupRoot = root; }
    // The ports a terminal may come back on besides its own.
    void setCandidates(std::function<QStringList()> candidates)
    {
        m_return.setPortCandidates(std::move(candidates));
    }
    // A write through this modem's call is checked by calling again.
    void setModem(ModemDialogue *modem) { m_modem = modem; }
    void setOptions(const Options &options) { m_options = options; }

    // Writes the form; false when it cannot be encoded (the user was told
    // why) or a write is already under way.
    bool start();
    // The user connects or disconnects by hand: the check is given up.
    void cancel();
    void tick();
    // Runs tick() while a write is under way, on its session's ticker.
    Pace &pace() { return m_timer; }

    Stage stage() const { return m_stage; }
    bool running() const { return m_stage != Stage::Idle; }
    QString lastBackup() const { return m_backup; }
    WriteVerdict verdict() const { return m_verdict; }
    QString reason() const { return m_reason; }
    WriteFailure failure() const { return m_failure; }
    // The controls that differ, when the terminal holds another block.
    QStringList differences() const { return m_differences; }
    // The terminal as it answered when the write began.
    const DeviceIdentity &identity() const { return m_identity; }
    QString port() const { return m_port; }
    // What the terminal held before, as backed up (empty without a backup).
    QByteArray heldBefore() const { return m_heldBefore; }
    QByteArray written() const { return m_written; }
    // Passes of the write in the last run (1 when the first was enough).
    int attempts() const { return m_attempt; }

signals:
    void logLine(const QString &text);
    void backedUp(const QString &path);
    void stageChanged(tk::VerifiedWrite::Stage stage);
    // Idle again: verified, or not (each failure was told).
    void finished(bool verified);

private:
    void setStage(Stage stage);
    void backingUpTick();
    void returningTick();
    void readingBackTick();
    void startRead();
    bool readEnded(bool *ok);
    bool saveBackup();
    void startWrite();
    void writeEnded(WriteEnd end);
    void startReturning();
    void readBack();
    void compare();
    // A reason of WriteReason, with its value if it takes one.
    void fail(WriteFailure failure, const char *reason, const QString &value = QString());
    // The reason goes into the registry and the reports as it is; the log and
    // the message show `shown`, in the window's language.
    void fail(WriteFailure failure, const QString &reason, const QString &shown);
    void finish(WriteVerdict verdict, const QString &reason = {});
    static constexpr int ticksOf(std::chrono::milliseconds d) { return int(d / Tick); }

    Terminal &m_terminal;
    TransferEngine &m_engine;
    ConfigCodec &m_codec;
    Prompter *m_prompter = nullptr;
    ModemDialogue *m_modem = nullptr;
    // A port that opens gets a while for the terminal's identity; a pause
    // between tries lets a restarting terminal's port settle.
    TerminalReturn m_return{m_terminal, TerminalReturn::Open::Connect, AnswerLimit, RetryPause};
    QString m_backupRoot;
    Pace m_timer{Tick, [this] { tick(); }};
    Options m_options;

    Stage m_stage = Stage::Idle;
    WriteVerdict m_verdict = WriteVerdict::Cancelled;
    QString m_reason;
    WriteFailure m_failure = WriteFailure::None;
    QStringList m_differences;
    QByteArray m_written;
    DeviceIdentity m_identity; // as it answered when the write began
    QByteArray m_heldBefore;
    QString m_port;
    bool m_viaModem = false;
    QString m_backup;
    int m_attempt = 0;
    WriteEnd m_lastEnd = WriteEnd::Acknowledged;
    bool m_cleanSoFar = true;              // no pass needed a resend or lost an acknowledgement
    std::optional<RunResult> m_readResult; // of the read under way, once it ended
    int m_readTries = 0;
    int m_sinceChunk = 0;
    int m_ticks = 0;
    bool m_returned = false; // the terminal answered again, to be read back
};

} // namespace tk
