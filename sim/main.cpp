/*
 * Starts the requested number of pty terminals, prints a PORT and a STATE line for each, and runs
 * the event loop until an exit is requested. If one terminal fails to start, the program returns 1
 * before anything is printed.
 */
#include "blackbox.h"
#include "common/devicetime.h"
#include "exitwatch.h"
#include "ptyterminal.h"
#include "simfleet.h"
#include "simoptions.h"
#include "trace.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    ExitWatch::keepStdinOccupied();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tk4816-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TK_SIM_VERSION));

    SimOptions options;
    int exitCode = 0;
    if (!ParseSimOptions(QCoreApplication::arguments(), options, &exitCode))
        return exitCode;
    SetTraceEnabled(options.verbose);

    // Declared after app, so the terminals and their Qt objects are destroyed before it.
    std::vector<std::unique_ptr<PtyTerminal>> terminals;
    for (int index = 0; index < options.count; ++index) {
        auto terminal = std::make_unique<PtyTerminal>(TerminalOptions(options, index));
        QString error;
        if (!terminal->start(&error)) {
            Warn(error);
            return 1;
        }
        terminals.push_back(std::move(terminal));
    }

    ExitWatch exitWatch(!options.ignoreStdin);
    QObject::connect(&exitWatch, &ExitWatch::exitRequested, &app, &QCoreApplication::quit);

    for (const auto &terminal : terminals)
        std::printf("PORT %s\nSTATE %s\n", qPrintable(terminal->port()),
                    qPrintable(terminal->statePath()));
    // Output to a pipe is buffered, and a program waiting for the port names would otherwise get
    // nothing while the event loop runs.
    std::fflush(stdout);
    // Runs only once the event loop has started, so preparing the black boxes does not delay the
    // port lines.
    QTimer::singleShot(0, &app, [&terminals] {
        for (const auto &terminal : terminals)
            PrepareBlackBox(terminal->stored(), tk::DeviceTime(tk::CurrentUtcTimeParts()));
    });
    return app.exec();
}
