#include "config/configblock.h"
#include "config/configfile.h"
#include "config/configmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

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

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// While it lives, no file of this process grows past `bytes`: a write beyond
// fails as on a full disk, whoever the user is.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // else the write past it ends the process
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

bool setImmutable(const QString &folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// While it lives, nothing can be made in the folder: its write permission is
// taken away, and for a user whom that does not stop (root) it is marked
// immutable where the file system allows.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(path)
        , m_permissions(QFile(path).permissions())
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!canCreate())
            return;
        m_immutable = setImmutable(path, true);
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            setImmutable(m_path, false);
        QFile::setPermissions(m_path, m_permissions);
    }
    bool isSet() const { return !canCreate(); }

private:
    bool canCreate() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        return probe.open(QIODevice::WriteOnly) && probe.remove();
    }

    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
};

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
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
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

    const QByteArray before(ConfigBlock::Size, '\x77');
    QByteArray block = before;
    const ConfigFileOpenResult result = OpenConfigFile(path, block);
    QCOMPARE(result.status, status);
    QCOMPARE(result.message, message);
    // What could be read lies over the start of the block; the rest stays.
    const QByteArray read = contents.startsWith('<') ? QByteArray() : contents;
    QCOMPARE(block, read + before.mid(read.size()));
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

void TstConfigFile::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("diskFull"); // else the folder is read-only
    QTest::newRow("the disk fills up") << true;
    QTest::newRow("read-only folder") << false;
}

// Saving over a .cfg that cannot be written, from a block or from the form:
// the old file stays whole, no half-written file is left beside it, and the
// error names the file.
void TstConfigFile::failedSaveKeepsTheOldFile()
{
    QFETCH(bool, diskFull);
    QTemporaryDir dir;
    const QString path = dir.filePath("fileConf.cfg");
    const QByteArray old = sealedBlock('\x21');
    QVERIFY(writeFile(path, old));
    ConfigModel form;
    form.setText("OdometrEdit", "1200");

    QString blockError;
    QString formError;
    bool blockSaved = true;
    bool formSaved = true;
    QByteArray afterBlock;
    if (diskFull) {
        const FileSizeLimit limit(ConfigBlock::Size / 2);
        QVERIFY(limit.isSet());
        blockSaved = SaveConfigFile(path, sealedBlock('\x01'), &blockError);
        afterBlock = readFile(path);
        formSaved = SaveModelToConfigFile(form, path, &formError);
    } else {
        const ReadOnlyFolder readOnly(dir.path());
        if (!readOnly.isSet())
            QSKIP("this user writes into the folder whatever its permissions");
        blockSaved = SaveConfigFile(path, sealedBlock('\x01'), &blockError);
        afterBlock = readFile(path);
        formSaved = SaveModelToConfigFile(form, path, &formError);
    }

    QVERIFY(!blockSaved);
    QCOMPARE(afterBlock, old);
    QVERIFY(!formSaved);
    QCOMPARE(readFile(path), old);
    const QString expected =
        QStringLiteral("Не могу сохранить файл!\r\n") + QDir::toNativeSeparators(path);
    QCOMPARE(blockError, expected);
    QCOMPARE(formError, expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"fileConf.cfg"});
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
