#include "update/updateperiod.h"

#include <QLocale>

#include <cstdlib>

namespace tk {

namespace {

const QString StoredFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

QString FormatLastCheckTime(const QDateTime &localTime)
{
    return localTime.toLocalTime().toString(StoredFormat);
}

QDateTime ParseLastCheckTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDateTime parsed = QDateTime::fromString(trimmed, StoredFormat);
    const QLocale system = QLocale::system();
    for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (parsed.isValid())
            break;
        parsed = system.toDateTime(trimmed, format);
    }
    return parsed;
}

bool ProgramCheckDue(bool autoUpdate, int period, const QString &lastCheck, const QDateTime &now)
{
    if (!autoUpdate || lastCheck.isEmpty())
        return true;
    const QDateTime last = ParseLastCheckTime(lastCheck);
    if (!last.isValid())
        return true;
    // Days between the two dates: a last check dated in the future (a clock
    // set wrong) counts by its distance and cannot hold checks back for long.
    const qint64 days = std::llabs(last.date().daysTo(now.toLocalTime().date()));
    switch (period) {
    case Daily:
        return days != 0;
    case Weekly:
        return days >= 7;
    case Monthly:
        return days >= 30;
    default:
        return true;
    }
}

} // namespace tk
