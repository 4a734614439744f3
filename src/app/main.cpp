#include "app/mainform.h"
#include "common/programversion.h"
#include "common/qttranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TK-4816"));
    QCoreApplication::setApplicationName(QStringLiteral("tk4816-configurator"));
    QCoreApplication::setApplicationVersion(tk::ProgramVersion::text());
}

// --help and --version answer before a window system is needed, so they also
// work over ssh and when the manual page is made at build time.
void answerInformationOptions(int &argc, char **argv)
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
    parser.addOptions({help, version});
    // Any other option (Qt's -platform, -style) is the window application's to take.
    parser.parse(app.arguments());
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
}

} // namespace

int main(int argc, char *argv[])
{
    answerInformationOptions(argc, argv);
    QApplication app(argc, argv);
    nameApplication();
    tk::InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    QGuiApplication::setDesktopFileName(QStringLiteral("tk4816-configurator"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tk4816-configurator.png")));
    tk::TMainForm mainForm;
    mainForm.show();
    mainForm.openConnectionWindow();
    return app.exec();
}
