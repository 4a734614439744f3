/*
 * Sets up the Qt core application and UTF-8 streams on stdout and stderr, runs the command line
 * without the program name, and returns its result as the exit code.
 */
#include "commandtable.h"
#include "common/programversion.h"
#include "consoleio.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Declared first, so it is destroyed last, after both streams.
    const tk::cli::ConsoleEncoding encoding;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TK-4816"));
    QCoreApplication::setApplicationName(QStringLiteral("tk4816-cli"));
    QCoreApplication::setApplicationVersion(tk::ProgramVersion::text());

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    tk::cli::CliContext cli(out, err);
    const int code = tk::cli::RunCommandLine(QCoreApplication::arguments().mid(1), cli);
    out.flush();
    err.flush();
    return code;
}
