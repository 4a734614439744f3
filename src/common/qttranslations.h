#pragma once

#include <QLocale>

namespace tk {

// Qt's own texts (file dialogs, message box buttons, an edit's context menu)
// in the language of `locale`, from the translations Qt is installed with.
// False when Qt has none for it: its texts then stay English.
bool InstallQtTranslations(const QLocale &locale);

} // namespace tk
