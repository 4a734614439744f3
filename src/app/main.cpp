#include "app/mainform.h"
#include "common/programversion.h"
#include "common/uilanguage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TK-4816"));
    QCoreApplication::setApplicationName(QStringLiteral("tk4816-configurator"));
    QCoreApplication::setApplicationVersion(tk::ProgramVersion::text());
}

// --help and --version answer before a window system is needed, so they also
// work over ssh and when the manual page is made at build time. Returns the
// language asked for by --lang, if any; a language it does not know ends here.
std::optional<tk::UiLanguage> takeOptions(int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configurator of the TK-4816 vehicle telematics terminal: finds the "
                       "terminal on its USB serial port (or through a GSM modem call), edits, "
                       "reads and writes its configuration, shows telemetry and logs, downloads "
                       "stored data and updates firmware.\n\n"
                       "Extra ports to look at: TK4816_PORTS=PATH[:PATH...]."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    const QCommandLineOption language(
        QStringLiteral("lang"),
        QStringLiteral("Language of the windows: ru or en. Remembered from the Settings menu "
                       "otherwise (Russian until chosen)."),
        QStringLiteral("ru|en"));
    parser.addOptions({help, version, language});
    // Any other option (Qt's -platform, -style) is the window application's to take.
    parser.parse(app.arguments());
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (!parser.isSet(language))
        return std::nullopt;
    const std::optional<tk::UiLanguage> chosen = tk::ParseUiLanguage(parser.value(language));
    if (!chosen) {
        std::fprintf(stderr, "tk4816-configurator: --lang takes ru or en, not \"%s\"\n",
                     qPrintable(parser.value(language)));
        std::exit(2);
    }
    return chosen;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<tk::UiLanguage> asked = takeOptions(argc, argv);
    QApplication app(argc, argv);
    nameApplication();
    tk::InstallUiTranslations(asked.value_or(tk::StoredUiLanguage()));
    QGuiApplication::setDesktopFileName(QStringLiteral("tk4816-configurator"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tk4816-configurator.png")));
    tk::TMainForm mainForm;
    mainForm.show();
    mainForm.openConnectionWindow();
    return app.exec();
}
