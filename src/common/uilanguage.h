#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace tk {

// The language of the windows. The configuration file, the block and the
// terminal's own texts never depend on it.
enum class UiLanguage
{
    Russian,
    English,
};

// "ru" or "en", as `--lang` takes them; nothing for any other text.
std::optional<UiLanguage> ParseUiLanguage(const QString &code);
QString UiLanguageCode(UiLanguage language);

// The user's choice, kept in the tool's settings; Russian until one is made.
UiLanguage StoredUiLanguage();
void StoreUiLanguage(UiLanguage language);

// Qt's own texts (file dialogs, message box buttons, an edit's context menu)
// in the language of `locale`, from the translations Qt is installed with.
// False when Qt has none for it: its texts then stay English.
bool InstallQtTranslations(const QLocale &locale);

// The windows' texts and Qt's own in `language`. The Russian texts are the
// sources, so only Qt's own need loading for them. False when a translation
// could not be loaded.
bool InstallUiTranslations(UiLanguage language);

// The language last installed: the one the windows speak.
UiLanguage ActiveUiLanguage();

} // namespace tk
