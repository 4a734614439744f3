// The registry's settings dialog: the server's password kept protected, an
// empty field removing it, and a location the tool cannot use refused whole.
#include "registry/registrysettings.h"
#include "registry/ui/registrysettingsform.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tk;

class TstRegistrySettingsForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("tool.conf")); }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("registry.key")); }
    QByteArray settingsText() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Types into the dialog and stores it; whether it was stored.
    bool store(RegistrySettings &settings, const QString &location, const QString &password,
               QString *problem = nullptr)
    {
        TRegistrySettingsForm form(settings);
        QSignalSpy changed(&form, &TRegistrySettingsForm::changed);
        form.findChild<QLineEdit *>(QStringLiteral("RegistryLocationEdit"))->setText(location);
        form.findChild<QLineEdit *>(QStringLiteral("RegistryPasswordEdit"))->setText(password);
        const bool stored = form.store();
        if (problem)
            *problem = form.findChild<QLabel *>(QStringLiteral("ProblemLabel"))->text();
        return stored && changed.size() == 1;
    }

private slots:
    void init()
    {
        QFile::remove(settingsFile());
        QFile::remove(keyFile());
    }

    void passwordStoredProtected()
    {
        RegistrySettings settings(settingsFile(), keyFile());
        const QString server = QStringLiteral("postgresql://ann@db.example/fleet");
        QVERIFY(store(settings, server, QStringLiteral("Пароль-17;=x")));
        QCOMPARE(settings.location(), server);
        QCOMPARE(settings.password(), QStringLiteral("Пароль-17;=x"));
        const QByteArray text = settingsText();
        QVERIFY2(text.contains("Password="), text.constData());
        for (const QByteArray &clear : {QStringLiteral("Пароль-17").toUtf8(), QByteArray("17;=x"),
                                        QUrl::toPercentEncoding(QStringLiteral("Пароль-17"))})
            QVERIFY2(!text.contains(clear), text.constData());

        // The dialog opens with what is kept; stored again unchanged, the
        // password still reads back.
        {
            TRegistrySettingsForm form(settings);
            QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("RegistryLocationEdit"))->text(),
                     server);
            QLineEdit *password =
                form.findChild<QLineEdit *>(QStringLiteral("RegistryPasswordEdit"));
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            QVERIFY(form.store());
        }
        QCOMPARE(settings.password(), QStringLiteral("Пароль-17;=x"));

        // An empty field removes it.
        QVERIFY(store(settings, server, QString()));
        QCOMPARE(settings.password(), QString());
        QVERIFY(!settingsText().contains("Password"));
    }

    void refusedLocationStoresNothing_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("said");
        QTest::newRow("password in the URI") << "postgresql://ann:hunter2@db.example/fleet"
                                             << "must not hold the password";
        QTest::newRow("other scheme") << "mysql://db.example/fleet"
                                      << "postgresql://";
    }
    void refusedLocationStoresNothing()
    {
        QFETCH(QString, location);
        QFETCH(QString, said);
        RegistrySettings settings(settingsFile(), keyFile());
        QVERIFY(store(settings, QStringLiteral("postgresql://ann@db.example/fleet"),
                      QStringLiteral("first")));
        const QByteArray before = settingsText();
        QString problem;
        QVERIFY(!store(settings, location, QStringLiteral("second"), &problem));
        QVERIFY2(problem.contains(said), qPrintable(problem));
        QVERIFY(!problem.contains(QLatin1String("hunter2")));
        QCOMPARE(settingsText(), before);
        QCOMPARE(settings.password(), QStringLiteral("first"));
    }
};

QTEST_MAIN(TstRegistrySettingsForm)
#include "tst_registrysettingsform.moc"
