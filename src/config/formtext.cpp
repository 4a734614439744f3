#include "config/formtext.h"

#include <QCoreApplication>

namespace tk {

QString FormText(const char *text)
{
    return text ? QCoreApplication::translate("Form", text) : QString();
}

QString FormText(const QString &text)
{
    return text.isEmpty() ? text : FormText(text.toUtf8().constData());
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
