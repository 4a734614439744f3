/*
 * Runs the tk4816-cli program as a process of its own and checks its exit code, both output
 * streams and the files it leaves. Each test works in a temporary folder made by init(). The other
 * end of the line is the simulator, whose state folder supplies the expected bytes, or a scripted
 * FakeTerminal where a test needs answers the simulator does not give. A slot ending in _data
 * supplies the rows for the slot of the same name. Exit 0 is success, 1 a failed operation or a
 * diff with differences, 2 a refused command line or edit, and 130 a signal.
 */
#include "../update/httptestserver.h"
#include "faketerminal.h"
#include "link/ptypair.h"
#include "support/clirun.h"
#include "support/simprocess.h"

#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "link/crc16.h"

#include "support/encodedblock.h"

// The simulator's own account of what it holds.
#include "blackbox.h"
#include "statefolder.h"
#include "storedfiles.h"

#include "common/devicetime.h"
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QTest>

#include <memory>

#include <signal.h>

using namespace tk;

namespace {

// A file that cannot be opened reads as empty, the same as a file without content. Where that
// would hide a loss, the tests check for content first, as deviceCommands() does with
// storage.json, or compare with bytes that are known not to be empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// False when the file cannot be opened or takes fewer bytes than given. The file closes as the
// function returns, which puts buffered bytes on disk before the tool is started to read them.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes a block valid again after a test has changed a byte in it. The CRC covers the bytes before
// ChecksumOffset and is stored there low byte first: 0x1234 goes in as 34 12. Without this a
// changed block would be refused for its check value, and a later check would not be reached.
void setCheckValue(QByteArray &block)
{
    const std::uint16_t crc = Crc16(block.constData(), ConfigBlock::ChecksumOffset);
    block[ConfigBlock::ChecksumOffset] = char(crc & 0xFF);
    block[ConfigBlock::ChecksumOffset + 1] = char(crc >> 8);
}

// Text that is not JSON, or whose top level is no object, gives an empty object instead of an
// error. Tests that look up a value therefore have to expect something that differs from the
// default of an absent key.
QJsonObject jsonObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The keys of a JSON object in the order the text gives them (QJsonObject sorts).
QStringList keysInOrder(const QString &json)
{
    // Works on the indented layout, where the keys of the outer object follow exactly two spaces;
    // keys of nested objects stand deeper and are passed over. In a line that starts with two
    // spaces and "CourseEdit": the closing quote is at 13, so mid(3, 13 - 3) cuts out the ten
    // letters of the name. Compact JSON on one line would give no keys.
    QStringList keys;
    for (const QString &line : json.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("  \"")))
            keys << line.mid(3, line.indexOf(QLatin1String("\":")) - 3);
    }
    return keys;
}

// The form's controls that hold a value (not panels, not plain captions):
// show prints each of them once.
constexpr int ShownControlCount = 468;

// How the scripted terminal answers the requests of a transfer.
enum Script
{
    // The values are passed through a test's data column as int. NeverAnswer has no branch in
    // answerBy(): a request that matches no branch simply gets no reply.
    RefuseChunks, // every configuration chunk gets the row's result code
    NeverAnswer,
    FirstConfigChunkOnly,
    FirstErrorLogChunkOnly,
};

// Builds the answer function for one row. The script and the code are captured by copy, so the
// function stays valid after this call returns. The first byte of a request is its class, and a
// reply carries it with 0x80 added: 0201 is answered by 8201 and 0205 by 8205. Identity requests
// do not come here, since FakeTerminal answers those itself, so the tool connects before the
// script makes the transfer fail.
FakeTerminal::Answer answerBy(int script, int resultCode)
{
    return [script, resultCode](FakeTerminal &t, const QByteArray &request) {
        if (script == RefuseChunks && request.startsWith(char(0x03)))
            t.result(0x03, resultCode);
        else if (script == FirstConfigChunkOnly && request == QByteArray::fromHex("0201"))
            t.reply(QByteArray::fromHex("8201") + encoded(ConfigModel()).left(1000));
        else if (script == FirstErrorLogChunkOnly && request == QByteArray::fromHex("0205"))
            t.reply(QByteArray::fromHex("8205") + ToCp1251(u"01.03.2024 10:00:00  начало\r\n"));
    };
}

// What the simulator's storage.json says its stored data are.
StoredData storedData(const QString &stateFolder)
{
    // A file that is absent or damaged leaves both times at 0 rather than failing here. blackBox()
    // checks for that, because a range counted from 0 would lie far before the records.
    const QJsonObject o =
        jsonObject(QString::fromUtf8(readBytes(stateFolder + QStringLiteral("/storage.json"))));
    StoredData stored;
    stored.createdAt = std::uint32_t(o.value(QStringLiteral("createdAt")).toInteger());
    stored.dataSince = std::uint32_t(o.value(QStringLiteral("dataSince")).toInteger());
    return stored;
}

// Seconds on the scale that utc() below reads as Unix time, so a value from here, or one from
// storage.json, can be moved by hours and then given to the tool as text.
std::uint32_t deviceNow()
{
    return DeviceTime(CurrentUtcTimeParts());
}

// A time as --from and --to take it, with `separator` between date and time.
QString utc(std::uint32_t time, const QString &separator)
{
    // The single quotes in the format make Qt print the separator as it stands instead of looking
    // for a format letter in it. Time 0 with "T" gives 1970-01-01T00:00:00.
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'%1'hh:mm:ss").arg(separator));
}

// Little-endian: the loop starts at the highest byte, at + 3, and shifts it up, so 78 56 34 12
// gives 0x12345678. The cast to an unsigned byte keeps values from 0x80 on from spreading their
// sign into the upper bits. The caller has to make sure that four bytes are there.
std::uint32_t u32(const QByteArray &b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

// The black box's answer to a range, as the simulator computes it.
QList<QByteArray> blackBoxChunks(const StoredData &stored, std::uint32_t from, std::uint32_t to)
{
    // The clock is read at this call and not at the moment of the tool's request. The callers
    // therefore ask for a range that ended long before now, well away from the newest record.
    return BlackBoxChunks(stored, deviceNow(), from, to);
}

QByteArray joined(const QList<QByteArray> &chunks)
{
    QByteArray bytes;
    for (const QByteArray &c : chunks)
        bytes += c;
    return bytes;
}

// Every record from `first` to `last`, 30 s apart, as the simulator makes them.
QByteArray recordsBetween(std::uint32_t first, std::uint32_t last)
{
    // Both ends are included, and `first` has to be the time of a record: 60 to 120 gives the
    // records of 60, 90 and 120. The counter is 64 bits wide, so adding the step near the top of
    // the 32-bit range cannot wrap round and keep the loop going.
    QByteArray bytes;
    for (std::uint64_t t = first; t <= last; t += BlackBoxRecordSeconds)
        bytes += BlackBoxRecord(std::uint32_t(t));
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and init() before each of them
// and before each data row. No test relies on what another one left, since the folder is new each
// time.
class TstCli : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void usageErrors_data();
    void usageErrors();
    void helpOnEveryCommand();
    void scan_data();
    void scan();
    void readThenShowMatchesTheTerminal();
    void setWriteReadDiff();
    void textsStayOnTheirLine();
    void refusedFiles_data();
    void refusedFiles();
    void failedDownloadsLeaveNoFile_data();
    void failedDownloadsLeaveNoFile();
    void transferFailures_data();
    void transferFailures();
    void edits_data();
    void edits();
    void refusedEdits_data();
    void refusedEdits();
    void resetUsesTheConfiguratorsFactoryPin();
    void clicksAndNotes();
    void controlPointsAndGeozones();
    void layoutByDeviceType();
    void identifierRead();
    void info_data();
    void info();
    void portByName();
    void outputTargets_data();
    void outputTargets();
    void errorLog_data();
    void errorLog();
    void profiles_data();
    void profiles();
    void profileCutShort_data();
    void profileCutShort();
    void updateCheck_data();
    void updateCheck();
    void telemetry_data();
    void telemetry();
    void telemetryEnds_data();
    void telemetryEnds();
    void shortTelemetryRecords();
    void deviceCommands_data();
    void deviceCommands();
    void deviceCommandAnswers_data();
    void deviceCommandAnswers();
    void questionOnATerminal_data();
    void questionOnATerminal();
    void blackBox_data();
    void blackBox();
    void blackBoxFailures_data();
    void blackBoxFailures();
    void unwritableTargets_data();
    void unwritableTargets();
    void images_data();
    void images();
    void imageFailures_data();
    void imageFailures();
    void interrupted_data();
    void interrupted();
    void errorLogInterrupted();
    void refusedDownloads_data();
    void refusedDownloads();

private:
    CliRun run(const QStringList &arguments, const QStringList &environment = {});
    // The tool started and left running, for a test that acts while it runs.
    void prepare(QProcess &process, const QStringList &environment = {});
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A file saved from the form as it is at start-up.
    QString startupFile();
    // The files in the test's folder (or a folder in it), sorted.
    QStringList files(const QString &folder = {}) const
    {
        // The sort is by text, which puts 10.jpeg before 2.jpeg. A list that is compared with this
        // one has to be sorted the same way, as images() does with its expected names.
        QStringList names = QDir(path(folder)).entryList(QDir::Files);
        names.sort();
        return names;
    }

    // The working folder of the tool, so relative names in the arguments land in it. Replacing the
    // object removes the former folder together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Starting from an empty folder is what lets the tests compare the complete list of files
// afterwards and so notice a leftover that the tool should have removed. If the check fails, Qt
// Test does not run the test function.
void TstCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstCli::prepare(QProcess &process, const QStringList &environment)
{
    PrepareCli(process, m_dir->path(), environment);
}

CliRun TstCli::run(const QStringList &arguments, const QStringList &environment)
{
    QProcess process;
    prepare(process, environment);
    return FinishCli(process, arguments, 60000);
}

QString TstCli::startupFile()
{
    // Made on the first call within a test and reused after that. The file then lies in the test's
    // folder with the others, so a test that compares the list of files either does not call this
    // or looks at folders alone. Its bytes come straight from the encoder, which makes it an
    // independent witness for what the tool writes.
    const QString file = path(QStringLiteral("startup.cfg"));
    if (!QFile::exists(file))
        writeBytes(file, encoded(ConfigModel()));
    return file;
}

// The rows name files such as a.cfg that do not exist in the new folder, and /dev/null as the
// port. A command that opened either before checking its arguments would end with another message
// or another exit code, so the rows also fix that order.
void TstCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << QStringList{} << "Usage: tk4816-cli COMMAND";
    QTest::newRow("unknown command") << QStringList{"flash"} << "unknown command \"flash\"";
    QTest::newRow("show without a file") << QStringList{"show"} << "show: missing arguments";
    QTest::newRow("read without -o")
        << QStringList{"read", "-p", "/dev/null"} << "read: -o FILE is needed";
    QTest::newRow("write without -p")
        << QStringList{"write", "a.cfg"} << "write: -p PORT is needed";
    QTest::newRow("an option the command lacks")
        << QStringList{"diff", "--json", "a.cfg", "b.cfg"} << "diff: Unknown option 'json'";
    QTest::newRow("one file too many")
        << QStringList{"diff", "a.cfg", "b.cfg", "c.cfg"} << "diff: unexpected argument: c.cfg";
    QTest::newRow("no such device type") << QStringList{"show", "--device-type", "4817", "a.cfg"}
                                         << "show: --device-type is 4816 or standard";
    QTest::newRow("yes and no") << QStringList{"new", "-o", "a.cfg", "--yes", "--no"}
                                << "new: --yes and --no exclude each other";
    QTest::newRow("click without a control")
        << QStringList{"click", "a.cfg", "-o", "b.cfg"} << "click: missing arguments";
    QTest::newRow("no such profile") << QStringList{"profile", "-p", "/dev/null", "speed"}
                                     << "profile: the profile is accel or track";
    QTest::newRow("no record count") << QStringList{"telemetry", "-p", "/dev/null", "--count", "0"}
                                     << "telemetry: --count wants a whole number from 1";
    // The text begins with a digit, so this row fails if the number is read only as far as it goes
    // instead of as a whole.
    QTest::newRow("a record count that is no number")
        << QStringList{"telemetry", "-p", "/dev/null", "--count", "2x"}
        << "telemetry: --count wants a whole number from 1";
    QTest::newRow("no such device command")
        << QStringList{"command", "-p", "/dev/null", "reboot"}
        << "command: the command is restart-gnss, switch-off or format";
    QTest::newRow("device command without its word")
        << QStringList{"command", "-p", "/dev/null"} << "command: missing arguments";
    QTest::newRow("black box without -o")
        << QStringList{"blackbox", "-p", "/dev/null"} << "blackbox: -o FILE is needed";
    QTest::newRow("--from without --to")
        << QStringList{"blackbox", "-p", "/dev/null", "-o", "a.bx", "--from", "2026-01-01 00:00:00"}
        << "blackbox: --from and --to go together";
    QTest::newRow("--all and a range")
        << QStringList{"blackbox", "-p",     "/dev/null",           "-o",   "a.bx",
                       "--all",    "--from", "2026-01-01 00:00:00", "--to", "2026-01-02 00:00:00"}
        << "blackbox: --all excludes --from and --to";
    QTest::newRow("a time without seconds")
        << QStringList{"blackbox",         "-p",   "/dev/null",          "-o", "a.bx", "--from",
                       "2026-01-01 00:00", "--to", "2026-01-02 00:00:00"}
        << "blackbox: --from wants a UTC time as YYYY-MM-DD hh:mm:ss";
    // The text has the right shape, but February has no 30th day: the date itself must be checked
    // and not just the pattern.
    QTest::newRow("no such day") << QStringList{"blackbox",
                                                "-p",
                                                "/dev/null",
                                                "-o",
                                                "a.bx",
                                                "--from",
                                                "2026-01-01 00:00:00",
                                                "--to",
                                                "2026-02-30 00:00:00"}
                                 << "blackbox: --to wants a UTC time as YYYY-MM-DD hh:mm:ss";
    // Both ends are the same moment, written once with a space and once with T, so the refusal
    // also shows that the two forms are read alike. A black-box range needs an end after its
    // start, whereas the message for images further down objects only to an end before it.
    QTest::newRow("an empty black-box range")
        << QStringList{"blackbox",
                       "-p",
                       "/dev/null",
                       "-o",
                       "a.bx",
                       "--from",
                       "2026-01-01 00:00:00",
                       "--to",
                       "2026-01-01T00:00:00"}
        << "Конечное время должно быть больше чем начальное!\n"
           "tk4816-cli: blackbox: --to must be after --from";
    // The start lies one hour before 1970, where the terminal's count of seconds begins. The upper
    // limit follows from 32 bits of seconds, which run out early in 2106 and leave 2105 as the
    // last whole year.
    QTest::newRow("a year the clock cannot hold")
        << QStringList{"blackbox",
                       "-p",
                       "/dev/null",
                       "-o",
                       "a.bx",
                       "--from",
                       "1969-12-31 23:00:00",
                       "--to",
                       "2026-01-01 00:00:00"}
        << "Год должен быть от 1970 до 2105!\ntk4816-cli: blackbox: years run from 1970 to 2105";
    // The end is one second before the start. An end equal to the start is not covered by this
    // refusal, which is why the message says "not before" where the black box says "after".
    QTest::newRow("images, the end before the start")
        << QStringList{"images",
                       "-p",
                       "/dev/null",
                       "-o",
                       "shots",
                       "--from",
                       "2026-01-02 00:00:00",
                       "--to",
                       "2026-01-01 23:59:59"}
        << "Конечное время должно быть больше или равно чем начальное!\n"
           "tk4816-cli: images: --to must not be before --from";
    QTest::newRow("images take no --all")
        << QStringList{"images", "-p", "/dev/null", "-o", "shots", "--all"}
        << "images: Unknown option 'all'";
    QTest::newRow("update check without a server")
        << QStringList{"update-check", "--program-version", "2.2.5"}
        << "update-check: --server needs an http or https address";
}

void TstCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Stdout stays empty on a usage error, so a script that reads the tool's output does not take
    // the message for data.
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// Every command the general help lists answers --help with its own usage.
void TstCli::helpOnEveryCommand()
{
    const CliRun general = run({"--help"});
    QCOMPARE_EXIT(general, 0);
    QStringList names;
    // In the general help a command's line is indented by two spaces and begins with its name; the
    // first word of such a line is taken. Another indented line would be taken for a command as
    // well and fail below, so the help has to keep to this layout.
    for (const QString &line : general.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("  ")))
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
    }
    // Two checks in one: the names listed here must be in the help, and the loop after it tries
    // what the help itself lists. A new command is thus tried with --help as soon as the help
    // mentions it, even before it is added here.
    for (const char *expected :
         {"ports", "scan", "info", "read", "read-id", "write", "show", "new", "set", "diff",
          "errlog", "profile", "blackbox", "images", "telemetry", "command", "update-check"})
        QVERIFY2(names.contains(QLatin1String(expected)), expected);
    for (const QString &name : std::as_const(names)) {
        const CliRun help = run({name, "--help"});
        QCOMPARE_EXIT(help, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: tk4816-cli ") + name),
                 qPrintable(name));
    }
}

void TstCli::scan_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("a terminal answers") << false;
    QTest::newRow("the terminal is silent") << true;
}

void TstCli::scan()
{
    QFETCH(bool, silent);
    SimProcess sim;
    QStringList options{"--imei", "861234050099999"};
    if (silent)
        options << "--silent";
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    // The variable puts the simulator's port among those the tool lists and scans. portByName()
    // shows that without it such a name is not found.
    const QStringList env{QStringLiteral("TK4816_PORTS=") + sim.port()};

    // ports lists the port in both rows, as it does not ask whether a terminal answers. scan does
    // ask, so the silent terminal makes a difference only there.
    const CliRun ports = run({"ports"}, env);
    QCOMPARE_EXIT(ports, 0);
    QVERIFY(ports.out.split(QLatin1Char('\n')).contains(sim.port()));

    const CliRun found = run({"scan"}, env);
    if (silent) {
        QCOMPARE_EXIT(found, 1);
        QCOMPARE(found.out, QString());
        QVERIFY2(found.err.contains(QLatin1String("no terminal answered")), qPrintable(found.err));
    } else {
        // One line for a terminal that answered: the port, a tab and the IMEI given to the
        // simulator. With nothing found, the exit code is 1 and stdout stays empty.
        QCOMPARE_EXIT(found, 0);
        QVERIFY2(found.out.contains(sim.port() + QStringLiteral("\t861234050099999\n")),
                 qPrintable(found.out));
    }
}

// The terminal holds a block unlike the factory one; what the tool reads is
// that block byte for byte, and show lists every control of the form in
// block order with the block's values.
void TstCli::readThenShowMatchesTheTerminal()
{
    // The values are put straight into the model, past the rules for typed input, and differ from
    // what a new form holds. A tool that printed its own defaults instead of the block it had read
    // would be caught by them.
    ConfigModel terminalForm;
    terminalForm.setText(QStringLiteral("numberTC"), QStringLiteral("XTA21099012345678"));
    terminalForm.setIndex(QStringLiteral("TypeTCComboBox"), 5);
    terminalForm.setChecked(QStringLiteral("DieselCheckBox"), true);
    terminalForm.setChecked(QStringLiteral("HydrogenCheckBox"), true);
    terminalForm.setText(QStringLiteral("CourseEdit"), QStringLiteral("45"));
    terminalForm.setChecked(QStringLiteral("ReportMessageGroupBox"), false);
    terminalForm.setText(QStringLiteral("ValueSharpAccelerationEdit"), QStringLiteral("2,5"));
    const QByteArray block = encoded(terminalForm);
    // The block has to be in the state folder before the simulator starts, because that is where
    // it takes its configuration from.
    QVERIFY(QDir().mkpath(path("state")));
    QVERIFY(writeBytes(path("state/config.bin"), block));

    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    const CliRun read = run({"read", "-p", sim.port(), "-o", "terminal.cfg"});
    QCOMPARE_EXIT(read, 0);
    QCOMPARE(read.err, QStringLiteral("устройство подключено\nфайл конфигурации считан\n"
                                      "устройство отключено\n"));
    QCOMPARE(readBytes(path("terminal.cfg")), block);

    const CliRun shown = run({"show", "--json", "terminal.cfg"});
    QCOMPARE_EXIT(shown, 0);
    QStringList keys = keysInOrder(shown.out);
    // Block order, seen in controls from all over the block (their offsets).
    const QStringList inBlockOrder{
        "PINCodeMaskEdit",                   // 14
        "CourseEdit",                        // 25
        "numberTC",                          // 31
        "DieselCheckBox",                    // 56
        "OdometrEdit",                       // 57
        "ValueSharpAccelerationEdit",        // 81
        "IPTelematServerMaskEdit",           // 161
        "EnablePhoneNumberEdit1",            // 415
        "TimeOffGNSSEdit",                   // 564
        "DiffLoginEdit",                     // 699
        "StoppedRegistrationEdit",           // 733
        "ERAButton",                         // 776
        "TelephoneNumberEmeregencyCalEdit",  // 811
        "NameGeoEdit1",                      // 985
        "NameGeoEdit2",                      // 1020
        "CANCheckBox",                       // 1678
        "AnalogInCheckBox1",                 // 1760
        "TimeActiveSignalDigInIGNEdit",      // 1805
        "BaudRateRS232ComboBox",             // 1835
        "VideoShootingPeriodEdit",           // 1840
        "iButtonIDCodeEdit1",                // 1856
        "IDSensorEdit1",                     // 1926
        "ControlSecurityDigInIGNCheckBox",   // 1995
        "ActivateAdditionalChannelCheckBox", // 1996
    };
    // The keys are filtered in the order in which show printed them. Equality with the list
    // therefore proves that each sampled control is there, that it comes once, and that the order
    // is that of the block.
    QStringList sampled;
    for (const QString &key : std::as_const(keys)) {
        if (inBlockOrder.contains(key))
            sampled << key;
    }
    QCOMPARE(sampled, inBlockOrder);
    // The record tables close the object; every control with a value is in it once.
    QCOMPARE(keys.mid(keys.size() - 3), QStringList({"ControlPoints", "CanFilters", "Geozones"}));
    // The three table names are cut off so that the rest can be counted as controls. The count
    // alone would let a doubled name stand in for a lost one, which the size of the set rules out;
    // declOf() then checks that each name is one the form declares.
    keys.resize(keys.size() - 3);
    QCOMPARE(keys.size(), ShownControlCount);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), ShownControlCount);
    const ConfigModel form;
    for (const QString &key : std::as_const(keys))
        QVERIFY2(form.declOf(key), qPrintable(key));
    const QJsonObject state = jsonObject(shown.out);
    // The defaults given to toInt() and toBool() here are values the test does not expect. An
    // absent key thus fails the comparison: without DieselCheckBox the call would give false where
    // true is wanted.
    QCOMPARE(state.value("numberTC").toString(), QStringLiteral("XTA21099012345678"));
    QCOMPARE(state.value("TypeTCComboBox").toInt(-1), 5);
    QCOMPARE(state.value("DieselCheckBox").toBool(false), true);
    QCOMPARE(state.value("HydrogenCheckBox").toBool(false), true);
    QCOMPARE(state.value("BenzinCheckBox").toBool(true), false);
    QCOMPARE(state.value("CourseEdit").toString(), QStringLiteral("45"));
    QCOMPARE(state.value("ReportMessageGroupBox").toBool(true), false);
    QCOMPARE(state.value("ValueSharpAccelerationEdit").toString(), QStringLiteral("2,5"));
    QCOMPARE(state.value("SendMessageIGNOffEdit").toString(), QStringLiteral("300"));

    const CliRun lines = run({"show", "terminal.cfg"});
    QCOMPARE_EXIT(lines, 0);
    // The three lines are searched as one piece, which checks their order as well as the form NAME
    // = VALUE.
    QVERIFY(lines.out.contains(QLatin1String("\nTypeTCComboBox = 5\nBenzinCheckBox = false\n"
                                             "DieselCheckBox = true\n")));
    // Then the tables: each one's current record, and 32 control points and 8
    // CAN filters of 4 texts each.
    QCOMPARE(lines.out.count(QLatin1Char('\n')), ShownControlCount + 2 + 32 * 4 + 8 * 4);
}

// The provisioning journey: read, change a few fields, write, read back.
void TstCli::setWriteReadDiff()
{
    // The state folder does not exist yet. The simulator fills it, and its config.bin is what the
    // comparison after write looks at.
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    QCOMPARE(run({"read", "-p", sim.port(), "-o", "factory.cfg"}).exitCode, 0);

    // The simulator's block is as the configurator writes it: taken back unchanged.
    const CliRun same = run({"set", "factory.cfg", "-o", "unchanged.cfg"});
    // An empty stderr matters here: a value changed by the form's rules on the way in is told as a
    // note, so silence and equal bytes together show that nothing was corrected.
    QCOMPARE_EXIT(same, 0);
    QCOMPARE(same.err, QString());
    QCOMPARE(readBytes(path("unchanged.cfg")), readBytes(path("factory.cfg")));

    // The edits take effect from left to right. The controls of the emergency-call service refuse
    // input until its switch has been clicked, so the two clicks have to come before numberTC and
    // the others. Off and on again leaves the switch as it was, and that is why ERAButton does not
    // appear in the difference below.
    const CliRun set = run(
        // Read with the service on, its controls wait for the switch: off, then on.
        {"set", "factory.cfg", "-o", "fleet.cfg", "CourseEdit=45", "click:ERAButton",
         "click:ERAButton", "numberTC=xta21099012345678", "TypeTCComboBox=- автобус (Class M2)",
         "DieselCheckBox=true", "IPTelematServerMaskEdit=10.1.2.3",
         "PortTelematServerMaskEdit=8080", "TelephoneNumberEmeregencyCalEdit=112", "MCCBLEdit1=250",
         "MNCBLEdit1=1"});
    QCOMPARE_EXIT(set, 0);
    const CliRun write = run({"write", "-p", sim.port(), "fleet.cfg"});
    QCOMPARE_EXIT(write, 0);
    QVERIFY2(write.err.contains(QStringLiteral("файл конфигурации записан\n")),
             qPrintable(write.err));
    // write sends the file as it is: what the terminal holds afterwards equals it byte for byte.
    // The read after it proves the way back.
    QCOMPARE(readBytes(path("state/config.bin")), readBytes(path("fleet.cfg")));

    QCOMPARE(run({"read", "-p", sim.port(), "-o", "again.cfg"}).exitCode, 0);
    QCOMPARE(readBytes(path("again.cfg")), readBytes(path("fleet.cfg")));

    const CliRun diff = run({"diff", "factory.cfg", "again.cfg"});
    QCOMPARE_EXIT(diff, 1);
    QCOMPARE(
        diff.out,
        QStringLiteral(
            "CourseEdit\t15\t45\tОбщие / Выдача данных / По курсу / Изменение курса на\n"
            "numberTC\tXTA21099043576812\tXTA21099012345678\tЭРА ГЛОНАСС / Параметры ТС / VIN\n"
            "TypeTCComboBox\t0\t2\tЭРА ГЛОНАСС / Параметры ТС / Тип ТС\n"
            "DieselCheckBox\tfalse\ttrue\tЭРА ГЛОНАСС / Параметры ТС / Тип энергоносителя / "
            "дизель\n"
            "IPTelematServerMaskEdit\t185.012.034.056\t010.001.002.003\tGSM / Параметры GPRS / "
            "Телематический сервер / IP\n"
            "PortTelematServerMaskEdit\t05500\t08080\tGSM / Параметры GPRS / Телематический сервер "
            "/ порт\n"
            "TelephoneNumberEmeregencyCalEdit\t\t+112\tЭРА ГЛОНАСС / Настройки вызова / Телефонный "
            "номер центра обслуживания звонков\n"
            "MCCBLEdit1\t\t250\tЭРА ГЛОНАСС / Черный список / Сети, в которых услуга Экстренного "
            "Вызова не предоставляется / Сеть №1\n"
            "MNCBLEdit1\t\t  1\tЭРА ГЛОНАСС / Черный список / Сети, в которых услуга Экстренного "
            "Вызова не предоставляется / Сеть №1\n"));
    const CliRun none = run({"diff", "fleet.cfg", "again.cfg"});
    QCOMPARE_EXIT(none, 0);
    QCOMPARE(none.out, QString());
}

// A text from a file may hold anything its field can: each value still keeps
// to its own line, and the JSON gives it back unchanged.
void TstCli::textsStayOnTheirLine()
{
    // Each odd character stands for one rule of the line form: tab and newline become \t and \n,
    // the backslash is doubled, byte 1 becomes \x01, while the quote and the Cyrillic letter stay.
    // The letter after \x01 in this literal must not be a hex digit, or it would be read as part
    // of the escape.
    const QString odd = QStringLiteral("A\tB\nC\\D\"\x01Ж");
    ConfigModel form;
    // Set in the model, because the tool itself refuses a line break as an edit. A file can still
    // hold one.
    form.setText(QStringLiteral("numberTC"), odd);
    QVERIFY(writeBytes(path("odd.cfg"), encoded(form)));

    const CliRun lines = run({"show", "odd.cfg"});
    QCOMPARE_EXIT(lines, 0);
    QVERIFY2(lines.out.contains(QStringLiteral("\nnumberTC = A\\tB\\nC\\\\D\"\\x01Ж\n")),
             qPrintable(lines.out));
    // Then the tables: each one's current record, and 32 control points and 8
    // CAN filters of 4 texts each.
    QCOMPARE(lines.out.count(QLatin1Char('\n')), ShownControlCount + 2 + 32 * 4 + 8 * 4);

    const CliRun json = run({"show", "--json", "odd.cfg"});
    QCOMPARE(jsonObject(json.out).value("numberTC").toString(), odd);

    const CliRun diff = run({"diff", startupFile(), "odd.cfg"});
    QCOMPARE_EXIT(diff, 1);
    QCOMPARE(
        diff.out,
        QStringLiteral("numberTC\t\tA\\tB\\nC\\\\D\"\\x01Ж\tЭРА ГЛОНАСС / Параметры ТС / VIN\n"));
}

void TstCli::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");

    QByteArray good = encoded(ConfigModel());
    QByteArray damaged = good;
    // One flipped bit in the middle of the block is enough to spoil the check value, while
    // signature and version stay right.
    damaged[100] = char(damaged[100] ^ 0x01);
    QTest::newRow("wrong check value") << damaged << "Ошибка CRC файла конфигурации!\n";
    QByteArray foreign = good;
    // The check value is left wrong here too, yet the message expected is the one about the
    // signature. The signature is thus judged first, and a file of another kind is not reported as
    // a damaged configuration.
    foreign[0] = 'X';
    QTest::newRow("wrong signature") << foreign << "Неправильный файл конфигурации!\n";
    QByteArray newer = good;
    // The minor version is raised and the check value made right again, so the version is the one
    // thing wrong with this file.
    newer[ConfigBlock::VersionMinorOffset] = 3;
    setCheckValue(newer);
    QTest::newRow("another version") << newer
                                     << "Ошибка версии файла кофнигурации.\n\n"
                                        "Загружаемая версия файла:\t2.3\n"
                                        "Tребуемая версия файла:\t2.2\n";
    QTest::newRow("short file") << good.left(1000) << "Ошибка CRC файла конфигурации!\n";
    QTest::newRow("no file") << QByteArray() << "Не могу открыть файл!\n";
}

// Every command that opens a file checks it as "Открыть" does, and a refused
// file leaves nothing written and the terminal untouched.
void TstCli::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (!content.isEmpty())
        QVERIFY(writeBytes(path("bad.cfg"), content));
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    const QByteArray terminalBlock = readBytes(path("state/config.bin"));

    // The commands that open a file, with the bad one in each place it can take; for diff that is
    // the second, after a good one. Stderr must equal the message exactly. For write this shows
    // that the file is judged before the port is opened, as otherwise the line about the
    // connection would come first.
    const QList<QStringList> commands{
        {"show", "bad.cfg"},
        {"show", "--json", "bad.cfg"},
        {"set", "bad.cfg", "-o", "out.cfg", "CourseEdit=30"},
        {"diff", startupFile(), "bad.cfg"},
        {"write", "-p", sim.port(), "bad.cfg"},
    };
    for (const QStringList &command : commands) {
        const CliRun r = run(command);
        QCOMPARE_EXIT(r, 1);
        QCOMPARE(r.err, message);
        QCOMPARE(r.out, QString());
    }
    // The simulator's block is compared with the copy taken before the commands ran, so a write
    // that got through despite the error would be noticed.
    QVERIFY(!QFile::exists(path("out.cfg")));
    QCOMPARE(readBytes(path("state/config.bin")), terminalBlock);
}

void TstCli::failedDownloadsLeaveNoFile_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("arguments"); // %1: the port
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    // A damaged block is read again up to two times, so the CRC error appears three times before
    // the link is dropped. A change to the default number of retries changes this text.
    QTest::newRow("read with a damaged check value")
        << QStringList{"--bad-config-crc"} << QStringList{"read", "-p", "%1", "-o", "out.cfg"}
        << "out.cfg"
        << "устройство подключено\nошибка CRC\n"
           "tk4816-cli: the read failed; reading again (1 of 2)\nошибка CRC\n"
           "tk4816-cli: the read failed; reading again (2 of 2)\nошибка CRC\n"
           "устройство отключено\n";
    QTest::newRow("read from a silent terminal")
        << QStringList{"--silent"} << QStringList{"read", "-p", "%1", "-o", "out.cfg"} << "out.cfg"
        << "устройство подключено\nустройство отключено\n"
           "tk4816-cli: no terminal answered on %1\n";
    QTest::newRow("error log from a silent terminal")
        << QStringList{"--silent"} << QStringList{"errlog", "-p", "%1"} << "LogError.txt"
        << "устройство подключено\nустройство отключено\n"
           "tk4816-cli: no terminal answered on %1\n";
    // No connection was made, so no line about a disconnection follows. The text ends in a colon
    // and a space because the rest depends on the system.
    QTest::newRow("a port that is not there")
        << QStringList{} << QStringList{"read", "-p", "/dev/tk4816-none", "-o", "out.cfg"}
        << "out.cfg"
        << "Не удается подключиться к устройству!\n"
           "tk4816-cli: cannot open /dev/tk4816-none: ";
}

// A command that fails ends with exit 1 and leaves an earlier file as it was.
void TstCli::failedDownloadsLeaveNoFile()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, message);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    // The old content is the witness: a download that opened its target before it had the whole
    // data would have emptied it.
    QVERIFY(writeBytes(path(target), "earlier"));
    for (QString &a : arguments)
        a.replace(QLatin1String("%1"), sim.port());
    message.replace(QLatin1String("%1"), sim.port());

    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 1);
    // The system's reason for a port that cannot be opened follows the message.
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(readBytes(path(target)), QByteArray("earlier"));
    // The list must hold the target and nothing else, so a temporary file left beside it fails the
    // test as well.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{target});
}

void TstCli::transferFailures_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("resultCode");
    QTest::addColumn<QStringList>("arguments"); // %1: the port, %2: a good file
    QTest::addColumn<QString>("target");        // a file that must stay as it was
    QTest::addColumn<QString>("message");       // between connect and disconnect
    QTest::addColumn<int>("chunksSent");

    // The backup's read is the fake terminal's to fail: these rows are the write's.
    const QStringList write{"write", "-p", "%1", "%2", "--no-backup"};
    QTest::newRow("write refused as malformed")
        << int(RefuseChunks) << 1 << write << QString() << "некорректные входящие данные\n"
        << 1;
    QTest::newRow("write without room")
        << int(RefuseChunks) << 2 << write << QString() << "недостаточно места для записи файла\n"
        << 1;
    QTest::newRow("write of another version") << int(RefuseChunks) << 5 << write << QString()
                                              << "Неправильная версия файла конфигурации!\n"
                                              << 1;
    // The first chunk and its three resends, 3 s apart.
    QTest::newRow("write never acknowledged")
        << int(NeverAnswer) << 0 << write << QString() << "ошибка перед. файла конфиг.\n"
        << 4;
    // With --retries 0 the read is not repeated, which keeps the expected text to a single
    // failure. The chunk sent holds 1000 of the 2016 bytes, and the same text "earlier" has to
    // survive in the target.
    QTest::newRow("read that breaks off")
        << int(FirstConfigChunkOnly) << 0
        << QStringList{"read", "-p", "%1", "-o", "out.cfg", "--retries", "0"} << "out.cfg"
        << "tk4816-cli: the terminal stopped answering (configuration read)\n"
        << 0;
    QTest::newRow("error log that never comes")
        << int(NeverAnswer) << 0 << QStringList{"errlog", "-p", "%1"} << "LogError.txt"
        << "Ошибка при получении файла \"журнал ошибок\"!\n"
        << 0;
    QTest::newRow("error log that breaks off")
        << int(FirstErrorLogChunkOnly) << 0 << QStringList{"errlog", "-p", "%1"} << "LogError.txt"
        << "Ошибка при получении файла \"журнал ошибок\"!\n"
        << 0;
    QTest::newRow("no profile") << int(NeverAnswer) << 0
                                << QStringList{"profile", "-p", "%1", "accel"} << QString()
                                << "Ошибка при получении файла данных!\n"
                                << 0;
}

// A terminal that answers its identity but fails the transfer: the command
// ends with exit 1 and the reason, drops the link and writes nothing.
void TstCli::transferFailures()
{
    QFETCH(int, script);
    QFETCH(int, resultCode);
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(int, chunksSent);
    // The fake terminal answers from the event loop of this very process, through its socket
    // notifier. The loop has to turn while the tool waits for a reply; a call that blocked it
    // would make the terminal look silent.
    FakeTerminal terminal(answerBy(script, resultCode));
    QVERIFY(terminal.isValid());
    if (!target.isEmpty())
        QVERIFY(writeBytes(path(target), "earlier"));
    const QString good = startupFile();
    for (QString &a : arguments)
        a.replace(QLatin1String("%1"), terminal.path()).replace(QLatin1String("%2"), good);

    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 1);
    // Compared as a whole, so besides the reason itself the row checks that the link is opened
    // once and closed after the failure, with no other message around it.
    QCOMPARE(r.err, QStringLiteral("устройство подключено\n") + message +
                        QStringLiteral("устройство отключено\n"));
    QCOMPARE(r.out, QString());
    if (!target.isEmpty())
        QCOMPARE(readBytes(path(target)), QByteArray("earlier"));
    // The profile command saves into a folder of its own. None may be left when no profile came.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // Requests of class 0x03 are the chunks of a configuration write. A refusal ends the write
    // after one chunk, silence leads to three resends and so to four, and the commands that read
    // send none.
    const auto chunks = std::count_if(terminal.requests().cbegin(), terminal.requests().cend(),
                                      [](const QByteArray &r) { return r.startsWith(char(0x03)); });
    QCOMPARE(int(chunks), chunksSent);
}

void TstCli::edits_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");

    // Typed key by key, then left: the change and exit rules correct the text.
    QTest::newRow("above the maximum")
        << QStringList{"CourseEdit=200"} << "CourseEdit" << QVariant("180");
    QTest::newRow("below the minimum")
        << QStringList{"CourseEdit=2"} << "CourseEdit" << QVariant("5");
    // An emptied field gets 10, which is neither the lower limit of 5 nor the upper one of 180
    // seen in the two rows before.
    QTest::newRow("emptied") << QStringList{"CourseEdit="} << "CourseEdit" << QVariant("10");
    // The field lies behind the service's switch, hence the click first. 1250 is in range but is
    // stored as 1200, since the correction on leaving the field rounds it.
    QTest::newRow("rounded on leaving")
        << QStringList{"click:ERAButton", "InstalRadioMuteEdit=1250"} << "InstalRadioMuteEdit"
        << QVariant("1200");
    QTest::newRow("a decimal point typed as the comma")
        << QStringList{"ValueSharpAccelerationEdit=2.5"} << "ValueSharpAccelerationEdit"
        << QVariant("2,5");
    QTest::newRow("upper case") << QStringList{"click:ERAButton", "numberTC=xta21099012345678"}
                                << "numberTC" << QVariant("XTA21099012345678");
    QTest::newRow("the last of several edits")
        << QStringList{"CourseEdit=30", "CourseEdit=40"} << "CourseEdit" << QVariant("40");
    QTest::newRow("item by index")
        << QStringList{"click:ERAButton", "TypeTCComboBox=13"} << "TypeTCComboBox" << QVariant(13);
    // The item is given by its text with spaces around it, and they do not keep it from being
    // found.
    QTest::newRow("item by its text")
        << QStringList{"click:ERAButton", "TypeTCComboBox= - мотоцикл (Class L1e) "}
        << "TypeTCComboBox" << QVariant(7);
    QTest::newRow("tick cleared") << QStringList{"FuncControlAcceleromCheckBox=false"}
                                  << "FuncControlAcceleromCheckBox" << QVariant(false);
    QTest::newRow("tick set") << QStringList{"click:ERAButton", "ElectroCheckBox=1"}
                              << "ElectroCheckBox" << QVariant(true);
    QTest::newRow("group box cleared") << QStringList{"SendMessageCourseGroupBox=0"}
                                       << "SendMessageCourseGroupBox" << QVariant(false);
    QTest::newRow("PIN typed into its mask")
        << QStringList{"PINCodeMaskEdit=1234"} << "PINCodeMaskEdit" << QVariant("1234");
    // The button's caption names what the next click will do and not the present state: once the
    // service is on it offers to forbid it, and after a second click it offers to allow it again.
    QTest::newRow("service switched on")
        << QStringList{"click:ERAButton"} << "ERAButton" << QVariant("Запретить услугу ЭРА");
    QTest::newRow("service switched on and off")
        << QStringList{"click:ERAButton", "click:ERAButton"} << "ERAButton"
        << QVariant("Разрешить услугу ЭРА");
}

// What the edited form shows after new, as the file keeps it.
void TstCli::edits()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    // The value is looked up after a full round: typed into the form, stored in the file, opened
    // again and printed. A correction that showed in the form but did not reach the block would
    // fail here.
    const CliRun made = run(QStringList{"new", "-o", "edited.cfg"} + edits);
    QCOMPARE_EXIT(made, 0);
    const CliRun show = run({"show", "--json", "edited.cfg"});
    QCOMPARE_EXIT(show, 0);
    // The JSON type counts: a text field gives a string, a list the index as a number and a tick a
    // boolean, and the row's value is written in the matching type.
    QCOMPARE(jsonObject(show.out).value(control).toVariant(), shown);
}

void TstCli::refusedEdits_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("message");

    // The first edit is valid. It stands here so that refusedEdits() can show that a later refusal
    // undoes it too.
    QTest::newRow("unknown control")
        << QStringList{"CourseEdit=30", "SpeedEdit=5"} << "SpeedEdit: no such control";
    // Positions are counted from 1, so the letter in "4a" is at 2. Digits typed before it do not
    // count as a partial success.
    QTest::newRow("a letter in a number")
        << QStringList{"CourseEdit=4a"}
        << "CourseEdit: \"4a\" refused: the control does not take \"a\" at position 2";
    QTest::newRow("longer than the edit")
        << QStringList{"CourseEdit=1234"}
        << "CourseEdit: \"1234\" refused: the control does not take \"4\" at position 4";
    QTest::newRow("a letter no VIN has")
        << QStringList{"click:ERAButton", "numberTC=XTI"}
        << "numberTC: \"XTI\" refused: the control does not take \"I\" at position 3";
    QTest::newRow("a line break") << QStringList{"click:ERAButton", "numberTC=XT\nA"}
                                  << "numberTC: \"XT\nA\" refused: it holds a character";
    QTest::newRow("not a tick") << QStringList{"ElectroCheckBox=yes"}
                                << "ElectroCheckBox: \"yes\" refused: 1, 0, true or false";
    // The message gives the range of indexes, counted from 0: the list has fourteen items, and 14
    // is the first index past its end.
    QTest::newRow("no such item")
        << QStringList{"click:ERAButton", "TypeTCComboBox=14"}
        << "TypeTCComboBox: \"14\" refused: the list has no such item (indexes 0..13)";
    QTest::newRow("no such item text")
        << QStringList{"TypeTCComboBox=bus"} << "TypeTCComboBox: \"bus\" refused";
    // The order matters: the group is cleared first, and the edit inside it is then refused. The
    // same edit placed before the clearing would meet a group that is still open.
    QTest::newRow("inside a cleared group box")
        << QStringList{"SendMessageCourseGroupBox=0", "CourseEdit=30"}
        << "CourseEdit: \"30\" refused: group \"По курсу\" (SendMessageCourseGroupBox) is not "
           "ticked";
    // A new form starts with the service off, so the field is closed until ERAButton has been
    // clicked. The message names that way out.
    QTest::newRow("while the emergency-call service is off")
        << QStringList{"numberTC=XTA"}
        << "numberTC: \"XTA\" refused: the emergency-call service is off (click ERAButton";
    QTest::newRow("a caption") << QStringList{"ERAButton=on"}
                               << "ERAButton: \"on\" refused: its caption changes only by a click";
    QTest::newRow("a click on an edit")
        << QStringList{"click:CourseEdit"}
        << "CourseEdit: click refused: clicking the control does nothing";
    QTest::newRow("a PIN longer than its mask")
        << QStringList{"PINCodeMaskEdit=12345"}
        << "PINCodeMaskEdit: \"12345\" refused: it does not fit";
    QTest::newRow("not an edit") << QStringList{"CourseEdit"}
                                 << "\"CourseEdit\" is neither NAME=VALUE nor click:NAME";
}

// A refused edit names the control, ends with exit 2 and writes nothing: not
// even the edits before it.
void TstCli::refusedEdits()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, message);
    const QString file = startupFile();
    const QByteArray before = readBytes(file);

    // set writes onto its own input, the hardest case for "nothing written": if the tool saved
    // after the first good edit, or opened the target too early, the file would no longer equal
    // the copy in `before`.
    const CliRun set = run(QStringList{"set", file, "-o", file} + edits);
    QCOMPARE_EXIT(set, 2);
    QVERIFY2(set.err.contains(message), qPrintable(set.err));
    QCOMPARE(readBytes(file), before);

    // The same edits on a form made by new. Here no earlier file exists, so the proof is that none
    // appears.
    const CliRun made = run(QStringList{"new", "-o", "new.cfg"} + edits);
    QCOMPARE_EXIT(made, 2);
    QVERIFY2(made.err.contains(message), qPrintable(made.err));
    QVERIFY(!QFile::exists(path("new.cfg")));
}

// --reset gives what "Значения по умолчанию" gives in the configurator, whose
// own settings hold the factory SIM PIN.
// A value the form's rules change on its way in is told, and so is a value
// given that the control stores otherwise; a click switches the service.
void TstCli::clicksAndNotes()
{
    // Byte 25 holds CourseEdit, whose upper limit is 180. The value 200 cannot be typed, so it is
    // put into the block by hand, and seal() is needed afterwards because the tool would refuse a
    // block whose check value no longer fits.
    QByteArray block = encoded(ConfigModel());
    block[25] = char(200);
    ConfigBlock::seal(block);
    QVERIFY(writeBytes(path("wide.cfg"), block));

    // Two different notes are wanted from one run. CourseEdit is not mentioned in the edits and
    // changes as the file is loaded; OdometrEdit is given as 70000 and cut to 65000 on entry.
    // Neither is an error, so the exit code stays 0.
    const CliRun set = run({"set", "wide.cfg", "-o", "out.cfg", "OdometrEdit=70000"});
    QCOMPARE_EXIT(set, 0);
    QVERIFY2(set.err.contains("note: CourseEdit: the block holds 200, written as 180\n"),
             qPrintable(set.err));
    QVERIFY2(set.err.contains("note: OdometrEdit: given \"70000\", stored \"65000\"\n"),
             qPrintable(set.err));
    QCOMPARE(readBytes(path("out.cfg")).at(25), char(180));

    // click does for a list of controls what click:NAME does among the edits of set. Byte 776 of
    // the block holds the switch.
    const CliRun click = run({"click", "out.cfg", "-o", "on.cfg", "ERAButton"});
    QCOMPARE_EXIT(click, 0);
    QCOMPARE(readBytes(path("on.cfg")).at(776), char(1));
    const CliRun shown = run({"show", "--json", "on.cfg"});
    QCOMPARE(jsonObject(shown.out).value("ERAButton").toString(),
             QStringLiteral("Запретить услугу ЭРА"));
    // Read back, the caption says the service is on while its controls stay
    // off: the next click follows the caption and switches it off.
    const CliRun refused = run({"set", "on.cfg", "-o", "vin.cfg", "numberTC=XTA"});
    QCOMPARE_EXIT(refused, 2);
    // The first click only turns off what the caption calls on; the second turns the service on
    // for real and opens its fields. With a single click numberTC would still be refused.
    const CliRun twice = run(
        {"set", "on.cfg", "-o", "vin.cfg", "click:ERAButton", "click:ERAButton", "numberTC=XTA"});
    QCOMPARE_EXIT(twice, 0);
    // The length of 4 is given because the text ends in a zero byte that belongs to the
    // comparison. It shows that the short text is closed properly in its field.
    QCOMPARE(readBytes(path("vin.cfg")).mid(31, 4), QByteArray("XTA\0", 4));
}

// The page's actions from the command line: a warning ends the run with
// exit 2 and no file.
void TstCli::controlPointsAndGeozones()
{
    // The three input fields are filled first, and the click on AddCP then takes them over as a
    // point; in another order the point would lack them. The rest turns on the second geozone,
    // changes its type by a click on its label and sets the radius.
    const CliRun made =
        run({"new", "-o", "cp.cfg", "InputNumberCPEdit=5", "MaskEdit_sh=55°30.1234N",
             "CPCommentEdit=ворота", "click:AddCP", "NumberGeoZoneCheckBox2=1",
             "click:TypeGeoZoneLabel2", "RadEdit2=900"});
    QCOMPARE_EXIT(made, 0);
    const QJsonObject shown = jsonObject(run({"show", "--json", "cp.cfg"}).out);
    const QJsonArray points = shown.value("ControlPoints").toObject().value("records").toArray();
    QCOMPARE(points.size(), 32);
    // The records of the table are indexed from 0, so point number 5 is at 4. The same holds for
    // the zones: at(1) is the zone with number 2.
    QCOMPARE(points.at(4).toObject().value("number").toString(), QStringLiteral("5"));
    QCOMPARE(points.at(4).toObject().value("latitude").toString(), QStringLiteral("55°30.1234N"));
    QCOMPARE(points.at(4).toObject().value("comment").toString(), QStringLiteral("ворота"));
    QCOMPARE(shown.value("LabelKolPoint").toString(), QStringLiteral("1"));
    const QJsonArray zones = shown.value("Geozones").toArray();
    QCOMPARE(zones.size(), 5);
    const QJsonObject zone2 = zones.at(1).toObject();
    QCOMPARE(zone2.value("number").toInt(), 2);
    QCOMPARE(zone2.value("used").toBool(), true);
    QCOMPARE(zone2.value("type").toString(), QStringLiteral("окружность"));
    QCOMPARE(zone2.value("radius").toString(), QStringLiteral("900"));

    // "05" counts as the number 5, which the file already holds. The warning ends the run at that
    // click, so the edit after it is not reached and no file is written.
    const CliRun again = run(
        {"set", "cp.cfg", "-o", "twice.cfg", "InputNumberCPEdit=05", "click:AddCP", "RadEdit=10"});
    QCOMPARE_EXIT(again, 2);
    QVERIFY2(again.err.contains("Такая контрольная точка уже существует!\n"),
             qPrintable(again.err));
    QVERIFY(!QFile::exists(path("twice.cfg")));
    // The number typed for a point is an input field and is not part of the block. After opening
    // the file it is empty again, so AddCP on its own has no number to work with.
    const CliRun unnumbered = run({"click", "cp.cfg", "-o", "twice.cfg", "AddCP"});
    QCOMPARE_EXIT(unnumbered, 2);
    QVERIFY2(unnumbered.err.contains("Задайте номер контрольной точки!\n"),
             qPrintable(unnumbered.err));
    // Nothing is selected in the list after a file has been opened, and a delete without a
    // selection is refused. The step below selects the point by its text in the list before it
    // clicks.
    QCOMPARE(run({"click", "cp.cfg", "-o", "none.cfg", "DeleteCPButton"}).exitCode, 2);

    const CliRun deleted = run(
        {"set", "cp.cfg", "-o", "empty.cfg", "CPListBox=КТ №05 / ворота", "click:DeleteCPButton"});
    QCOMPARE_EXIT(deleted, 0);
    const QByteArray empty = readBytes(path("empty.cfg"));
    // With its single point deleted, the table has to be as in a block that never held one: the
    // four bytes at 1160 and the sixteen of the fifth place at 1228 are zero again. The byte at
    // 1036 belongs to the second zone, whose name starts at 1020, and must not be touched by the
    // deletion.
    QCOMPARE(empty.mid(1160, 4), QByteArray(4, '\0'));
    QCOMPARE(empty.mid(1228, 16), QByteArray(16, '\0'));
    QCOMPARE(empty.at(1020 + 16), char(1)); // the circle stays
}

// The same item stands for another code in the layout of the type 4816.
void TstCli::layoutByDeviceType()
{
    QCOMPARE(run({"new", "--device-type", "4816", "-o", "t.cfg", "UseDigInComboBox4=8"}).exitCode,
             0);
    // The code of input N is at 1805 + 2 * N, so the fourth is at 1813 and the fifth at 1815. The
    // first two bytes, 00 08, thus show the fourth input with code 8, and the next two, 00 07, the
    // fifth with 7.
    QCOMPARE(readBytes(path("t.cfg")).mid(1812, 8), QByteArray::fromHex("0008000700000000"));
    const QJsonObject shown =
        jsonObject(run({"show", "--json", "--device-type", "4816", "t.cfg"}).out);
    QCOMPARE(shown.value("UseDigInComboBox4").toInt(), 8);
    QCOMPARE(shown.value("UseDigInComboBox5").toInt(), 7);
    // The standard lists lack the counting codes: they are kept as read.
    const CliRun standard = run({"set", "t.cfg", "-o", "s.cfg", "UseDigInComboBox1=7"});
    QCOMPARE_EXIT(standard, 0);
    // Item 7 of the standard list is stored for the first input, at 1807, as 0b, while in the
    // layout of the 4816 item 7 reads back from the code 07. The 08 at 1813 and the 07 at 1815
    // pass through the standard layout unchanged.
    QCOMPARE(readBytes(path("s.cfg")).mid(1806, 10), QByteArray::fromHex("000b0000000000080007"));
    // A kept code is not an index of the list: it prints, and is taken back, as a code.
    const CliRun plain = run({"show", "s.cfg"});
    QVERIFY2(plain.out.contains("\nUseDigInComboBox4 = code 8\n"), qPrintable(plain.out));
    QCOMPARE(run({"set", "s.cfg", "-o", "s2.cfg", "UseDigInComboBox4=code 8"}).exitCode, 0);
    QCOMPARE(readBytes(path("s2.cfg")).at(1813), char(8));
    // This time the option comes with set: the analogue input 3 cannot be changed for this type,
    // and the message has to name the type as the reason.
    const CliRun refused =
        run({"set", "--device-type", "4816", "t.cfg", "-o", "x.cfg", "AnalogInCheckBox3=1"});
    QCOMPARE_EXIT(refused, 2);
    QVERIFY2(refused.err.contains("the terminal type 4816"), qPrintable(refused.err));
}

void TstCli::info_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("lines") << false;
    QTest::newRow("json") << true;
}

// Every identity text ends with its field: the type "4816" fills its four
// bytes and the identifier after it starts with a byte that is not zero.
void TstCli::info()
{
    QFETCH(bool, json);
    SimProcess sim;
    // 305419896 is 0x12345678, a number without a zero byte, so a type text read past its four
    // bytes would run on into it. The empty IMEI is the other extreme, a field without text.
    QVERIFY2(sim.start({"--identifier", "305419896", "--imei", ""}), qPrintable(sim.error()));
    QStringList arguments{"info", "-p", sim.port()};
    if (json)
        arguments << "--json";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 0);
    // Both output forms are brought into the same map, so the checks below are written once. In
    // the line form the split is at the first " = ", and a value may hold another.
    QMap<QString, QString> labels;
    if (json) {
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        for (auto it = o.begin(); it != o.end(); ++it)
            labels.insert(it.key(), it.value().toString());
    } else {
        for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            labels.insert(line.section(QStringLiteral(" = "), 0, 0),
                          line.section(QStringLiteral(" = "), 1));
    }
    // The count is needed for the last check. value() gives an empty text for an absent key too,
    // so only the number of labels shows that the empty IMEI was printed and not left out.
    QCOMPARE(labels.size(), 8);
    QCOMPARE(labels.value("labelTip"), QStringLiteral("4816"));
    QCOMPARE(labels.value("labelIdent"), QStringLiteral("305419896"));
    QCOMPARE(labels.value("labelTerm"), QStringLiteral("01.30"));
    QCOMPARE(labels.value("labelIMEI"), QString());
}

// A bare name is looked up among the ports, never opened relative to /dev or
// the working folder.
void TstCli::portByName()
{
    SimProcess sim;
    // The link lies in the tool's working folder. That makes the second part of the test
    // meaningful: without the variable a file of exactly this name is there, and the tool still
    // has to refuse it.
    const QString link = m_dir->filePath(QStringLiteral("ttyTK4816"));
    QVERIFY2(sim.start({"--link", link}), qPrintable(sim.error()));
    const QStringList env{QStringLiteral("TK4816_PORTS=") + link};
    QCOMPARE_EXIT(run({"info", "-p", "ttyTK4816"}, env), 0);
    // Run without the environment, so the simulator's link is not among the ports. Neither name
    // may be completed to a path, be it in the working folder or under /dev.
    for (const char *name : {"tty1", "ttyTK4816"}) {
        const CliRun r = run({"info", "-p", name});
        QCOMPARE_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("no serial port of that name")), qPrintable(r.err));
    }
}

void TstCli::outputTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("standard output") << "-";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a symbolic link to a file") << "link";
    QTest::newRow("a folder") << "folder";
}

// -o that is not a plain file is written through, never replaced by one.
void TstCli::outputTargets()
{
    QFETCH(QString, target);
    QProcess reader;
    // The reader is started before the tool, since opening a FIFO for writing waits until somebody
    // opens it for reading. Without it the tool would hang and not fail.
    if (target == QLatin1String("fifo")) {
        QCOMPARE(QProcess::execute("mkfifo", {path("fifo")}), 0);
        reader.setWorkingDirectory(m_dir->path());
        reader.start("sh", {"-c", "cat fifo > copy.cfg"});
        QVERIFY(reader.waitForStarted());
    } else if (target == QLatin1String("link")) {
        QVERIFY(writeBytes(path("real.cfg"), "earlier"));
        QVERIFY(QFile::link(path("real.cfg"), path("link")));
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    }
    const CliRun r = run({"new", "-o", target});
    if (target == QLatin1String("folder")) {
        QCOMPARE_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("cannot write folder")), qPrintable(r.err));
        return;
    }
    QCOMPARE_EXIT(r, 0);
    // Right as it stands for "-"; the two branches below put the content of the file behind the
    // FIFO or the link in its place.
    QByteArray written = r.rawOut;
    if (target == QLatin1String("fifo")) {
        // cat ends when the tool closes the FIFO, and not before that is the copy complete. The
        // state is asked first because waitForFinished() returns false for a process that has
        // already ended.
        QVERIFY(reader.state() == QProcess::NotRunning || reader.waitForFinished(10000));
        written = readBytes(path("copy.cfg"));
        QVERIFY(!QFileInfo(path("fifo")).isFile());
    } else if (target == QLatin1String("link")) {
        // Both halves are needed: the link is still a link, and the new content has arrived in the
        // file it points to, replacing "earlier".
        QVERIFY(QFileInfo(path("link")).isSymLink());
        written = readBytes(path("real.cfg"));
    }
    // 2016 bytes are one block. The size is checked separately, so that two empty results cannot
    // pass for equal.
    QCOMPARE(written.size(), 2016);
    QCOMPARE(written, readBytes(startupFile()));
}

// The identifier at the simulated reader, ready for a step of 'set'.
void TstCli::identifierRead()
{
    // The port does not exist, which would give exit 1. Exit 2 shows that the number 8 is refused
    // before the port is tried.
    QCOMPARE(run({"read-id", "-p", "/nonexistent", "8"}).exitCode, 2);
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    const CliRun read = run({"read-id", "-p", sim.port(), "5"});
    QCOMPARE_EXIT(read, 0);
    const QString id = read.out.trimmed();
    QVERIFY2(QRegularExpression("^[0-9A-F]{16}$").match(id).hasMatch(), qPrintable(read.out));
    // The group of the 1-Wire devices and then that of the first sensor are ticked before its
    // field is filled, since a field inside a cleared group refuses input.
    QCOMPARE(run({"new", "-o", "id.cfg", "WireGroupBox=1", "UseWireSensorGroupBox1=1",
                  "IDSensorEdit1=" + id})
                 .exitCode,
             0);
    // The tool prints the identifier with the highest byte first, and the block holds it the other
    // way round: 0102030405060708 would be stored as 08 07 06 05 04 03 02 01. The printed text can
    // go straight into an edit, as the step before shows.
    QByteArray stored = QByteArray::fromHex(id.toLatin1()); // least significant byte first
    std::reverse(stored.begin(), stored.end());
    QCOMPARE(readBytes(path("id.cfg")).mid(1926, 8), stored);
}

void TstCli::resetUsesTheConfiguratorsFactoryPin()
{
    // The settings file is written under the test's folder, where the tool started by run() looks
    // for it, so settings of the user who runs the test play no part. sync() puts the values on
    // disk before the tool starts.
    QSettings settings(path("config/TK-4816/tk4816-configurator.conf"), QSettings::IniFormat);
    settings.setValue("Config/FactorySimPin", "4321");
    settings.setValue("Config/FactorySmsPassword", "8765");
    settings.sync();

    QCOMPARE(run({"new", "-o", "startup.cfg"}).exitCode, 0);
    QCOMPARE(run({"new", "--reset", "-o", "reset.cfg"}).exitCode, 0);
    // The complete difference is fixed here, and not just the two values from the settings. It
    // shows that the form at start-up and the form after a reset are two different states, and a
    // change to either set of defaults has to be entered in this list.
    const CliRun diff = run({"diff", "startup.cfg", "reset.cfg"});
    QCOMPARE_EXIT(diff, 1);
    QCOMPARE(diff.out,
             QStringLiteral(
                 "PINCodeMaskEdit\t0000\t4321\tОбщие / Разное / SIM / PIN\n"
                 "TimeRecordInfoBeforeDTPEdit\t20000\t2000\tЭРА ГЛОНАСС / Профиль ускор. / Профиль "
                 "ускорения / Время записи информации о профиле ускорения для предыстории ДТП\n"
                 "NumberAttemptsResendPacketsEdit\t3\t5\tGSM / Параметры GPRS / Количество попыток "
                 "повторной отправки неподтверждённого пакета\n"
                 "ParolSMSMaskEdit\t0000\t8765\tGSM / Параметры связи / SMS / Пароль\n"
                 "TimeRegistrationAfteEndCallEdit\t1\t0\tЭРА ГЛОНАСС / Настройки вызова / "
                 "Длительность регистрации в сети после завершения звонка со стороны PSAP\n"
                 "AveragingIntervalEdit1\t0,5\t5\tПериферия / Аналоговые входы / AIN1 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit2\t0,5\t5\tПериферия / Аналоговые входы / AIN2 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit3\t0,5\t5\tПериферия / Аналоговые входы / AIN3 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit4\t0,5\t5\tПериферия / Аналоговые входы / AIN4 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit5\t0,5\t5\tПериферия / Аналоговые входы / AIN5 / Интервал "
                 "усреднения, с\n"
                 "iButtonCommentEdit1\t-\t\tПериферия / 1-Wire / iButton / Ключ 1 / Комментарий\n"
                 "iButtonCommentEdit2\t-\t\tПериферия / 1-Wire / iButton / Ключ 2 / Комментарий\n"
                 "iButtonCommentEdit3\t-\t\tПериферия / 1-Wire / iButton / Ключ 3 / Комментарий\n"
                 "iButtonCommentEdit4\t-\t\tПериферия / 1-Wire / iButton / Ключ 4 / Комментарий\n"
                 "SendWarningSMSCheckBox\tfalse\ttrue\tОбщие / Режимы / Режим охраны / Отправить "
                 "SMS сообщение\n"));
}

void TstCli::errorLog_data()
{
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("file");
    QTest::newRow("in the working folder") << QStringList{} << "LogError.txt";
    QTest::newRow("named") << QStringList{"-o", "journal.txt"} << "journal.txt";
}

void TstCli::errorLog()
{
    QFETCH(QStringList, output);
    QFETCH(QString, file);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const CliRun r = run(QStringList{"errlog", "-p", sim.port()} + output);
    QCOMPARE_EXIT(r, 0);
    // The whole of stderr: connect, read, disconnect. The file name is not told there, though the
    // log lands in the working folder as LogError.txt when no -o is given.
    QCOMPARE(r.err, QStringLiteral(
                        "устройство подключено\nсчитан \"лог ошибок\"\nустройство отключено\n"));
    // The terminal's own bytes: Windows-1251 text, one event per line.
    const QString log = FromCp1251(readBytes(path(file)));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} ")).match(log).hasMatch(),
             qPrintable(log.left(80)));
    QVERIFY(log.contains(QStringLiteral("Журнал событий начат")));
    QVERIFY(log.count(QLatin1Char('\n')) > 10);
}

void TstCli::profiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("acceleration") << "accel"
                                  << " prof_acceler"
                                  << ".acc"
                                  << "считан проф.ускор. №1\n";
    QTest::newRow("trajectory") << "track"
                                << " prof_track"
                                << ".ppr"
                                << "считан профиль траектории №1\n";
}

// One folder per download, one file per profile, and its path on stdout.
void TstCli::profiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, suffix);
    QFETCH(QString, extension);
    QFETCH(QString, logLine);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const CliRun r = run({"profile", "-p", sim.port(), kind});
    QCOMPARE_EXIT(r, 0);
    QVERIFY2(r.err.contains(logLine), qPrintable(r.err));

    // The count of one also depends on where the simulator keeps its state: started without
    // --state, it puts no folder of its own here.
    const QStringList folders = QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY(folders.first().endsWith(suffix));
    // Stdout holds nothing but the full path of the new folder, so a script can use the line as it
    // is. The progress messages go to stderr.
    QCOMPARE(r.out, path(folders.first()) + QLatin1Char('\n'));
    const QFileInfoList files = QDir(path(folders.first())).entryInfoList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &f : files) {
        QVERIFY2(f.fileName().endsWith(extension), qPrintable(f.fileName()));
        QVERIFY(f.size() > 0);
    }
}

void TstCli::profileCutShort_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<bool>("allowPartial");
    QTest::addColumn<int>("exitCode");
    // Two chunks a profile: the silence comes after the first one ended.
    QTest::newRow("after a whole profile") << 2 << false << 0;
    // Three chunks are one whole profile and half of the second, so two files exist but one is
    // unfinished. The exit code depends on --allow-partial; the files are the same in both rows.
    QTest::newRow("within the second profile") << 3 << false << 1;
    QTest::newRow("within the second, kept") << 3 << true << 0;
}

// The terminal falls silent in the middle of the answer: a profile left
// without its last chunk is no success unless asked for.
void TstCli::profileCutShort()
{
    QFETCH(int, stopAfter);
    QFETCH(bool, allowPartial);
    QFETCH(int, exitCode);
    SimProcess sim;
    QVERIFY2(sim.start({"--stop-after-chunks", QString::number(stopAfter)}),
             qPrintable(sim.error()));
    QStringList arguments{"profile", "-p", sim.port(), "accel"};
    if (allowPartial)
        arguments << "--allow-partial";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, exitCode);
    // The warning does not depend on the option: --allow-partial changes the exit code and lets
    // the folder's path be printed, but the doubt about the last profile is still told.
    QCOMPARE(r.err.contains(QStringLiteral("may be incomplete")), stopAfter == 3);
    QCOMPARE(r.out.isEmpty(), exitCode != 0);
    const QStringList folders = QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    // The files stay on disk even when the run ends with exit 1 and prints no path. After two
    // chunks there is one file, after three there are two.
    QCOMPARE(QDir(path(folders.first())).entryList(QDir::Files).size(), stopAfter == 3 ? 2 : 1);
}

void TstCli::updateCheck_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("a newer program") << true;
    QTest::newRow("no server") << false;
}

// The command reaches the update service's check and prints its answer.
void TstCli::updateCheck()
{
    QFETCH(bool, reachable);
    HttpTestServer server;
    server.serve("/", 200);
    server.serve("/downloads/TK-4816/confver.txt", 200, "2.3.0");
    QString address = server.url().toString();
    if (!reachable) {
        // Listening for a moment makes the system pick a free port; at the end of the block the
        // server is gone and a connection to that port is refused. A fixed number could belong to
        // some other program.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    const CliRun r = run({"update-check", "--server", address, "--program-version", "2.2.5"});
    if (reachable) {
        QCOMPARE_EXIT(r, 0);
        // The link itself is the update service's to make.
        const QString line = QStringLiteral("program\t2.3.0\t%1/downloads/TK-4816/").arg(address);
        // The beginning of the line is compared and the newlines are counted, so the rest of the
        // link is left open while a second line would still fail. The offer appears because 2.3.0
        // is newer than the 2.2.5 given to the command.
        QVERIFY2(r.out.startsWith(line) && r.out.count(QLatin1Char('\n')) == 1, qPrintable(r.out));
        QCOMPARE(r.err, QString());
    } else {
        QCOMPARE_EXIT(r, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, QStringLiteral("Ошибка обновления!\n"));
    }
}

void TstCli::telemetry_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("json") << true;
}

// Two records of the car on its round, one line each, and the modules once.
void TstCli::telemetry()
{
    QFETCH(bool, json);
    SimProcess sim;
    QVERIFY2(sim.start({"--imei", "861234050099999"}), qPrintable(sim.error()));
    QStringList arguments{"telemetry", "-p", sim.port(), "--count", "2"};
    if (json)
        arguments << "--json";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 0);
    QVERIFY2(r.out.endsWith(QLatin1Char('\n')), qPrintable(r.out));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);

    const QRegularExpression text(
        QStringLiteral("^time=(\\S+) supply=([0-9.]+) V .* latitude=([0-9.]+) ° "));
    QStringList times;
    // Text and JSON are read into the same three variables, and the limits after that apply to
    // both. The zeros they start with lie outside the limits, so a JSON record without the value
    // fails.
    for (const QString &line : lines) {
        QString time;
        double supply = 0;
        double latitude = 0;
        if (json) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && doc.isObject(), qPrintable(line));
            const QJsonObject o = doc.object();
            time = o.value("time").toString();
            supply = o.value("supply_V").toDouble();
            latitude = o.value("latitude_deg").toDouble();
        } else {
            const QRegularExpressionMatch m = text.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            time = m.captured(1);
            supply = m.captured(2).toDouble();
            latitude = m.captured(3).toDouble();
        }
        QVERIFY2(supply > 9 && supply < 32, qPrintable(line));
        // Moscow's inner ring road.
        QVERIFY2(latitude > 55.7 && latitude < 55.8, qPrintable(line));
        times << time;
    }
    // The times are compared as text. That works as long as they are printed at a fixed width with
    // the largest unit first, and it shows that the second record is newer and not the first one
    // again.
    QVERIFY2(times.at(0) < times.at(1), qPrintable(times.join(' ')));
    // Counted once although two records were asked for: the notes on the modules belong to the
    // connection and are not repeated with the records.
    QCOMPARE(r.err.count("note: GNSS module CSM5"), 1);
    QVERIFY2(r.err.contains("IMEI 861234050099999"), qPrintable(r.err));
    QVERIFY2(r.err.endsWith("устройство отключено\n"), qPrintable(r.err));
}

void TstCli::telemetryEnds_data()
{
    QTest::addColumn<int>("signal"); // 0: the simulator goes away instead
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errTail");
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130
                            << "tk4816-cli: interrupted (telemetry)\nустройство отключено\n";
    QTest::newRow("SIGTERM") << int(SIGTERM) << 130
                             << "tk4816-cli: interrupted (telemetry)\nустройство отключено\n";
    // The order of the two lines is the reverse of that after a signal. Here the link has already
    // ended when the tool gives its reason; after Ctrl-C the tool states the reason and then
    // closes the link itself.
    QTest::newRow("the terminal goes away")
        << 0 << 1
        << "устройство отключено\ntk4816-cli: the terminal stopped answering (telemetry)\n";
}

// Without --count the records flow until a signal or the link's end; either
// way the link is dropped as usual and stdout holds whole lines only.
void TstCli::telemetryEnds()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    QFETCH(QString, errTail);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    QProcess cli;
    prepare(cli);
    cli.setArguments({"telemetry", "-p", sim.port()});
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    // Waits for a whole line without taking it out of the buffer, so that the output read at the
    // end still starts with the first record. The signal thus arrives while records are flowing.
    QTRY_VERIFY_WITH_TIMEOUT(cli.canReadLine(), 15000);
    if (signal)
        QCOMPARE(::kill(pid_t(cli.processId()), signal), 0);
    else
        QCOMPARE(sim.stop(), 0);
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), exitCode);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(err.endsWith(errTail), qPrintable(err));
    // The closing newline is the point: a signal in the middle of printing must not leave half a
    // record.
    const QByteArray out = cli.readAllStandardOutput();
    QVERIFY(out.startsWith("time=") && out.endsWith('\n'));
}

// A terminal that answers every poll, but only with records too short to
// show: told once, and the command ends as with no records at all.
void TstCli::shortTelemetryRecords()
{
    // A telemetry poll gets two answers here, a record of 20 zero bytes and then the result 0,
    // because its request also matches the second condition. Other requests of class 0x01 get the
    // result alone. The 0x84 in the reply is the 132 that the message names.
    FakeTerminal terminal([](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(QByteArray::fromHex("0184")))
            t.reply(QByteArray::fromHex("84") + QByteArray(20, '\0'));
        if (request.startsWith(char(0x01)))
            t.result(0x01, 0);
    });
    QVERIFY(terminal.isValid());
    const CliRun r = run({"telemetry", "-p", terminal.path()});
    QCOMPARE_EXIT(r, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("устройство подключено\n"
                                   "телеметрия: ответ 132 короче записи (20 байт), не показан\n"
                                   "устройство отключено\n"
                                   "tk4816-cli: no telemetry record for 5 s\n"));
}

void TstCli::deviceCommands_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errPart");
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<int>("infoAfter"); // exit code of 'info' afterwards; -1: not run

    QTest::newRow("restart GNSS") << QStringList{} << QStringList{"restart-gnss"} << 0 << "done\n"
                                  << "перезапуск приемника GNSS: выполнено\n"
                                  << false << -1;
    QTest::newRow("format") << QStringList{"--format-seconds", "1"}
                            << QStringList{"format", "--yes"} << 0 << "done\n"
                            << "команда: форматирование flash\nFlash отформатирована успешно\n"
                            << true << -1;
    // The simulator takes the request and answers with code 4. The code goes to stdout as the
    // command's outcome, the sentence for the user to stderr.
    QTest::newRow("format refused")
        << QStringList{"--refuse-format"} << QStringList{"format", "--yes"} << 1
        << "refused by the terminal (code 4)\n"
        << "Ошибка форматирования\n"
        << false << -1;
    // Were it sent, the format would be over at once.
    QTest::newRow("format with nobody to ask")
        << QStringList{"--format-seconds", "0"} << QStringList{"format"} << 2 << ""
        << "give --yes" << false << -1;
    // info fails afterwards with exit 1, which shows that the terminal really went off and did not
    // merely acknowledge the command.
    QTest::newRow("switch off") << QStringList{} << QStringList{"switch-off", "--yes"} << 0
                                << "done\n"
                                << "выключение устройства: выполнено\n"
                                << false << 1;
    // The counterpart of the row before: without --yes, and with nobody to ask, the command ends
    // with exit 2 and the terminal still answers info.
    QTest::newRow("switch off with nobody to ask")
        << QStringList{} << QStringList{"switch-off"} << 2 << ""
        << "give --yes" << false << 0;
}

// The simulator carries the command out, or refuses it; a command nobody
// confirmed never reaches it.
void TstCli::deviceCommands()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errPart);
    QFETCH(bool, formatted);
    QFETCH(int, infoAfter);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    // storage.json serves as the witness of a format, since formatting changes the record of what
    // is stored. The content is read before the command and compared afterwards, and in the other
    // rows it has to be the same to the byte.
    const QString storage = sim.statePath() + QStringLiteral("/storage.json");
    const QByteArray before = readBytes(storage);
    // A path that is wrong would read as empty both before and after, and the rows without a
    // format would then pass for nothing.
    QVERIFY(!before.isEmpty());

    const CliRun r = run(QStringList{"command", "-p", sim.port()} + arguments);
    QCOMPARE_EXIT(r, exitCode);
    QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    QCOMPARE(readBytes(storage) != before, formatted);
    if (infoAfter >= 0)
        QCOMPARE(run({"info", "-p", sim.port()}).exitCode, infoAfter);
}

void TstCli::deviceCommandAnswers_data()
{
    QTest::addColumn<int>("resultCode"); // -1: no answer
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // The outcome goes to stdout also when it is a failure; stderr shows the command going out and
    // the link being closed, with no line for an answer between them.
    QTest::newRow("never answered")
        << -1 << QStringList{"restart-gnss"} << QByteArray::fromHex("040002")
        << "no answer within 5 s\n"
        << "устройство подключено\nкоманда: перезапуск приемника GNSS\nустройство отключено\n";
    QTest::newRow("refused") << 3 << QStringList{"switch-off", "--yes"}
                             << QByteArray::fromHex("040004")
                             << "refused by the terminal (code 3)\n"
                             << "устройство подключено\nкоманда: выключение устройства\n"
                                "выключение устройства: отказ терминала (код 3)\n"
                                "устройство отключено\n";
}

// Answers the simulator never gives: the tool gives up on its own, or reports
// the terminal's code; either way exit 1, and the command went out once.
void TstCli::deviceCommandAnswers()
{
    QFETCH(int, resultCode);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sent);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A code of -1 leaves the request without a reply. The identity is answered in both rows, so
    // the tool gets as far as sending the command.
    FakeTerminal terminal([resultCode](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(char(0x04)) && resultCode >= 0)
            t.result(0x04, resultCode);
    });
    QVERIFY(terminal.isValid());
    const CliRun r = run(QStringList{"command", "-p", terminal.path()} + arguments);
    QCOMPARE_EXIT(r, 1);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
    // Exactly one: a command that went unanswered must not be sent again, since the terminal may
    // have carried it out without its answer getting through.
    QCOMPARE(terminal.requests().count(sent), 1);
}

// A yes is accepted in Russian or English and in capitals, but as a whole word: "yesterday" begins
// with yes and still counts as no. An empty line takes the default, which the capital N in the
// question marks.
void TstCli::questionOnATerminal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::newRow("да") << QByteArray("да\n") << 0 << "done\n";
    QTest::newRow("YES") << QByteArray("YES\n") << 0 << "done\n";
    QTest::newRow("n") << QByteArray("n\n") << 2 << "";
    QTest::newRow("just Enter") << QByteArray("\n") << 2 << "";
    QTest::newRow("yesterday") << QByteArray("yesterday\n") << 2 << "";
}

// With a terminal on stdin the tool asks, and only a yes sends the format.
void TstCli::questionOnATerminal()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    FakeTerminal terminal([](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(char(0x04)))
            t.result(0x04, 0);
    });
    QVERIFY(terminal.isValid());
    // A second pty plays the keyboard. The tool asks its question only when stdin is a terminal;
    // with another stdin it would end with the demand for --yes.
    PtyPair keyboard;
    QVERIFY(keyboard.isValid());

    QProcess cli;
    prepare(cli);
    cli.setArguments({"command", "-p", terminal.path(), "format"});
    cli.setStandardInputFile(keyboard.path());
    // The spy is used for its wait(), which keeps the event loop turning. The fake terminal lives
    // in this process and answers from that loop, so waitForFinished(), which blocks it, would
    // leave the tool without a reply.
    QSignalSpy finished(&cli, &QProcess::finished);
    cli.start();
    QByteArray err;
    // The answer is typed after the question has appeared in full, and err keeps the pieces read
    // so far. The check after it makes sure that nothing follows the prompt.
    QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("[y/N] "), 10000);
    QVERIFY(err.endsWith("Форматировать flash память? [y/N] "));
    QVERIFY(keyboard.write(answer));
    QVERIFY(finished.wait(10000));
    QCOMPARE(cli.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), out);
    // 040001 is the request to format. It has to be seen once after a yes and not at all after
    // another answer, which the exit code alone would not prove.
    QCOMPARE(terminal.requests().count(QByteArray::fromHex("040001")), exitCode == 0 ? 1 : 0);
    if (exitCode != 0) {
        err += cli.readAllStandardError();
        QVERIFY2(err.contains("tk4816-cli: not confirmed; nothing sent\n"), err.constData());
    }
}

// Five and a half hours from the tenth hour of the records on: 23 chunks.
constexpr std::uint32_t RangeStart = 10 * 3600 + 15;
// 19800 seconds, which at one record per 30 seconds is the 660 records that blackBox() counts.
constexpr std::uint32_t RangeLength = 5 * 3600 + 1800;

void TstCli::blackBox_data()
{
    QTest::addColumn<QString>("form"); // " " or "T": a range with that separator
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("earlier"); // what the target held before; null: no file

    QTest::newRow("all, no range given") << ""
                                         << "track.bx" << QByteArray();
    QTest::newRow("--all onto stdout") << "--all"
                                       << "-" << QByteArray();
    QTest::newRow("a range") << " "
                             << "track.bx" << QByteArray();
    QTest::newRow("a range with T, appended") << "T"
                                              << "track.bx" << QByteArray("older records");
}

// What the tool saves is what the simulator holds, byte for byte, after what
// the file held before.
void TstCli::blackBox()
{
    QFETCH(QString, form);
    QFETCH(QString, target);
    QFETCH(QByteArray, earlier);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const StoredData stored = storedData(sim.statePath());
    QVERIFY(stored.dataSince > 0);
    // The column has three meanings: empty for no option, "--all" for the option itself, and a
    // single separator for a range whose two times are written with it.
    const bool ranged = form == QLatin1String(" ") || form == QLatin1String("T");
    const std::uint32_t from = stored.dataSince + RangeStart;
    QStringList arguments{"blackbox", "-p", sim.port(), "-o", target};
    if (ranged)
        arguments << "--from" << utc(from, form) << "--to" << utc(from + RangeLength, form);
    else if (!form.isEmpty())
        arguments << form;
    if (!earlier.isNull())
        QVERIFY(writeBytes(path(target), earlier));

    // The clock is read on both sides of the run, because the request goes out at some moment in
    // between. What depends on the time of the request is then allowed to fit either reading.
    const std::uint32_t before = deviceNow();
    const CliRun r = run(arguments);
    const std::uint32_t after = deviceNow();
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains("считан \"черный ящик\"\nустройство отключено\ntk4816-cli: "),
             qPrintable(r.err));
    QByteArray bx = r.rawOut;
    if (target != QLatin1String("-")) {
        QCOMPARE(r.rawOut, QByteArray());
        QCOMPARE(files(), QStringList{target});
        bx = readBytes(path(target));
        // The former content has to be in front, untouched, and is then cut off, so that the
        // records alone are compared below. For a new file `earlier` is empty, and both steps have
        // no effect.
        QVERIFY(bx.startsWith(earlier));
        bx.remove(0, earlier.size());
    } else {
        QCOMPARE(files(), QStringList());
    }

    if (ranged) {
        const QByteArray expected = joined(blackBoxChunks(stored, from, from + RangeLength));
        // Checks the expectation and not the tool: if the simulator's code gave no records for
        // this range, an equally empty download would pass.
        QCOMPARE(expected.size(), 660 * BlackBoxRecordSize);
        QCOMPARE(bx, expected);
        return;
    }
    // Five days of records, up to the moment of the request.
    QVERIFY2(bx.size() > 450000 && bx.size() % BlackBoxRecordSize == 0,
             qPrintable(QString::number(bx.size())));
    // A record begins with its time. Reading the first and the last one gives the span from which
    // recordsBetween() rebuilds the complete data.
    const std::uint32_t first = u32(bx, 0);
    const std::uint32_t last = u32(bx, bx.size() - BlackBoxRecordSize);
    // Rounds the oldest time still kept up to the next multiple of 30, where records lie: 61
    // becomes (61 + 29) / 30 * 30 = 90, and 60 stays 60.
    const auto oldest = [&stored](std::uint32_t now) {
        return (stored.oldestKept(now) + BlackBoxRecordSeconds - 1) / BlackBoxRecordSeconds *
               BlackBoxRecordSeconds;
    };
    QVERIFY(first == oldest(before) || first == oldest(after));
    // The newest record is less than one step older than the start of the run and not later than
    // its end, so nothing was cut off at the near end.
    QVERIFY(last + BlackBoxRecordSeconds > before && last <= after);
    QVERIFY(bx == recordsBetween(first, last));
    // Not a terminal: a line per 64 KB.
    QCOMPARE(r.err.count(QRegularExpression(QStringLiteral("^\\d+ bytes \\(\\d+ %\\)$"),
                                            QRegularExpression::MultilineOption)),
             bx.size() / 65536);
}

void TstCli::blackBoxFailures_data()
{
    QTest::addColumn<QStringList>("simOptions"); // LAST: the number of the range's last chunk
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("earlier"); // null: no file
    QTest::addColumn<int>("chunksOut");      // chunks that reach stdout
    QTest::addColumn<QString>("errTail");

    const QString silence = "устройство отключено\n"
                            "tk4816-cli: the terminal stopped answering (black-box download)\n";
    // With a file as the target nothing goes to stdout, hence 0 chunks there, and the earlier
    // content has to be found again unchanged.
    QTest::newRow("stopped mid-download") << QStringList{"--stop-after-chunks", "10"} << "track.bx"
                                          << QByteArray("older records") << 0 << silence;
    QTest::newRow("the last chunk lost")
        << QStringList{"--bad-chunk", "LAST"} << "track.bx" << QByteArray() << 0
        << "устройство отключено\n"
           "tk4816-cli: the terminal ended its answer before the last chunk\n";
    // What has gone to stdout cannot be taken back. The ten chunks that came are there in full,
    // and an extra line on stderr warns that they are not everything.
    QTest::newRow("onto stdout, stopped")
        << QStringList{"--stop-after-chunks", "10"} << "-" << QByteArray() << 10
        << silence + "tk4816-cli: what went to standard output is incomplete\n";
}

// A download that breaks off leaves the target as it was and no .part.
void TstCli::blackBoxFailures()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QString, target);
    QFETCH(QByteArray, earlier);
    QFETCH(int, chunksOut);
    QFETCH(QString, errTail);
    QTemporaryDir state;
    // A first value to have the variable outside the block; the times of the real state replace it
    // as soon as the probe has made one.
    StoredData stored = StoredData::freshAt(deviceNow());
    {
        // The state is made first, to count the range's chunks.
        SimProcess probe;
        // The probe ends with its block, before the second simulator starts on the same state
        // folder. Both then hold the same records, so the chunks counted from the first fit the
        // second.
        QVERIFY2(probe.start({"--state", state.path()}), qPrintable(probe.error()));
        stored = storedData(state.path());
    }
    const std::uint32_t from = stored.dataSince + RangeStart;
    const QList<QByteArray> chunks = blackBoxChunks(stored, from, from + RangeLength);
    // The rows are built before the number is known, so they carry the word LAST. For this range
    // it becomes 23, and the simulator spoils exactly the closing chunk.
    simOptions.replaceInStrings(QStringLiteral("LAST"), QString::number(chunks.size()));
    SimProcess sim;
    QVERIFY2(sim.start(QStringList{"--state", state.path()} + simOptions), qPrintable(sim.error()));
    if (!earlier.isNull())
        QVERIFY(writeBytes(path(target), earlier));

    const CliRun r = run({"blackbox", "-p", sim.port(), "-o", target, "--from", utc(from, " "),
                          "--to", utc(from + RangeLength, " ")});
    QCOMPARE_EXIT(r, 1);
    QVERIFY2(r.err.endsWith(errTail), qPrintable(r.err));
    QCOMPARE(files(), earlier.isNull() ? QStringList() : QStringList{target});
    if (!earlier.isNull())
        QCOMPARE(readBytes(path(target)), earlier);
    // mid(0, 0) gives an empty list, so the rows with a file as the target expect empty output;
    // the row on stdout expects the first ten chunks and not a byte more.
    QCOMPARE(r.rawOut, joined(chunks.mid(0, chunksOut)));
}

void TstCli::unwritableTargets_data()
{
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    QTest::addColumn<QString>("err");

    QTest::newRow("black box into a folder that is missing")
        << QStringList{"blackbox", "-o", "missing/track.bx"}
        << "Невозможно сохранить файл!\ntk4816-cli: cannot write missing/track.bx: ";
    QTest::newRow("black box onto a folder")
        << QStringList{"blackbox", "-o", "shots"}
        << "Невозможно сохранить файл!\ntk4816-cli: cannot write shots: ";
    QTest::newRow("images into a file")
        << QStringList{"images", "-o", "taken"}
        << "Невозможно сохранить файл!\ntk4816-cli: cannot write into the folder taken\n";
}

// A target that cannot be written is told before anything is sent.
void TstCli::unwritableTargets()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("shots")));
    QVERIFY(writeBytes(path("taken"), "a file"));
    // Answers nothing beyond the identity. Since requests() leaves identity requests out, the
    // empty list further down means that no download was asked for.
    FakeTerminal terminal([](FakeTerminal &, const QByteArray &) {});
    QVERIFY(terminal.isValid());
    const CliRun r = run(QStringList{arguments.at(0), "-p", terminal.path()} + arguments.mid(1));
    QCOMPARE_EXIT(r, 1);
    // The message has to come at the very start of stderr. A line about the connection before it
    // would show that the port was opened first.
    QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(terminal.requests(), QList<QByteArray>());
    QCOMPARE(files(), QStringList{"taken"});
    // The existing folder was given as a file's name in one row; nothing may have been put inside
    // it instead.
    QCOMPARE(files("shots"), QStringList());
}

void TstCli::images_data()
{
    QTest::addColumn<int>("fromHour"); // of the records; -1: all images
    QTest::addColumn<int>("hours");
    QTest::newRow("all") << -1 << 0;
    QTest::newRow("two days") << 0 << 48;
    // -1 is taken as the sign for all images, so the range before the records starts at -2: from
    // two hours to one hour before the first record, where no picture can lie.
    QTest::newRow("before the records") << -2 << 1;
}

// Every picture of the range, numbered in order, each a whole JPEG; their
// paths on stdout.
void TstCli::images()
{
    QFETCH(int, fromHour);
    QFETCH(int, hours);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const StoredData stored = storedData(sim.statePath());
    QStringList arguments{"images", "-p", sim.port(), "-o", "shots/new"};
    // A negative number of hours turns into a large unsigned one, and the sum wraps round to the
    // right result: two hours back is dataSince - 7200.
    const std::uint32_t from = stored.dataSince + fromHour * 3600;
    const std::uint32_t to = from + hours * 3600;
    if (fromHour != -1)
        arguments << "--from" << utc(from, "T") << "--to" << utc(to, "T");
    const CliRun r = run(arguments);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    int count = 0;
    // Counts with both ends included. The number and the times come from the simulator's own code,
    // so the test follows when the pictures are spaced differently.
    for (std::uint32_t t : PictureTimes(stored, deviceNow()))
        count += fromHour == -1 || (t >= from && t <= to);
    QStringList expected;
    QString listed;
    for (int n = 1; n <= count; ++n) {
        expected << QStringLiteral("%1.jpeg").arg(n);
        listed += QStringLiteral("shots/new/%1.jpeg\n").arg(n);
    }
    // Sorted as text to match files(), while `listed` keeps the order of the numbers, which is the
    // order on stdout. From ten images on the two differ.
    expected.sort();
    QCOMPARE(files("shots/new"), expected);
    QCOMPARE(r.out, listed);
    for (const QString &name : std::as_const(expected)) {
        // A JPEG starts with FF D8 and ends with FF D9, so looking at both ends shows that the
        // first and the last piece of the picture have arrived.
        const QByteArray jpeg = readBytes(path("shots/new/" + name));
        QVERIFY2(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"), qPrintable(name));
    }
    // A range without pictures is a valid answer and no error: exit 0, an empty stdout and a note
    // on stderr.
    if (count == 0) {
        QVERIFY2(r.err.endsWith("tk4816-cli: the terminal holds no images in the range\n"),
                 qPrintable(r.err));
    } else {
        // Fixes the number for the two-day range. Without it a simulator that offered no pictures
        // at all would let that row pass; imageFailures() relies on the same four.
        QVERIFY(fromHour != 0 || count == 4);
        QVERIFY2(r.err.contains(
                     QStringLiteral("устройство отключено\ntk4816-cli: %1 images, ").arg(count)),
                 qPrintable(r.err));
    }
}

void TstCli::imageFailures_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("lost"); // images that must not be there
    QTest::addColumn<QString>("errPart");

    // The second chunk belongs to the first picture, so that one is dropped and the other three
    // stay. The numbers are not moved up: the first file kept is 2.jpeg.
    QTest::newRow("a chunk with a bad check")
        << QStringList{"--bad-chunk", "2"} << QStringList{"1.jpeg"}
        << "tk4816-cli: 3 of 4 images came whole\n";
    QTest::newRow("a chunk with no image count")
        << QStringList{"--zero-count-chunk", "2"} << QStringList{"1.jpeg"}
        << "изображения: блок с неверными номерами пропущен\n";
    // Ten chunks are enough for the first picture but not for the second, so 1.jpeg alone remains
    // of the four.
    QTest::newRow("stopped mid-download")
        << QStringList{"--stop-after-chunks", "10"} << QStringList{"2.jpeg", "3.jpeg", "4.jpeg"}
        << "tk4816-cli: the terminal stopped answering (image download)\n";
}

// Only whole images are kept; stdout lists exactly those, and exit 1 says
// that some are missing.
void TstCli::imageFailures()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, lost);
    QFETCH(QString, errPart);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    const StoredData stored = storedData(sim.statePath());
    const CliRun r =
        run({"images", "-p", sim.port(), "-o", "shots", "--from", utc(stored.dataSince, " "),
             "--to", utc(stored.dataSince + 48 * 3600, " ")});
    QCOMPARE_EXIT(r, 1);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    const QStringList kept = files("shots");
    QVERIFY2(!kept.isEmpty(), qPrintable(r.err));
    // The number in the closing line is taken from the files that are really there, so the
    // message, the folder and stdout all have to agree.
    QVERIFY2(
        r.err.endsWith(QStringLiteral("tk4816-cli: %1 of 4 images came whole\n").arg(kept.size())),
        qPrintable(r.err));
    QString listed;
    for (const QString &name : kept) {
        QVERIFY2(!lost.contains(name) && name.endsWith(".jpeg"), qPrintable(name));
        listed += QStringLiteral("shots/") + name + QLatin1Char('\n');
        const QByteArray jpeg = readBytes(path("shots/" + name));
        QVERIFY2(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"), qPrintable(name));
    }
    QCOMPARE(r.out, listed);
}

void TstCli::interrupted_data()
{
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    QTest::addColumn<QString>("stopAfter");     // so that the download surely runs on
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("onStdout"); // what shows the download is under way
    // The simulator stops sending after the given number of chunks, while the tool goes on
    // waiting. The download can therefore not finish before the signal arrives, however fast the
    // machine is.
    QTest::newRow("black box") << QStringList{"blackbox", "-o", "track.bx"} << "100"
                               << "black-box download" << false;
    QTest::newRow("images") << QStringList{"images", "-o", "shots"} << "20"
                            << "image download" << true;
}

// Ctrl-C in the middle of a download: the .part goes, the target stays as it
// was, whole images stay.
void TstCli::interrupted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stopAfter);
    QFETCH(QString, step);
    QFETCH(bool, onStdout);
    SimProcess sim;
    QVERIFY2(sim.start({"--stop-after-chunks", stopAfter}), qPrintable(sim.error()));
    // Written in both rows. For the black box it is the target that must keep its content, for the
    // images a bystander that must not change.
    QVERIFY(writeBytes(path("track.bx"), "older records"));
    QProcess cli;
    prepare(cli);
    cli.setArguments(QStringList{arguments.at(0), "-p", sim.port()} + arguments.mid(1));
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    QByteArray out, err;
    // Past the first 64 KB, or the first image saved.
    QTRY_VERIFY_WITH_TIMEOUT(onStdout ? (out += cli.readAllStandardOutput()).contains('\n')
                                      : (err += cli.readAllStandardError()).contains(" bytes ("),
                             15000);
    // The process number must be above 0 before it goes to kill(): 0 would send the signal to the
    // whole process group, the test itself included.
    QVERIFY2(cli.state() == QProcess::Running && cli.processId() > 0, err.constData());
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 130);
    // Part of both streams was already read while waiting; the rest is added so that the checks
    // see the complete output.
    err += cli.readAllStandardError();
    out += cli.readAllStandardOutput();
    QVERIFY2(err.endsWith(QStringLiteral("tk4816-cli: interrupted (%1)\nустройство отключено\n")
                              .arg(step)
                              .toUtf8()),
             err.constData());
    // The list would also show a .part file beside the target, so its removal is checked by the
    // same line.
    QCOMPARE(files(), QStringList{"track.bx"});
    QCOMPARE(readBytes(path("track.bx")), QByteArray("older records"));
    QString listed;
    // Whole images saved before the signal stay, and stdout has to name exactly those. The list is
    // sorted by text, which equals the order of saving while the numbers have one digit.
    for (const QString &name : files("shots"))
        listed += QStringLiteral("shots/") + name + QLatin1Char('\n');
    QCOMPARE(QString::fromUtf8(out), listed);
    QVERIFY(!onStdout || !listed.isEmpty());
}

// The log collects in a temporary folder; Ctrl-C removes it with the rest.
void TstCli::errorLogInterrupted()
{
    SimProcess sim;
    // The limited speed stretches the transfer, so there is time to find the half-collected log
    // and send the signal before it is complete.
    QVERIFY2(sim.start({"--throttle-baud", "9600"}), qPrintable(sim.error()));
    QVERIFY(QDir(m_dir->path()).mkdir("tmp"));
    QProcess cli;
    // TMPDIR moves the tool's temporary folder into the test's own. There it can be watched during
    // the run, and nothing from other programs disturbs the check that it is empty at the end.
    PrepareCli(cli, m_dir->path(), {"TMPDIR=" + path("tmp")});
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.setArguments({"errlog", "-p", sim.port()});
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    // True once the folder exists and the log in it has content, which means that the transfer is
    // under way. The file's size is asked anew at each call, so the waiting loop sees it grow.
    const auto collected = [&] {
        const QFileInfoList aside =
            QDir(path("tmp")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        return !aside.isEmpty() && QFileInfo(aside.first().filePath() + "/LogError.txt").size() > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(collected(), 15000);
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 130);
    // Looks for folders as well as files, since the tool's own folder has to go together with the
    // log in it.
    QCOMPARE(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFile::exists(path("LogError.txt")));
}

void TstCli::refusedDownloads_data()
{
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    QTest::addColumn<int>("requestClass");
    QTest::newRow("black box") << QStringList{"blackbox", "-o", "track.bx"} << 0x06;
    QTest::newRow("images") << QStringList{"images", "-o", "shots"} << 0x07;
}

// A terminal that refuses the request ends the download at once, with
// nothing saved, rather than after the silence watch.
void TstCli::refusedDownloads()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, requestClass);
    FakeTerminal terminal([requestClass](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(char(requestClass)))
            t.result(requestClass, 3);
    });
    QVERIFY(terminal.isValid());
    // The time includes the start of the tool and the connection. The limit has to stay below the
    // silence watch, or the test could not tell a refusal that was understood from one that was
    // merely waited out.
    QElapsedTimer clock;
    clock.start();
    const CliRun r = run(QStringList{arguments.at(0), "-p", terminal.path()} + arguments.mid(1));
    QCOMPARE_EXIT(r, 1);
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(r.err.contains("устройство отключено\n"
                            "tk4816-cli: the terminal refused the request (code 3)\n"),
             qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(files(), QStringList());
    QCOMPARE(files("shots"), QStringList());
    // One request means that the refused download was not tried a second time. The identity
    // requests are not in this list.
    QCOMPARE(terminal.requests().size(), 1);
}

// A main() with an application object but no window system. The event loop it brings is what the
// fake terminal's notifier and the signal spies need. The include after it pulls in the generated
// code for the class, which a Q_OBJECT class declared in a .cpp file requires.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
