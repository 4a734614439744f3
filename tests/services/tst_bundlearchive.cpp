#include "services/bundlearchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace tk;

class TstBundleArchive : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void replacesWhole();
    void refused_data();
    void refused();
};

void TstBundleArchive::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray binary(2016, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    BundleArchive archive;
    archive.add("configuration.cfg", binary);
    archive.add("empty.txt", {});
    archive.add("журнал.txt", QStringLiteral("строка\r\n").toUtf8());
    archive.add("manifest.txt", "first");
    archive.add("manifest.txt", "second"); // replaces, keeps its place
    const QList<BundleEntry> wanted{{"configuration.cfg", binary},
                                    {"empty.txt", {}},
                                    {"журнал.txt", QStringLiteral("строка\r\n").toUtf8()},
                                    {"manifest.txt", "second"}};
    QCOMPARE(archive.entries(), wanted);

    const QString path = dir.filePath("b.zip");
    QString error;
    QVERIFY2(archive.write(path, &error), qPrintable(error));
    QList<BundleEntry> read;
    QVERIFY2(BundleArchive::read(path, read, &error), qPrintable(error));
    QCOMPARE(read, wanted);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"b.zip"});

    // Unpacked, each part is its owner's alone: the configuration holds passwords.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    QVERIFY(zip);
    for (zip_uint64_t i = 0; i < zip_uint64_t(wanted.size()); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        QCOMPARE(zip_file_get_external_attributes(zip, i, 0, &system, &attributes), 0);
        QCOMPARE(system, zip_uint8_t(ZIP_OPSYS_UNIX));
        QCOMPARE(attributes >> 16, 0100600u);
    }
    zip_discard(zip);
}

void TstBundleArchive::replacesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.zip");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x')); // longer than the new archive
    old.close();
    BundleArchive archive;
    archive.add("a.txt", "a");
    QString error;
    QVERIFY2(archive.write(path, &error), qPrintable(error));
    QList<BundleEntry> read;
    QVERIFY2(BundleArchive::read(path, read, &error), qPrintable(error));
    QCOMPARE(read, (QList<BundleEntry>{{"a.txt", "a"}}));
}

void TstBundleArchive::refused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("said");
    QTest::newRow("folder missing") << "missing/b.zip"
                                    << "missing";
    QTest::newRow("a folder in its place") << "folder"
                                           << "is a folder";
    QTest::newRow("not a zip to read") << ""
                                       << "Not a zip archive";
}

// Told why, and nothing left behind in the folder.
void TstBundleArchive::refused()
{
    QFETCH(QString, target);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QString error;
    if (target.isEmpty()) {
        const QString text = dir.filePath("text.zip");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, no archive");
        file.close();
        QList<BundleEntry> read;
        QVERIFY(!BundleArchive::read(text, read, &error));
        QVERIFY2(error.contains(said, Qt::CaseInsensitive), qPrintable(error));
        return;
    }
    BundleArchive archive;
    archive.add("a.txt", "a");
    QVERIFY(!archive.write(dir.filePath(target), &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"folder"});
    QCOMPARE(QDir(dir.filePath("folder"))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{});
}

QTEST_GUILESS_MAIN(TstBundleArchive)
#include "tst_bundlearchive.moc"
