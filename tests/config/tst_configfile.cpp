#include "config/configblock.h"
#include "config/configfile.h"
#include "config/configmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

QByteArray sealedBlock(char fill)
{
    QByteArray block(ConfigBlock::Size, fill);
    ConfigBlock::seal(block);
    return block;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void saveThenOpen();
    void openRefusals_data();
    void openRefusals();
    void openReadsAtMostOneBlock();
    void saveToAMissingFolderFails();
    void formThroughAFile();
};

void TstConfigFile::saveThenOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fileConf.cfg");
    const QByteArray saved = sealedBlock('\x5a');
    QString error;
    QVERIFY(SaveConfigFile(path, saved, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(QFileInfo(path).size(), ConfigBlock::Size);

    QByteArray block;
    const ConfigFileOpenResult result = OpenConfigFile(path, block);
    QVERIFY(result.ok());
    QVERIFY(result.message.isEmpty());
    QCOMPARE(block, saved);

    // Saving again replaces the file whole.
    QVERIFY(SaveConfigFile(path, sealedBlock('\x01')));
    QVERIFY(OpenConfigFile(path, block).ok());
    QCOMPARE(block, sealedBlock('\x01'));
}

// Contents: the file's bytes; "<none>" for a path that does not exist and
// "<folder>" for a folder.
void TstConfigFile::openRefusals_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<ConfigFileStatus>("status");
    QTest::addColumn<QString>("message");

    const QString cannotOpen = QStringLiteral("Не могу открыть файл!");
    QTest::newRow("missing file") << QByteArray("<none>") << ConfigFileStatus::CannotOpen
                                  << cannotOpen;
    QTest::newRow("a folder") << QByteArray("<folder>") << ConfigFileStatus::CannotOpen
                              << cannotOpen;

    // The signature is checked first, whatever the version and check value.
    QByteArray foreign = sealedBlock('\0');
    foreign.replace(0, 4, "GFC#");
    foreign[4] = 9;
    QTest::newRow("other signature") << foreign << ConfigFileStatus::WrongSignature
                                     << QStringLiteral("Неправильный файл конфигурации!");
    QTest::newRow("empty file") << QByteArray("") << ConfigFileStatus::WrongSignature
                                << QStringLiteral("Неправильный файл конфигурации!");

    QByteArray newer = sealedBlock('\0');
    newer[4] = 3;
    QTest::newRow("other version")
        << newer << ConfigFileStatus::WrongVersion
        << QStringLiteral("Ошибка версии файла кофнигурации.\r\n\r\nЗагружаемая версия файла:\t2.3"
                          "\r\nTребуемая версия файла:\t2.2");

    for (int offset : {6, 1000, 2013}) {
        QByteArray changed = sealedBlock('\x11');
        changed[offset] = '\x12';
        QTest::addRow("byte %d changed", offset)
            << changed << ConfigFileStatus::WrongChecksum
            << QStringLiteral("Ошибка CRC файла конфигурации!");
    }
    // A short file leaves the rest of the (zeroed) block, so the check value fails.
    QTest::newRow("short file") << sealedBlock('\x11').first(2000)
                                << ConfigFileStatus::WrongChecksum
                                << QStringLiteral("Ошибка CRC файла конфигурации!");
}

void TstConfigFile::openRefusals()
{
    QFETCH(QByteArray, contents);
    QFETCH(ConfigFileStatus, status);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath("test.cfg");
    if (contents == "<folder>")
        QVERIFY(QDir(dir.path()).mkdir("test.cfg"));
    else if (contents != "<none>")
        QVERIFY(writeFile(path, contents));

    QByteArray block(ConfigBlock::Size, '\0');
    const ConfigFileOpenResult result = OpenConfigFile(path, block);
    QCOMPARE(result.status, status);
    QCOMPARE(result.message, message);
    QCOMPARE(block.size(), ConfigBlock::Size);
}

void TstConfigFile::openReadsAtMostOneBlock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.cfg");
    const QByteArray good = sealedBlock('\x33');
    QVERIFY(writeFile(path, good + "trailing bytes"));
    QByteArray block;
    QVERIFY(OpenConfigFile(path, block).ok());
    QCOMPARE(block, good);

    // A short file is read over the start of the block and the tail stays.
    const QByteArray other = sealedBlock('\x44');
    QVERIFY(writeFile(path, other.first(100)));
    QCOMPARE(OpenConfigFile(path, block).status, ConfigFileStatus::WrongChecksum);
    QCOMPARE(block, other.first(100) + good.mid(100));
}

void TstConfigFile::saveToAMissingFolderFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no such folder/fileConf.cfg");
    QString error;
    QVERIFY(!SaveConfigFile(path, sealedBlock('\0'), &error));
    QVERIFY(error.startsWith(QStringLiteral("Не могу сохранить файл!")));
    QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFileInfo::exists(dir.filePath("no such folder")));
}

// "Сохранить" then "Открыть" bring the form back; a refused file leaves it.
void TstConfigFile::formThroughAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fileConf.cfg");
    ConfigModel form;
    form.setText("OdometrEdit", "1200");
    QVERIFY(SaveModelToConfigFile(form, path));

    ConfigModel other;
    QVERIFY(OpenConfigIntoModel(path, other).ok());
    QCOMPARE(other.state("OdometrEdit").text, QStringLiteral("1200"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(57);
    file.write("\x10"); // one byte changed after saving
    file.close();
    other.setText("OdometrEdit", "600");
    const ConfigFileOpenResult refused = OpenConfigIntoModel(path, other);
    QCOMPARE(refused.status, ConfigFileStatus::WrongChecksum);
    QCOMPARE(other.state("OdometrEdit").text, QStringLiteral("600"));

    form.setText("OdometrEdit", "12a"); // pasted past the key filter
    QString error;
    QVERIFY(!SaveModelToConfigFile(form, dir.filePath("bad.cfg"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("bad.cfg")));
}

QTEST_GUILESS_MAIN(TstConfigFile)
#include "tst_configfile.moc"
