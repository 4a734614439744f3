#pragma once

#include <QCoreApplication>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace tk {

// What the last update check that reached the server found, and whether the
// latest one reached it. Kept for the whole run: a check that cannot reach the
// server leaves the earlier findings in place.
struct UpdateResult
{
    bool ServerReachable = false;
    bool ProgramUpdate = false;
    bool TerminalUpdate = false;
    bool GnssUpdate = false;
    QString NewProgramVersion;
    QString NewTerminalVersion;
    QString NewGnssVersion;
    QUrl ProgramLink;
    QUrl TerminalLink;
    QUrl GnssLink;
    // Why the latest check did not reach the server, in the user's words.
    QString FailureReason;

    bool anyUpdate() const { return ProgramUpdate || TerminalUpdate || GnssUpdate; }
};

// The result window's headline.
inline QString UpdateHeadline(const UpdateResult &result)
{
    if (result.anyUpdate())
        return QCoreApplication::translate("UpdateResult", "Доступно обновление!");
    return result.ServerReachable
               ? QCoreApplication::translate("UpdateResult", "Обновления отсутствуют!")
               : QCoreApplication::translate("UpdateResult", "Ошибка обновления!");
}

} // namespace tk

Q_DECLARE_METATYPE(tk::UpdateResult)
