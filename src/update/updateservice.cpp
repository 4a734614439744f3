/*
 * Decides when an update check runs, what it compares and who hears of the result. The entry
 * points for the connection window, the timer and the check button set the program, device and
 * manual flags; StartUpdateCheck turns these, the settings and the identity texts into the input
 * of one UpdateVer. checkEnded then stores the findings and emits the signals for the windows.
 * connectionWindowButton has to come before the connection's outcome, since it resets the flags
 * and reloads the settings that the outcome reads.
 */
#include "update/updateservice.h"

#include "update/proxysettings.h"
#include "update/updateperiod.h"

#include <QDir>

namespace tk {

UpdateService::UpdateService(const QString &settingsFolder, QObject *parent)
    : QObject(parent)
    , m_file(settingsFolder)
{}

bool UpdateService::SaveUpdateSettings()
{
    return m_file.SaveUpdateSettings(m_settings);
}

bool UpdateService::LoadUpdateSettings()
{
    const bool loaded = m_file.LoadUpdateSettings(m_settings);
    if (loaded)
        emit settingsChanged();
    return loaded;
}

void UpdateService::loadOrCreateSettings()
{
    if (m_file.exists())
        LoadUpdateSettings();
    else
        SaveUpdateSettings();
}

void UpdateService::setIdentityTexts(const QString &labelAppar, const QString &labelTerm,
                                     const QString &labelGNSS)
{
    m_labelAppar = labelAppar;
    m_labelTerm = labelTerm;
    m_labelGNSS = labelGNSS;
}

// Arms the delayed check and restarts its count, also when one was already pending. Clearing the
// manual flag keeps that check from reporting when it finds nothing.
void UpdateService::connectionWindowButton()
{
    m_UpdateCheckTicks = 0;
    m_UpdateCheckManual = false;
    m_UpdateCheckPending = true;
    loadOrCreateSettings();
}

void UpdateService::connectionSucceeded()
{
    // The device is compared after any successful connection, the program only with automatic
    // updates on.
    m_UpdateCheckProgram = m_settings.AutoUpdate;
    m_UpdateCheckDevice = true;
}

void UpdateService::connectionCancelled()
{
    // The check runs now; the delayed one must not follow it should the main
    // timer run on.
    m_UpdateCheckPending = false;
    if (!m_settings.AutoUpdate)
        return;
    m_UpdateCheckProgram = true;
    m_UpdateCheckDevice = false;
    StartUpdateCheck();
}

void UpdateService::tick()
{
    if (!m_UpdateCheckPending)
        return;
    // The count is tested before it is raised, so the first tick sees 0 and the 26th sees 25, the
    // first value above 24: about 5.2 seconds at 200 ms a tick.
    if (m_UpdateCheckTicks > DelayedCheckTicks) {
        m_UpdateCheckPending = false;
        StartUpdateCheck();
    }
    ++m_UpdateCheckTicks;
}

void UpdateService::CheckUpdateButtonClick()
{
    m_UpdateCheckProgram = true;
    // Also matters when a check is already running: no second one starts, but checkEnded reads
    // this flag and shows the running one's result if it completes.
    m_UpdateCheckManual = true;
    m_UpdateCheckDevice = false;
    StartUpdateCheck();
    SaveUpdateSettings();
}

bool UpdateService::StartUpdateCheck()
{
    // One check at a time: the running one answers for this request too.
    if (m_check)
        return false;

    UpdateCheckInput input;
    if (m_UpdateCheckProgram) {
        // The period holds back only automatic checks. With Weekly and a last check 3 days ago the
        // program flag is cleared, yet a manual check still compares the version.
        if (!ProgramCheckDue(m_settings.AutoUpdate, m_settings.TimeUpdate,
                             m_settings.DateTimeLastUpdate, m_clock()))
            m_UpdateCheckProgram = false;
        if (m_UpdateCheckProgram || m_UpdateCheckManual)
            input.programVersion = ProgramVersionText();
    }
    if (m_UpdateCheckDevice) {
        input.terminalVersion = PrepareTerminalVersionText(m_labelTerm);
        input.gnssVersion = PrepareGnssVersionText(m_labelGNSS);
        input.hardwareText = m_labelAppar;
    }
    if (input.programVersion == NoVersion && input.terminalVersion == NoVersion &&
        input.gnssVersion == NoVersion)
        return false;

    input.server = UpdateServerUrl(m_settings.UpdateServer);
    if (input.server.isEmpty()) {
        // Without a server only a user who asked hears of it, and what to set.
        if (m_UpdateCheckManual) {
            // Only these two fields change, so updates found earlier in the run stay in the result
            // and are shown again.
            m_result.ServerReachable = false;
            m_result.FailureReason =
                tr("Сервер обновлений не задан: впишите его адрес в ключ UpdateServer "
                   "раздела [Update] файла %1.")
                    .arg(QDir::toNativeSeparators(settingsPath()));
            emit showResult(m_result);
        }
        return false;
    }
    input.proxy = ApplyProxySettings(m_settings);

    m_check = new UpdateVer(std::move(input), this);
    connect(m_check, &UpdateVer::finished, this, &UpdateService::checkEnded);
    m_check->start();
    emit checkStarted();
    return true;
}

void UpdateService::checkEnded(UpdateVer::Outcome outcome, const UpdateResult &found)
{
    // The check is still emitting finished, so it must not be deleted until control is back in the
    // event loop. The pointer is cleared before the signals below, so isChecking is already false
    // for their receivers and they can start another check.
    m_check->deleteLater();
    m_check = nullptr;
    switch (outcome) {
    case UpdateVer::Outcome::ServerUnreachable:
        m_result.ServerReachable = false;
        m_result.FailureReason = found.FailureReason;
        emit showResult(m_result);
        break;
    case UpdateVer::Outcome::VersionFileFailed:
        break;
    case UpdateVer::Outcome::Completed:
        // Every check that got its answers counts for the period, also one
        // that found nothing and shows nothing.
        m_result = found;
        m_settings.DateTimeLastUpdate = FormatLastCheckTime(m_clock());
        SaveUpdateSettings();
        if (m_result.anyUpdate() || m_UpdateCheckManual)
            emit showResult(m_result);
        break;
    }
    emit checkFinished();
}

} // namespace tk
