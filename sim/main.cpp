#include "blackbox.h"
#include "common/devicetime.h"
#include "exitwatch.h"
#include "faultinjector.h"
#include "inputline.h"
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
    auto pty = std::make_unique<PtyLine>();
    if (!pty->open(options.linkPath, &error)) {
        Warn(error);
        return 1;
    }

    OutputLine line(pty.get(), FaultInjector(options.dropProbability, options.corruptProbability,
                                             options.seed));
    line.setLatencyMs(options.latencyMs);
    line.setBaud(options.throttleBaud);
    InputLine input;
    input.setBaud(options.throttleBaud);
    input.setFaults(FaultInjector::incoming(options.dropInProbability, options.corruptInProbability,
                                            options.seed));
    Terminal terminal(state, options);
    std::unique_ptr<ModemFront> modem;
    if (options.modem) {
        modem = std::make_unique<ModemFront>(&line, options);
        terminal.setPort(modem.get());
        QObject::connect(&input, &InputLine::received, modem.get(), &ModemFront::feed);
        QObject::connect(modem.get(), &ModemFront::callData, &terminal, &Terminal::feed);
    } else {
        terminal.setPort(&line);
        QObject::connect(&input, &InputLine::received, &terminal, &Terminal::feed);
    }
    const auto attach = [&](PtyLine *p) {
        QObject::connect(p, &PtyLine::received, &input, &InputLine::feed);
        QObject::connect(p, &PtyLine::peerChanged, &line, [&](bool present) {
            TraceText(present ? QStringLiteral("port opened") : QStringLiteral("port closed"));
            if (present)
                return;
            line.clear(); // nobody listens: what was still to go is lost
            input.clear();
            if (modem)
                modem->hangUp();
        });
    };
    attach(pty.get());
    if (options.newPortAfterInstall) {
        // The new pty is made before the old one goes, so it gets another name.
        QObject::connect(&terminal, &Terminal::installed, &app, [&] {
            auto next = std::make_unique<PtyLine>();
            pty->keepLink();
            QString why;
            if (!next->open(options.linkPath, &why)) {
                Warn(why);
                return;
            }
            line.setPty(next.get());
            input.clear();
            attach(next.get());
            pty = std::move(next);
            TraceText(QStringLiteral("new port ") + pty->path());
            std::printf("PORT %s\n", qPrintable(pty->path()));
            std::fflush(stdout);
        });
    }

    ExitWatch exitWatch(!options.ignoreStdin);
    QObject::connect(&exitWatch, &ExitWatch::exitRequested, &app, &QCoreApplication::quit);

    std::printf("PORT %s\nSTATE %s\n", qPrintable(pty->path()), qPrintable(state.path()));
    std::fflush(stdout);
    QTimer::singleShot(0, &app, [&state] {
        PrepareBlackBox(state.stored(), tk::DeviceTime(tk::CurrentUtcTimeParts()));
    });
    return app.exec();
}
