#pragma once

#include <QString>
#include <QStringList>

namespace tk {

// A text of the form's tables (a caption, group, tab, unit, tooltip, item)
// as the windows show it: the tables and the model keep the Russian source,
// which the command-line tool and the rules read, and the window shows its
// translation where one is installed.
QString FormText(const char *text);
QString FormText(const QString &text);
QStringList FormTexts(const QStringList &texts);

} // namespace tk
