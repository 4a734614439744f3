/*
 * Checks the log window against the stream behind it: lines emitted by the terminal pass through
 * LogStream to the memo of TLogForm, while the window's button starts and stops the stream on the
 * port. One test floods the window past its line bound; the other follows the button through
 * connecting, running, closing and loss of the link. New lines are checked after processEvents(),
 * which lets the window catch up.
 */
#include "link/ptypair.h"
#include "services/logstream.h"
#include "services/ui/logform.h"
#include "terminalfixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

using namespace tk;

namespace {

// QIcon has no comparison of its own, so both icons are drawn at 16 pixels and the images
// compared. The expected glyph comes from the button's own style, whatever style is in use.
bool showsGlyph(QToolButton *button, QStyle::StandardPixmap glyph)
{
    return button->icon().pixmap(16).toImage() ==
           button->style()->standardIcon(glyph).pixmap(16).toImage();
}

} // namespace

class TstLogForms : public QObject
{
    Q_OBJECT
private slots:
    void memoKeepsTheLastLines();
    void buttonShowsTheState();
};

// The memo holds what the store holds, the oldest lines giving way alike,
// whether the window is shown or not.
void TstLogForms::memoKeepsTheLastLines()
{
    TerminalFixture f;
    LogStream stream{f.terminal};
    TLogForm window{stream};
    constexpr int Extra = 5;
    // In bursts, as reads from the port bring them.
    for (int i = 0; i < LogStream::MaxLines + Extra; ++i) {
        emit f.terminal.deviceLogLine("line " + QByteArray::number(i));
        if (i % 1000 == 999)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QPlainTextEdit *memo = window.memo();
    QCOMPARE(memo->blockCount(), LogStream::MaxLines);
    QCOMPARE(memo->document()->firstBlock().text(), QStringLiteral("line %1").arg(Extra));
    QCOMPARE(memo->document()->lastBlock().text(),
             QStringLiteral("line %1").arg(LogStream::MaxLines + Extra - 1));
    // One arg() call fills both %1 places, with the digits grouped as the locale does it.
    QCOMPARE(window.findChild<QLabel *>("StatusCount")->text(),
             QStringLiteral("Строк: %1 (последние %1, более ранние удалены)")
                 .arg(QLocale().toString(LogStream::MaxLines)));

    window.findChild<QToolButton *>("RzBitBtn1")->click();
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(stream.store().isEmpty());
    QCOMPARE(window.findChild<QLabel *>("StatusCount")->text(), QStringLiteral("Строк: 0"));

    // More than the bound in one burst: the memo takes the newest only.
    for (int i = 0; i < LogStream::MaxLines + Extra; ++i)
        emit f.terminal.deviceLogLine("again " + QByteArray::number(i));
    // No events ran during this burst, so the window meets all its lines at once.
    QCoreApplication::processEvents();
    QCOMPARE(memo->blockCount(), LogStream::MaxLines);
    QCOMPARE(memo->document()->firstBlock().text(), QStringLiteral("again %1").arg(Extra));
}

void TstLogForms::buttonShowsTheState()
{
    // A pseudo-terminal gives a path that can really be opened; declared first, it outlives the
    // terminal using it.
    PtyPair pty;
    TerminalFixture f;
    LogStream stream{f.terminal};
    TLogForm window{stream};
    auto *button = window.findChild<QToolButton *>("LOGButton");
    QVERIFY(!button->isEnabled()); // no terminal to ask
    QVERIFY(f.terminal.connectToPort(pty.path()));
    QVERIFY(button->isEnabled());
    f.port.takePayloads(); // the identity request of the connect
    QVERIFY(showsGlyph(button, QStyle::SP_MediaPlay));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Остановить LOG"));
    QVERIFY(showsGlyph(button, QStyle::SP_MediaStop));
    // Taking the payloads also empties the record, so the stop request after close() has to stand
    // alone.
    QCOMPARE(f.port.takePayloads(), QByteArrayList{QByteArray::fromHex("0191021000")});

    // Closed while running, it stops the stream; shown again, it is stopped.
    window.show();
    emit f.terminal.deviceLogLine("seen");
    QCoreApplication::processEvents();
    QCOMPARE(window.memo()->toPlainText(), QStringLiteral("seen"));
    window.close();
    QCOMPARE(f.port.takePayloads(), QByteArrayList{QByteArray::fromHex("0191000000")});
    QCOMPARE(window.memo()->toPlainText(), QString());
    window.show();
    QCOMPARE(button->text(), QStringLiteral("Запустить LOG"));
    QCOMPARE(f.port.takePayloads(), QByteArrayList{});

    button->click();
    // The link is lost while the log runs, so the button must return to its start state and also
    // be disabled.
    f.terminal.disconnectBySilence();
    QCOMPARE(button->text(), QStringLiteral("Запустить LOG"));
    QVERIFY(showsGlyph(button, QStyle::SP_MediaPlay));
    QVERIFY(!button->isEnabled());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstLogForms)
#include "tst_logforms.moc"
