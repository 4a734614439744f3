/*
 * Drives the live-log stream, its line store and the error journal against a terminal with no
 * device behind it. Replies are framed by hand and fed in byte by byte, and the tests compare the
 * payloads sent, the caption, the signals, the stored lines and the saved files. LogFixture joins
 * one terminal to one stream; taking the port's payloads also empties them, so a test drains the
 * port just before the action it wants to judge. The journal test uses a TransferEngine instead,
 * since the journal follows the engine's download.
 */
#include "common/cp1251.h"
#include "dialogue/transferengine.h"
#include "link/crc16.h"
#include "link/ptypair.h"
#include "services/errorjournal.h"
#include "services/logstream.h"
#include "terminalfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

// Written out as bytes rather than taken from LogStream, so that a change in what the stream sends
// fails the button test.
const QByteArray Start = QByteArray::fromHex("0191021000");
const QByteArray Stop = QByteArray::fromHex("0191000000");

// Members are built in the order they are declared: the stream needs the terminal and the spy
// needs the stream. The lambda captures this, so a fixture must not be copied or moved.
struct LogFixture
{
    LogFixture()
    {
        QObject::connect(&stream, &LogStream::lineAdded, [this](const QString &l) { shown << l; });
    }
    // A response 145 through the whole receiving path, framed here: the
    // longest bodies a terminal sends do not fit the tool's own send buffer.
    void logLine(const QByteArray &text)
    {
        // The response code is the first payload byte, so a text of 1023 bytes makes a payload of
        // 1024.
        const QByteArray payload = char(0x91) + text;
        QByteArray frame = QByteArray::fromHex("b55ba55a");
        frame += char(payload.size() & 0xFF);
        // The length goes low byte first and counts the code: a payload of 1024 bytes (0x0400) is
        // sent as 00 04.
        frame += char(payload.size() >> 8);
        frame += payload;
        // The checksum covers the payload alone, not the marker or the length, and also goes low
        // byte first.
        const std::uint16_t crc = Crc16(payload.constData(), std::size_t(payload.size()));
        frame += char(crc & 0xFF);
        frame += char(crc >> 8);
        for (char c : std::as_const(frame))
            f.terminal.ReceiveByte(std::uint8_t(c));
    }

    // Must stay ahead of the stream, which is constructed from this terminal and is destroyed
    // before it.
    TerminalFixture f;
    LogStream stream{f.terminal};
    QSignalSpy cleared{&stream, &LogStream::cleared};
    QStringList shown;
};

// Gives TransferEngine the codec it must be built with where no configuration is transferred:
// encoding reports failure and decoding drops the block.
struct NoCodec : ConfigCodec
{
    bool encode(QByteArray &, QString *) override { return false; }
    void decode(const QByteArray &) override {}
};

// A file that cannot be opened reads as a marker text, so a comparison tells it from an empty
// file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TstLogStream : public QObject
{
    Q_OBJECT
private slots:
    void buttonStartsAndStops();
    void closingTheWindow_data();
    void closingTheWindow();
    void linkLossStops_data();
    void linkLossStops();
    void lines_data();
    void lines();
    void oldestLinesGiveWay();
    void saving_data();
    void saving();
    void errorJournalFromItsDownload();
};

void TstLogStream::buttonStartsAndStops()
{
    LogFixture l;
    // Spied on from before the first click, so that the two clicks must give exactly two signals,
    // true and then false.
    QSignalSpy running(&l.stream, &LogStream::runningChanged);
    QCOMPARE(l.stream.LOGButtonCaption(), QStringLiteral("Запустить LOG"));

    l.stream.LOGButtonClick();
    QCOMPARE(l.f.port.takePayloads(), QByteArrayList{Start});
    QCOMPARE(l.stream.LOGButtonCaption(), QStringLiteral("Остановить LOG"));
    l.stream.LOGButtonClick();
    // Only the stop request is expected here, because taking the payloads after the first click
    // removed the start request.
    QCOMPARE(l.f.port.takePayloads(), QByteArrayList{Stop});
    QCOMPARE(l.stream.LOGButtonCaption(), QStringLiteral("Запустить LOG"));
    QCOMPARE(running.size(), 2);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    QCOMPARE(running.at(1).at(0).toBool(), false);
}

// The rows differ only in what goes to the port; the lines, the caption and the cleared signal
// must come out the same in both.
void TstLogStream::closingTheWindow_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::newRow("stopped") << false << QByteArrayList{};
    QTest::newRow("running") << true << QByteArrayList{Stop};
}

// Closing always forgets the lines; only a running stream is told to stop.
void TstLogStream::closingTheWindow()
{
    QFETCH(bool, running);
    QFETCH(QByteArrayList, sent);
    LogFixture l;
    if (running)
        l.stream.start();
    // In the "stopped" row the stream was not started, yet both lines must be stored: storing does
    // not depend on running.
    l.logLine("first");
    l.logLine("second");
    QCOMPARE(l.stream.store().size(), 2);
    // Drops the start request of the "running" row, leaving only what closing sends.
    l.f.port.takePayloads();

    l.stream.windowClosed();
    QCOMPARE(l.f.port.takePayloads(), sent);
    QVERIFY(!l.stream.running());
    QCOMPARE(l.stream.LOGButtonCaption(), QStringLiteral("Запустить LOG"));
    QVERIFY(l.stream.store().isEmpty());
    // Exactly one signal, even though two lines were forgotten.
    QCOMPARE(l.cleared.size(), 1);
}

void TstLogStream::linkLossStops_data()
{
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<QByteArrayList>("sent");
    // The terminal went silent: nothing can reach it.
    QTest::newRow("silence") << false << QByteArrayList{};
    // Still there: it is told to stop before the port closes.
    QTest::newRow("disconnected by the user") << true << QByteArrayList{LogStream::stopRequest()};
}

// Both ways of losing the link must end with a stopped stream and its lines kept; they differ in
// whether a stop request goes out first.
void TstLogStream::linkLossStops()
{
    QFETCH(bool, byUser);
    QFETCH(QByteArrayList, sent);
    // Declared before the fixture and so destroyed after it: the pty outlasts the terminal
    // connected to it.
    PtyPair pty;
    LogFixture l;
    QVERIFY(!l.stream.linkUp());
    QVERIFY(l.f.terminal.connectToPort(pty.path()));
    QVERIFY(l.stream.linkUp());
    l.stream.start();
    l.logLine("kept");
    // Clears what connecting and starting sent, so the comparison below sees the disconnect alone.
    l.f.port.takePayloads();
    if (byUser)
        l.f.terminal.disconnectByUser();
    else
        l.f.terminal.disconnectBySilence();
    QVERIFY(!l.stream.linkUp());
    QVERIFY(!l.stream.running());
    QCOMPARE(l.stream.LOGButtonCaption(), QStringLiteral("Запустить LOG"));
    QCOMPARE(l.f.port.takePayloads(), sent);
    // Unlike closing the window, losing the link keeps the lines.
    QCOMPARE(l.stream.store().lines(), QStringList{"kept"});
}

void TstLogStream::lines_data()
{
    QTest::addColumn<QByteArrayList>("texts"); // after the code 145, one response each
    QTest::addColumn<QStringList>("lines");

    // The length 4 is given because a plain literal would end at the NUL, and the C behind it
    // would not be sent.
    QTest::newRow("up to the NUL") << QByteArrayList{QByteArray("AB\0C", 4)} << QStringList{"AB"};
    QTest::newRow("no NUL: to the end") << QByteArrayList{"GSM: ok"} << QStringList{"GSM: ok"};
    QTest::newRow("Windows-1251") << QByteArrayList{ToCp1251(u"Питание: борт 14 В")}
                                  << QStringList{"Питание: борт 14 В"};
    // Both an empty body and one that starts with a NUL give a line. Neither may be skipped, nor
    // may the x behind the NUL show.
    QTest::newRow("empty text, empty line")
        << QByteArrayList{QByteArray(), QByteArray("\0x", 2)} << QStringList{"", ""};
    // The bytes of a longer response before must not show through a shorter one.
    QTest::newRow("short after long")
        << QByteArrayList{"0123456789", "ab"} << QStringList{"0123456789", "ab"};

    // The upper edge of a single line: 999 bytes must not leave an empty second line behind.
    const QByteArray full(999, 'x');
    QTest::newRow("999 bytes: one line") << QByteArrayList{full} << QStringList{QString(999, 'x')};
    // The letters mark the cut: z at index 998 must end the first line and w at index 999 must
    // begin the second. The lines are then 999 and 24 characters long, together 1023, so no byte
    // is lost or doubled.
    QByteArray longest(1023, 'y'); // the longest body a frame carries
    longest[998] = 'z';
    longest[999] = 'w';
    QTest::newRow("longer than the buffer: the rest on a line of its own")
        << QByteArrayList{longest} << QStringList{QString(998, 'y') + 'z', 'w' + QString(23, 'y')};
    // The NUL at index 1005 ends the text in the second line: 999 characters, then 6, and "tail"
    // is dropped.
    QTest::newRow("NUL past the buffer") << QByteArrayList{QByteArray(1005, 'q') + '\0' + "tail"}
                                         << QStringList{QString(999, 'q'), QString(6, 'q')};
}

void TstLogStream::lines()
{
    QFETCH(QByteArrayList, texts);
    QFETCH(QStringList, lines);
    LogFixture l;
    for (const QByteArray &text : std::as_const(texts))
        l.logLine(text);
    // The signal and the store are compared separately, since a window could show a line that was
    // not stored, or the reverse.
    QCOMPARE(l.shown, lines);
    QCOMPARE(l.stream.store().lines(), lines);
    // Lines come whether the stream was started here or not.
    QVERIFY(!l.stream.running());
    QCOMPARE(l.f.port.takePayloads(), QByteArrayList{});
}

// Emits the terminal's signal directly, without frames, because only the limit of the store
// matters here.
void TstLogStream::oldestLinesGiveWay()
{
    LogFixture l;
    constexpr int Extra = 7;
    for (int i = 0; i < LogStream::MaxLines + Extra; ++i)
        emit l.f.terminal.deviceLogLine(QByteArray::number(i));
    // One reference serves the whole test, so it must still show the right contents after the
    // clear.
    const LogLineStore &store = l.stream.store();
    QCOMPARE(store.size(), LogStream::MaxLines);
    // Seven lines over the limit drop the numbers 0 to 6, so index 0 now holds "7".
    QCOMPARE(store.dropped(), qint64(Extra));
    QCOMPARE(store.at(0), QString::number(Extra));
    QCOMPARE(store.at(LogStream::MaxLines - 1), QString::number(LogStream::MaxLines + Extra - 1));
    const QStringList all = store.lines();
    QCOMPARE(all.size(), LogStream::MaxLines);
    // The whole list is checked for order, oldest first, across the place where new lines took
    // over from old ones. A mismatch names the line and its text.
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i) != QString::number(i + Extra))
            QFAIL(qPrintable(QStringLiteral("line %1 is %2").arg(i).arg(all.at(i))));
    }
    // After a clear the store fills from the start again.
    l.stream.clear();
    emit l.f.terminal.deviceLogLine("again");
    QCOMPARE(store.lines(), QStringList{"again"});
    QCOMPARE(store.dropped(), qint64(0));
}

// One target can be written; the other three fail because of a missing folder, a folder with the
// target's name, and a plain file where a folder is needed.
void TstLogStream::saving_data()
{
    QTest::addColumn<QString>("target"); // in a fresh folder
    QTest::addColumn<bool>("saved");
    QTest::newRow("a new file") << "Log_data.txt" << true;
    QTest::newRow("no such folder") << "missing/Log_data.txt" << false;
    QTest::newRow("a folder in the way") << "folder" << false;
    QTest::newRow("a file in the way") << "plain/Log_data.txt" << false;
}

// What was saved opens as the terminal's own text; a save that cannot be
// made says why and leaves nothing behind.
void TstLogStream::saving()
{
    QFETCH(QString, target);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Taken after the folder and the plain file exist, so a failed save must leave exactly these
    // two entries.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    LogFixture l;
    l.logLine(ToCp1251(u"12:00:01 GSM: уровень сигнала 21"));
    l.logLine("12:00:02 ok");
    QString error;
    QCOMPARE(l.stream.save(dir.filePath(target), &error), saved);
    if (saved) {
        QVERIFY(error.isEmpty());
        // Each line ends in CR LF, the last one too, and the Cyrillic text is back in Windows-1251
        // after being held as QString.
        QCOMPARE(readFile(dir.filePath(target)),
                 ToCp1251(u"12:00:01 GSM: уровень сигнала 21\r\n12:00:02 ok\r\n"));
    } else {
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // The listing above does not look inside the folder, so a leftover written there needs a
        // check of its own.
        QCOMPARE(QDir(dir.filePath("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
    }
}

// The journal the engine wrote is read as Windows-1251 text, and saved
// elsewhere it keeps its bytes.
void TstLogStream::errorJournalFromItsDownload()
{
    TerminalFixture f;
    QTemporaryDir dir;
    NoCodec codec;
    TransferEngine engine{f.terminal, codec};
    // The download works in the temporary directory, so what it writes there goes when the
    // directory does.
    engine.setWorkingFolder(dir.path());
    f.terminal.releaseLink();
    ErrorJournal journal{engine};
    QSignalSpy loaded(&journal, &ErrorJournal::loaded);
    QSignalSpy closeWanted(&journal, &ErrorJournal::closeWanted);

    const QByteArray text =
        ToCp1251(u"01.03.2024 10:00:00  Журнал событий начат\r\n"
                 u"01.03.2024 10:20:00  Ошибка регистрации в сети GSM, код 5\r\n");
    engine.requestErrorLog();
    // The request was made on the engine, so the journal must notice it by itself and ask once for
    // closing.
    QCOMPARE(closeWanted.size(), 1);
    // Code 05 announces more to come. The cut after 30 bytes falls inside the word "событий", so
    // the chunks must be joined before the text is split into lines.
    f.respond(QByteArray::fromHex("8205") + text.first(30));
    QCOMPARE(loaded.size(), 0);
    // 85 is 05 with the top bit set and marks the last chunk; only now may the journal load.
    f.respond(QByteArray::fromHex("8285") + text.sliced(30));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(journal.lines(), QStringList({"01.03.2024 10:00:00  Журнал событий начат",
                                           "01.03.2024 10:20:00  Ошибка регистрации в сети "
                                           "GSM, код 5"}));

    const QString copy = dir.filePath("copy/LogError.txt");
    QString error;
    // Saving does not create folders: the same path fails here and succeeds once the folder
    // exists.
    QVERIFY(!journal.save(copy, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(dir.path()).mkdir("copy"));
    QVERIFY(journal.save(copy, &error));
    QCOMPARE(readFile(copy), text);

    QSignalSpy logged(&journal, &ErrorJournal::logLine);
    // A failed load reports one message and leaves the two lines already loaded in place.
    QVERIFY(!journal.load(dir.filePath("gone.txt")));
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.at(0).at(0).toString().startsWith("не удалось открыть "));
    QCOMPARE(journal.lines().size(), 2);
    journal.clear();
    QVERIFY(journal.lines().isEmpty());
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstLogStream)
#include "tst_logstream.moc"
