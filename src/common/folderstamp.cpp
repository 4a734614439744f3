/*
 * Cleans the time and the date separately and joins them with "-", the one character in the name
 * that is not a letter, digit or dot.
 */
#include "common/folderstamp.h"

namespace tk {

namespace {

QString safePart(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // A run of separators gives one dot and a leading one none: "2:05 PM" becomes "2.05.PM".
        if (c.isLetterOrNumber())
            out += c;
        else if (!out.isEmpty() && !out.endsWith(u'.'))
            out += u'.';
    }
    if (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

} // namespace

QString FolderStamp(const QDateTime &now, const QLocale &locale)
{
    return safePart(locale.toString(now.time(), QLocale::ShortFormat)) + u'-' +
           safePart(locale.toString(now.date(), QLocale::ShortFormat));
}

} // namespace tk
