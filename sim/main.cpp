#include "blackbox.h"
#include "common/devicetime.h"
#include "exitwatch.h"
#include "ptyline.h"
#include "simoptions.h"
#include "simulatedterminal.h"
#include "statefolder.h"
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

    SimulatedTerminal terminal(state, options, pty.get());
    const auto attach = [&](PtyLine *p) {
        QObject::connect(p, &PtyLine::received, &terminal, &SimulatedTerminal::feed);
        QObject::connect(p, &PtyLine::writable, &terminal, &SimulatedTerminal::resume);
        QObject::connect(p, &PtyLine::peerChanged, &terminal, [&](bool present) {
            TraceText(present ? QStringLiteral("port opened") : QStringLiteral("port closed"));
            if (!present)
                terminal.peerGone(); // nobody listens: what was still to go is lost
        });
    };
    attach(pty.get());
    if (options.newPortAfterInstall) {
        // The new pty is made before the old one goes, so it gets another name.
        QObject::connect(&terminal.terminal(), &Terminal::installed, &app, [&] {
            auto next = std::make_unique<PtyLine>();
            pty->keepLink();
            QString why;
            if (!next->open(options.linkPath, &why)) {
                Warn(why);
                return;
            }
            terminal.setSink(next.get());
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
