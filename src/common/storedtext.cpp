/*
 * Recognises a stored text by turning each source pattern into a regular expression, then puts the
 * value it captured into that pattern's translation. The first pattern that matches wins, so the
 * order of the sources matters.
 */
#include "common/storedtext.h"
#include "common/writereasons.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tk {

namespace {

QRegularExpression patternOf(const QString &source)
{
    QString pattern = QRegularExpression::escape(source);
    // The source is escaped already, so "%1" has to be searched for in its escaped form too.
    pattern.replace(QRegularExpression::escape(QStringLiteral("%1")), QStringLiteral("(.*)"));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

QString ShownStoredText(const char *context, std::span<const char *const> sources,
                        const QString &stored)
{
    for (const char *source : sources) {
        const QRegularExpressionMatch match = patternOf(QString::fromUtf8(source)).match(stored);
        if (!match.hasMatch())
            continue;
        const QString shown = QCoreApplication::translate(context, source);
        // A pattern without %1 captures nothing, and its translation is returned without a call to
        // arg().
        return match.lastCapturedIndex() >= 1 ? shown.arg(match.captured(1)) : shown;
    }
    return stored;
}

QString ShownWriteReason(const QString &stored)
{
    return ShownStoredText("tk::VerifiedWrite", WriteReason::All, stored);
}

} // namespace tk
