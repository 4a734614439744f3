#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tk {

// "time-date" in the short formats of `locale`, for the names of download
// folders: every character that is not a letter or a digit becomes ".", so
// the name is one folder on every file system (a short date such as
// "12/16/26" would open sub-folders, ":" is refused by Windows, and a
// locale's spaces, narrow or not, trouble scripts). 14:05 on 16.12.2026 in a
// Russian locale: "14.05-16.12.2026".
QString FolderStamp(const QDateTime &now, const QLocale &locale);

} // namespace tk
