#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace tk {

class ConfigCodec;
class ModemDialogue;
class Prompter;
class Terminal;
class TransferEngine;

// "Загрузить в терминал" as an engineer can trust it: what the terminal holds
// is read and kept as a backup first; after the write the terminal (which
// may restart to take the block) is reached again, by its port, another port
// with its IMEI or the same call, and its configuration is read back and
// compared byte for byte with what was written.
class VerifiedWrite : public QObject
{
    Q_OBJECT
public:
    static constexpr int TickMs = 200;
    // The terminal is looked for this long after the write (40 s)...
    static constexpr int ReturnLimitTicks = 200;
    // ...each missing port again after 1 s...
    static constexpr int RetryTicks = 5;
    // ...and a port that opened gets 2 s to answer with its identity.
    static constexpr int AnswerTicks = 10;

    enum class Stage
    {
        Idle,
        BackingUp,
        Writing,
        Returning,
        ReadingBack,
    };

    VerifiedWrite(Terminal &terminal, TransferEngine &engine, ConfigCodec &codec,
                  QObject *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    void setBackupRoot(const QString &root) { m_backupRoot = root; }
    // The ports a terminal may come back on besides its own.
    void setCandidates(std::function<QStringList()> candidates)
    {
        m_candidates = std::move(candidates);
    }
    // A write through this modem's call is checked by calling again.
    void setModem(ModemDialogue *modem) { m_modem = modem; }
    void setAutoTick(bool on) { m_autoTick = on; }

    // The menu item; false when the form cannot be encoded (the user was
    // told why) or a write is already under way.
    bool start();
    // The user connects or disconnects by hand: the check is given up.
    void cancel();
    void tick();

    Stage stage() const { return m_stage; }
    bool running() const { return m_stage != Stage::Idle; }
    QString lastBackup() const { return m_backup; }

signals:
    void logLine(const QString &text);
    // Idle again: verified, or not (each failure was told).
    void finished(bool verified);

private:
    void backingUpTick();
    void writingTick();
    void returningTick();
    void readingBackTick();
    bool saveBackup();
    void startReturning();
    bool tryPorts();
    void readBack();
    void compare();
    void fail(const QString &text, bool warn);
    void finish(bool verified);
    bool readFailed() const;

    Terminal &m_terminal;
    TransferEngine &m_engine;
    ConfigCodec &m_codec;
    Prompter *m_prompter = nullptr;
    ModemDialogue *m_modem = nullptr;
    std::function<QStringList()> m_candidates;
    QString m_backupRoot;
    QTimer m_timer;
    bool m_autoTick = true;

    Stage m_stage = Stage::Idle;
    QByteArray m_written;
    QString m_imei;
    QString m_type;
    QString m_port;
    bool m_viaModem = false;
    QString m_backup;
    int m_readsBefore = 0;
    int m_ticks = 0;
    int m_openedAt = -1;
    int m_lastTry = 0;
    bool m_identified = false;
};

} // namespace tk
