#pragma once

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QUuid>

// The private PostgreSQL cluster that scripts/test starts: its socket folder,
// port, superuser and first database, and the script that stops and starts
// it. Absent when the variables are not set.
struct TestServer
{
    QString socket = qEnvironmentVariable("TK_TEST_PGSOCKET");
    QString port = qEnvironmentVariable("TK_TEST_PGPORT");
    QString user = qEnvironmentVariable("TK_TEST_PGUSER");
    QString database = qEnvironmentVariable("TK_TEST_PGDATABASE");
    QString control = qEnvironmentVariable("TK_TEST_PGCTL_SCRIPT");

    bool available() const { return !socket.isEmpty(); }

    QString location(const QString &db) const
    {
        return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4").arg(user, db, socket, port);
    }

    // A database of its own for one test, so no test sees another's records.
    // Empty, with the reason in `error`, when it cannot be made.
    QString freshDatabase(QString *error) const
    {
        const QString name =
            QStringLiteral("tk_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        const QString connection = QStringLiteral("admin-") + name;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(socket);
            db.setPort(port.toInt());
            db.setUserName(user);
            db.setDatabaseName(database);
            QSqlQuery query(db);
            if (!db.open())
                *error = db.lastError().text();
            else if (!query.exec(QStringLiteral("CREATE DATABASE ") + name))
                *error = query.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return error->isEmpty() ? name : QString();
    }

    // start or stop; false when the script failed.
    bool run(const QString &action) const
    {
        QProcess process;
        process.start(control, {action});
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
};

// A connection of the test's own to the registry's database, to read what
// the tables really hold.
class RawDatabase
{
public:
    // `file` for SQLite, else a database of `server`.
    RawDatabase(const QString &file, const TestServer &server, const QString &database)
        : m_name(QStringLiteral("raw-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            file.isEmpty() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        if (file.isEmpty()) {
            db.setHostName(server.socket);
            db.setPort(server.port.toInt());
            db.setUserName(server.user);
            db.setDatabaseName(database);
        } else {
            db.setDatabaseName(file);
        }
        db.open();
    }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;
    ~RawDatabase() { QSqlDatabase::removeDatabase(m_name); }

    // Every row of `sql`, each as its columns' texts.
    QList<QStringList> rows(const QString &sql) const
    {
        QList<QStringList> rows;
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql))
            return {{QStringLiteral("error: ") + query.lastError().text()}};
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            rows << row;
        }
        return rows;
    }
    bool exec(const QString &sql) const
    {
        return QSqlQuery(QSqlDatabase::database(m_name)).exec(sql);
    }

private:
    QString m_name;
};
