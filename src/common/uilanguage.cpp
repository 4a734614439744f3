/*
 * Keeps the user's language choice in QSettings as a short code and loads the matching translators
 * into the application. The file-wide `active` is set by InstallUiTranslations and read by
 * ActiveUiLanguage; storing a choice does not change it, so a stored language shows only once it
 * is installed.
 */
#include "common/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace tk {

namespace {

const QString LanguageKey = QStringLiteral("Ui/Language");
UiLanguage active = UiLanguage::Russian;

bool install(const QString &file, const QString &directory)
{
    // The translator lives as long as the application that uses it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // False here means no translator was added, and the texts of that file stay as their sources.
    if (!translator->load(file, directory)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

std::optional<UiLanguage> ParseUiLanguage(const QString &code)
{
    if (code == QLatin1String("ru"))
        return UiLanguage::Russian;
    if (code == QLatin1String("en"))
        return UiLanguage::English;
    return std::nullopt;
}

QString UiLanguageCode(UiLanguage language)
{
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("ru");
}

UiLanguage StoredUiLanguage()
{
    // A missing setting reads as an empty string, which parses to nothing just as an unknown code
    // does; both end as Russian.
    return ParseUiLanguage(QSettings().value(LanguageKey).toString()).value_or(UiLanguage::Russian);
}

void StoreUiLanguage(UiLanguage language)
{
    QSettings().setValue(LanguageKey, UiLanguageCode(language));
}

bool InstallQtTranslations(const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallUiTranslations(UiLanguage language)
{
    // Set before loading, so ActiveUiLanguage() gives the requested language even when this call
    // returns false.
    active = language;
    if (language == UiLanguage::Russian)
        return InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    // Qt's own texts are English without a translation.
    return install(QStringLiteral("tk4816_en"), QStringLiteral(":/i18n"));
}

UiLanguage ActiveUiLanguage()
{
    return active;
}

} // namespace tk
