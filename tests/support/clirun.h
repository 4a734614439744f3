#pragma once

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

// What one run of the command-line tool left.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray rawOut; // stdout as bytes, for binary output
};

// The tool in `folder`, with configuration and data folders of its own there, no
// TK4816_PORTS from the caller's environment, and NAME=VALUE pairs added.
inline void PrepareCli(QProcess &process, const QString &folder, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TK4816_PORTS"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(folder).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(folder).filePath(QStringLiteral("data")));
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.setProgram(QStringLiteral(TK_CLI_PATH));
}

// Runs a prepared process to its end; the event loop runs meanwhile, so a
// server in the test's process can answer it.
inline CliRun FinishCli(QProcess &process, const QStringList &arguments, int limitMs)
{
    QSignalSpy finished(&process, &QProcess::finished);
    process.setArguments(arguments);
    process.start();
    CliRun result;
    if (!process.waitForStarted(5000) || !finished.wait(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.err = QStringLiteral("did not end");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.rawOut = process.readAllStandardOutput();
    result.out = QString::fromUtf8(result.rawOut);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs the tool in `folder` with nothing on its standard input (so no
// question can be asked), to its end.
inline CliRun RunCli(const QString &folder, const QStringList &arguments,
                     const QStringList &environment = {}, int limitMs = 120000)
{
    QProcess process;
    PrepareCli(process, folder, environment);
    process.setStandardInputFile(QProcess::nullDevice());
    return FinishCli(process, arguments, limitMs);
}

// Compares a run's exit code, showing what the tool said on stderr when it
// is not the one expected: a failure far away in CI must explain itself.
// `run` is evaluated once (it may be the call that runs the tool).
#define QCOMPARE_EXIT(run, code)                                                                   \
    do {                                                                                           \
        const CliRun &exitRun_ = (run);                                                            \
        const int exitWanted_ = (code);                                                            \
        QVERIFY2(exitRun_.exitCode == exitWanted_,                                                 \
                 qPrintable(QStringLiteral("exit %1, expected %2; stderr: %3")                     \
                                .arg(exitRun_.exitCode)                                            \
                                .arg(exitWanted_)                                                  \
                                .arg(exitRun_.err)));                                              \
    } while (false)
