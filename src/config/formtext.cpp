#include "config/formtext.h"

#include <QCoreApplication>

namespace tk {

namespace {

// Texts the model builds from a fixed beginning and a value, which the
// command-line tool and value tables also pick them by (a control point's
// entry "КТ №05 / comment"): the beginning is shown translated.
constexpr const char *BuiltTextBeginnings[] = {QT_TRANSLATE_NOOP("Form", "КТ №")};

} // namespace

QString FormText(const char *text)
{
    return text ? QCoreApplication::translate("Form", text) : QString();
}

QString FormText(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QString shown = FormText(text.toUtf8().constData());
    if (shown != text)
        return shown;
    for (const char *beginning : BuiltTextBeginnings) {
        const QString source = QString::fromUtf8(beginning);
        if (text.startsWith(source))
            return FormText(beginning) + text.mid(source.size());
    }
    return text;
}

QStringList FormTexts(const QStringList &texts)
{
    QStringList shown;
    shown.reserve(texts.size());
    for (const QString &t : texts)
        shown << FormText(t);
    return shown;
}

} // namespace tk
