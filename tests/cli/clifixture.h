#pragma once

#include "support/clirun.h"
#include "support/encodedblock.h"
#include "support/filebytes.h"

#include "config/configmodel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

inline QJsonObject jsonObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The base of a test class for the tool's commands: each test function runs
// the tool in a folder of its own, made afresh by newFolder() from init().
// It declares no slots, so Qt Test runs only the test class's own.
class CliFixture : public QObject
{
protected:
    void newFolder()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    CliRun run(const QStringList &arguments, const QStringList &environment = {})
    {
        QProcess process;
        prepare(process, environment);
        return FinishCli(process, arguments, 60000);
    }
    // The tool started and left running, for a test that acts while it runs.
    void prepare(QProcess &process, const QStringList &environment = {})
    {
        PrepareCli(process, m_dir->path(), environment);
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A file saved from the form as it is at start-up.
    QString startupFile()
    {
        const QString file = path(QStringLiteral("startup.cfg"));
        if (!QFile::exists(file))
            writeBytes(file, encoded(tk::ConfigModel()));
        return file;
    }
    // The files in the test's folder (or a folder in it), sorted.
    QStringList files(const QString &folder = {}) const
    {
        QStringList names = QDir(path(folder)).entryList(QDir::Files);
        names.sort();
        return names;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};
