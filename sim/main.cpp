#include "blackbox.h"
#include "common/devicetime.h"
#include "exitwatch.h"
#include "faultinjector.h"
#include "modemfront.h"
#include "outputline.h"
#include "ptyline.h"
#include "simoptions.h"
#include "statefolder.h"
#include "terminal.h"
#include "trace.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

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

    QString error;
    StateFolder state;
    if (!state.open(options.stateDir, options, tk::DeviceTime(tk::CurrentUtcTimeParts()), &error)) {
        Warn(error);
        return 1;
    }
    PtyLine pty;
    if (!pty.open(options.linkPath, &error)) {
        Warn(error);
        return 1;
    }

    OutputLine line(
        &pty, FaultInjector(options.dropProbability, options.corruptProbability, options.seed));
    line.setLatencyMs(options.latencyMs);
    line.setBaud(options.throttleBaud);
    Terminal terminal(state, options);
    std::unique_ptr<ModemFront> modem;
    if (options.modem) {
        modem = std::make_unique<ModemFront>(&line, options);
        terminal.setPort(modem.get());
        QObject::connect(&pty, &PtyLine::received, modem.get(), &ModemFront::feed);
        QObject::connect(modem.get(), &ModemFront::callData, &terminal, &Terminal::feed);
    } else {
        terminal.setPort(&line);
        QObject::connect(&pty, &PtyLine::received, &terminal, &Terminal::feed);
    }
    QObject::connect(&pty, &PtyLine::peerChanged, &line, [&](bool present) {
        TraceText(present ? QStringLiteral("port opened") : QStringLiteral("port closed"));
        if (present)
            return;
        line.clear(); // nobody listens: what was still to go is lost
        if (modem)
            modem->hangUp();
    });

    ExitWatch exitWatch(!options.ignoreStdin);
    QObject::connect(&exitWatch, &ExitWatch::exitRequested, &app, &QCoreApplication::quit);

    std::printf("PORT %s\nSTATE %s\n", qPrintable(pty.path()), qPrintable(state.path()));
    std::fflush(stdout);
    QTimer::singleShot(0, &app, [&state] {
        PrepareBlackBox(state.stored(), tk::DeviceTime(tk::CurrentUtcTimeParts()));
    });
    return app.exec();
}
