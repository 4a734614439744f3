#pragma once

#include "update/updateresult.h"
#include "update/updatesettings.h"
#include "update/updatever.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace tk {

// The update service of the main window: the settings, the check flags, the
// delayed check after a connection and the check itself. Windows show its
// settings and results; the main window forwards the connection window's
// buttons, its timer ticks and the identity texts.
class UpdateService : public QObject
{
    Q_OBJECT
public:
    // Ticks of the main timer from a connection to the delayed check.
    static constexpr int DelayedCheckTicks = 24;

    explicit UpdateService(const QString &settingsFolder = UpdateSettingsFile::defaultFolder(),
                           QObject *parent = nullptr);

    // Settings: the values of the settings window's controls.
    const UpdateSettings &settings() const { return m_settings; }
    void setSettings(const UpdateSettings &settings) { m_settings = settings; }
    QString settingsPath() const { return m_file.path(); }
    bool SaveUpdateSettings();
    bool LoadUpdateSettings();
    // Loads the file, or creates it from the current values when there is none.
    void loadOrCreateSettings();

    // The identity panel's texts, "---" while no terminal is known.
    void setIdentityTexts(const QString &labelAppar, const QString &labelTerm,
                          const QString &labelGNSS);

    bool UpdateCheckProgram() const { return m_UpdateCheckProgram; }
    bool UpdateCheckDevice() const { return m_UpdateCheckDevice; }
    bool UpdateCheckManual() const { return m_UpdateCheckManual; }
    bool UpdateCheckPending() const { return m_UpdateCheckPending; }
    int UpdateCheckTicks() const { return m_UpdateCheckTicks; }

    // The connection window: first thing on either of its buttons, then one
    // of the two outcomes (a port that cannot be opened is a cancel).
    void connectionWindowButton();
    void connectionSucceeded();
    void connectionCancelled();

    // The main timer's duty, once per 200 ms tick while it runs.
    void tick();

    // The settings window's check button: compare the program's version and
    // always show the result.
    void CheckUpdateButtonClick();

    // Starts a check of what the flags ask for. False when there is nothing
    // to compare, when no update server is configured, or when a check is
    // already running (that one goes on).
    bool StartUpdateCheck();
    bool isChecking() const { return m_check != nullptr; }
    UpdateVer *runningCheck() const { return m_check; }
    const UpdateResult &result() const { return m_result; }

    // The clock of the period rule and of the last-check date.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    // The settings were read from the file: the settings window shows them.
    void settingsChanged();
    void checkStarted();
    // Show the result window with these findings.
    void showResult(const tk::UpdateResult &result);
    // The running check ended, whatever its outcome.
    void checkFinished();

private:
    void checkEnded(UpdateVer::Outcome outcome, const UpdateResult &found);

    UpdateSettingsFile m_file;
    UpdateSettings m_settings;
    UpdateResult m_result;
    QString m_labelAppar = QStringLiteral("---");
    QString m_labelTerm = QStringLiteral("---");
    QString m_labelGNSS = QStringLiteral("---");
    bool m_UpdateCheckProgram = false;
    bool m_UpdateCheckDevice = false;
    bool m_UpdateCheckManual = false;
    bool m_UpdateCheckPending = false;
    int m_UpdateCheckTicks = 0;
    UpdateVer *m_check = nullptr;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};

} // namespace tk
