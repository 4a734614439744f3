/*
 * Drives the update windows through real widgets and simulated input, and checks what they
 * display, save and open. Before each test function a fresh temporary folder, main window, update
 * service and two child forms are built, so settings saved by one test don't reach the next. Input
 * enters through mouse clicks, key presses, a settings file or a hand-made UpdateResult; the
 * outcome is read from widget state, the service's settings, the file on disk or a recorded list
 * of links. Exact positions rely on the main window's fixed geometry.
 */
#include "update/ui/checkupdateform.h"
#include "update/ui/hyperlinklabel.h"
#include "update/ui/showlinkform.h"
#include "update/updateservice.h"

#include "support/shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

// Stands in for the browser: records the links the window hands over.
class BrowserRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Invoked by name through the meta-object system when a URL handler fires, so it has to remain
    // a slot called "open" that takes a QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class TstUpdateUi : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modes_data();
    void modes();
    void proxyControlsFollowTheirCheckBoxes();
    void loadedSettingsAreShown();
    void closeSavesWhatWasTyped();
    void checkWithoutServerShowsError();
    void updatesLayout();
    void linksOpenOnlyWebAddresses();

private:
    // With no position given, QTest clicks the centre of the widget.
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Optional so that init can replace the folder: emplace destroys the previous QTemporaryDir,
    // which removes its files, and makes a new empty one.
    std::optional<QTemporaryDir> m_dir;
    // These four pointers are set by init and refer to deleted objects once cleanup has run, so
    // use them only inside a test function.
    QMainWindow *m_main = nullptr;
    UpdateService *m_service = nullptr;
    TCheckUpdateForm *m_form = nullptr;
    TShowLinkForm *m_result = nullptr;
};

void TstUpdateUi::init()
{
    m_dir.emplace();
    m_main = new QMainWindow;
    // The fixed geometry fixes the middle used by later tests: 100 + 900 / 2 = 550 across and 80 +
    // 600 / 2 = 380 down.
    m_main->setGeometry(100, 80, 900, 600);
    m_main->show();
    m_service = new UpdateService(m_dir->path(), m_main);
    m_form = new TCheckUpdateForm(m_service, m_main);
    m_result = new TShowLinkForm(m_service, m_main);
}

// Qt Test runs this after each test function. Only the main window is deleted by hand; the service
// and both forms were given it as parent and go with it. The folder outlives them until the next
// init.
void TstUpdateUi::cleanup()
{
    delete m_main;
}

// Qt Test pairs this with modes() by the _data suffix and runs modes() once per row, with init and
// cleanup around each run.
void TstUpdateUi::modes_data()
{
    QTest::addColumn<bool>("proxy");
    QTest::addColumn<QSize>("size");
    QTest::newRow("update settings") << false << QSize(260, 190);
    QTest::newRow("proxy") << true << QSize(290, 220);
}

void TstUpdateUi::modes()
{
    QFETCH(bool, proxy);
    QFETCH(QSize, size);
    proxy ? m_form->showProxySettings() : m_form->showUpdateSettings();
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->ProxyServerPanel->isVisible(), proxy);
    QCOMPARE(m_form->AutoUpdatePanel->isVisible(), !proxy);
    QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
    // Its own size, wider only where this system's font needs it.
    QVERIFY(m_form->width() >= size.width() && m_form->width() < size.width() + 80);
    QCOMPARE(m_form->height(), size.height());
    // Over the main window: centred 20 px left of its middle, just below its
    // menu (its frame is the platform's: 2 px offscreen, none on a bare X).
    const QRect main = m_main->frameGeometry();
    // For a frameless main window at x 100 and 900 wide, the form's middle is 100 + 450 - 20 =
    // 530, so a form 290 wide starts at 385.
    QCOMPARE(m_form->x() + m_form->width() / 2, main.left() + main.width() / 2 - 20);
    QCOMPARE(m_form->y(), main.top() + 49);
    // Every control inside the window and wide enough for its text.
    for (QWidget *child : m_form->findChildren<QWidget *>()) {
        // The search is recursive and also returns hidden panels and popup windows, which don't
        // have to fit inside the form.
        if (!child->isVisible() || child->isWindow())
            continue;
        // A control may sit inside a panel, where its own position is relative to that panel;
        // mapTo converts it to form coordinates before the comparison.
        const QRect inForm(child->mapTo(m_form, QPoint()), child->size());
        QVERIFY2(m_form->rect().contains(inForm), qPrintable(child->objectName()));
        if (qobject_cast<QAbstractButton *>(child) || qobject_cast<QLabel *>(child))
            QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(child->objectName()));
    }
}

void TstUpdateUi::proxyControlsFollowTheirCheckBoxes()
{
    m_form->showProxySettings();
    QWidget *const address[] = {m_form->IPproxyMaskEdit, m_form->PortProxyMaskEdit};
    QWidget *const account[] = {m_form->LoginProxyEdit, m_form->ParolProxyEdit};
    for (QWidget *w : address)
        QVERIFY(!w->isEnabled());
    for (QWidget *w : account)
        QVERIFY(!w->isEnabled());

    // The proxy box alone unlocks the address and port; login and password need the authorization
    // box as well.
    click(m_form->UseProxyCheckBox);
    for (QWidget *w : address)
        QVERIFY(w->isEnabled());
    for (QWidget *w : account)
        QVERIFY(!w->isEnabled());
    click(m_form->AuthorizationProxyCheckBox);
    for (QWidget *w : account)
        QVERIFY(w->isEnabled());
    click(m_form->UseProxyCheckBox);
    for (QWidget *w : address)
        QVERIFY(!w->isEnabled());
    // The form is still open, so this shows that clicks reach the service's settings at once.
    // Switching the proxy off leaves the authorization choice in place.
    QVERIFY(!m_service->settings().UseProxy);
    QVERIFY(m_service->settings().AuthorizationProxy);
}

void TstUpdateUi::loadedSettingsAreShown()
{
    // The form already exists from init, so these values can reach it only through the file
    // written below and the load that follows. Address and port are zero-padded, as in the saved
    // form.
    UpdateSettings stored;
    stored.AutoUpdate = false;
    stored.TimeUpdate = 2;
    stored.UseProxy = true;
    stored.IPserverProxy = QStringLiteral("010.001.002.003");
    stored.PortServerProxy = QStringLiteral("03128");
    stored.AuthorizationProxy = true;
    stored.LoginProxy = QStringLiteral("ivanov");
    stored.ParolProxy = QStringLiteral("s3cret");
    QVERIFY(UpdateSettingsFile(m_dir->path()).SaveUpdateSettings(stored));

    m_service->connectionWindowButton(); // the connection window loads the file
    QVERIFY(!m_form->autoCheckUpdateCheckBox->isChecked());
    QCOMPARE(m_form->TimeUpdateComboBox->currentText(), QStringLiteral("Еженедельно"));
    QCOMPARE(m_form->IPproxyMaskEdit->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(m_form->PortProxyMaskEdit->text(), QStringLiteral("3128"));
    QVERIFY(m_form->IPproxyMaskEdit->isEnabled() && m_form->ParolProxyEdit->isEnabled());
    QCOMPARE(m_form->LoginProxyEdit->text(), stored.LoginProxy);
    QCOMPARE(m_form->ParolProxyEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(m_service->settings(), stored);
}

void TstUpdateUi::closeSavesWhatWasTyped()
{
    m_form->showProxySettings();
    // Keyboard focus only takes effect in the active window, and the realignment checked below
    // depends on an edit losing focus.
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    click(m_form->UseProxyCheckBox);
    click(m_form->AuthorizationProxyCheckBox);
    const auto type = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        // Ctrl+A selects the present content so that the typed text replaces it instead of being
        // added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    type(m_form->IPproxyMaskEdit, QStringLiteral("192.168.1.1"));
    type(m_form->PortProxyMaskEdit, QStringLiteral("8080"));
    type(m_form->LoginProxyEdit, QStringLiteral("ivanov-with-a-long-name"));
    type(m_form->ParolProxyEdit, QStringLiteral("s3cret"));
    // Leaving the edit right-aligns its groups.
    QCOMPARE(m_form->IPproxyMaskEdit->displayText(), QStringLiteral("192.168.  1.  1"));

    click(m_form->CloseButton2);
    QVERIFY(!m_form->isVisible());
    QFile file(m_service->settingsPath());
    // Opened without the Text flag, so line ends arrive untranslated and the \r\n checks below see
    // the real bytes.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    QVERIFY(ini.contains("UseProxy=1\r\n"));
    // Groups shown with blanks are saved with zeros: "  1" becomes 001, and the port 8080 becomes
    // the five digits 08080.
    QVERIFY(ini.contains("IPserverProxy=192.168.001.001\r\n"));
    QVERIFY(ini.contains("PortServerProxy=08080\r\n"));
    QVERIFY(ini.contains("LoginProxy=ivanov-with-a-l\r\n")); // 15 characters at most
    // The password must not appear as plain text in the file, though loading the file has to give
    // it back unchanged.
    QVERIFY(!ini.contains("s3cret"));
    UpdateSettings reread;
    QVERIFY(UpdateSettingsFile(m_dir->path()).LoadUpdateSettings(reread));
    QCOMPARE(reread.ParolProxy, QStringLiteral("s3cret"));
}

void TstUpdateUi::checkWithoutServerShowsError()
{
    m_form->showUpdateSettings();
    m_form->TimeUpdateComboBox->setCurrentIndex(3);
    // The result is checked straight after the click with no waiting, so without a server the
    // error has to appear synchronously.
    click(m_form->CheckUpdateButton);
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_result->isVisible());
    QCOMPARE(m_result->Label1->text(), QStringLiteral("Ошибка обновления!"));
    // The reason under the headline, whole, and the button under it.
    auto *reason = m_result->findChild<QLabel *>("ReasonLabel");
    QVERIFY(reason && reason->isVisible());
    QVERIFY2(reason->text().contains(QLatin1String("UpdateServer")), qPrintable(reason->text()));
    QCOMPARE(m_result->width(), 380);
    QVERIFY(m_result->Label1->geometry().bottom() < reason->y());
    // A wrapped label's needed height depends on its width; anything lower than heightForWidth
    // would cut off the reason.
    QVERIFY(reason->height() >= reason->heightForWidth(reason->width()));
    QVERIFY(reason->geometry().bottom() < m_result->CloseButton->y());
    QVERIFY(m_result->CloseButton->geometry().bottom() < m_result->height());
    shoot(m_result, "update-without-server");
    // The casts give the braced list one element type, which the range-based loop needs.
    for (QWidget *w :
         {static_cast<QWidget *>(m_result->Link1), static_cast<QWidget *>(m_result->Label2),
          static_cast<QWidget *>(m_result->Label4)})
        QVERIFY(!w->isVisible());
    // Centred on the main window (middle 550, 380), within a pixel.
    const QPoint centred = QPoint(550, 380) - QPoint(m_result->width(), m_result->height()) / 2;
    QVERIFY2((m_result->pos() - centred).manhattanLength() <= 2,
             qPrintable(QStringLiteral("at %1, %2").arg(m_result->x()).arg(m_result->y())));
    // The check also saved the settings.
    UpdateSettings reread;
    QVERIFY(UpdateSettingsFile(m_dir->path()).LoadUpdateSettings(reread));
    QCOMPARE(reread.TimeUpdate, 3);

    click(m_result->CloseButton);
    QVERIFY(!m_result->isVisible());
}

void TstUpdateUi::updatesLayout()
{
    // Program and GNSS updates are set but no terminal update, so the middle entry, Link2 with
    // Label6, has to show its empty state between two filled ones.
    UpdateResult result;
    result.ServerReachable = true;
    result.ProgramUpdate = true;
    result.NewProgramVersion = QStringLiteral("2.3.0");
    result.ProgramLink =
        QUrl(QStringLiteral("http://updates.test/downloads/TK-4816/TelarConf.zip"));
    result.GnssUpdate = true;
    result.NewGnssVersion = QStringLiteral("01.03");
    result.GnssLink =
        QUrl(QStringLiteral("http://updates.test/downloads/TK-4816/gm17_p5_CSM_0103.bin"));
    m_result->showResult(result);

    QCOMPARE(m_result->Label1->text(), QStringLiteral("Доступно обновление!"));
    QCOMPARE(m_result->Label1->y(), 10);
    QCOMPARE(m_result->CloseButton->y(), 165);
    QCOMPARE(m_result->height(), 212);
    // The links under their captions; the widest ends 70 px short of the
    // right edge; the window centred on the main one (middle 550, 380).
    QCOMPARE(m_result->Link1->pos(), QPoint(80, 57));
    QCOMPARE(m_result->Link3->pos(), QPoint(80, 141));
    const int widest = qMax(m_result->Link1->width(), m_result->Link3->width());
    // The window's width follows the longer link: with a widest link of 400 it would be 80 + 400 +
    // 70 = 550.
    QCOMPARE(m_result->width() - (80 + widest), 70);
    QVERIFY(qAbs(m_result->x() + m_result->width() / 2 - 550) <= 1);
    // Half the height of 212 is 106, and 380 - 106 = 274.
    QVERIFY(qAbs(m_result->y() - 274) <= 1);

    QCOMPARE(m_result->Link1->text(), result.ProgramLink.toString());
    QVERIFY(m_result->Link1->isEnabled() && m_result->Link1->font().underline());
    QVERIFY(m_result->Label4->isVisible());
    QCOMPARE(m_result->Label4->text(), QStringLiteral("2.3.0"));
    QCOMPARE(m_result->Link2->text(), QStringLiteral("отсутствует"));
    QVERIFY(!m_result->Link2->isEnabled() && !m_result->Link2->font().underline());
    QVERIFY(!m_result->Label6->isVisible());
    QVERIFY(m_result->Label3->isVisible());
    QCOMPARE(m_result->Label7->text(), QStringLiteral("01.03"));
    // Plain text keeps Qt from interpreting anything in the address as markup.
    QCOMPARE(m_result->Link3->textFormat(), Qt::PlainText);
    for (QWidget *child : m_result->findChildren<QWidget *>()) {
        if (child->isVisible())
            QVERIFY2(m_result->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    // The next, smaller result goes back to the headline alone.
    UpdateResult nothingNew;
    nothingNew.ServerReachable = true;
    // The same window is reused, so links, captions and size left by the previous result must be
    // reset.
    m_result->showResult(nothingNew);
    QCOMPARE(m_result->Label1->text(), QStringLiteral("Обновления отсутствуют!"));
    QCOMPARE(m_result->size(), QSize(380, 110));
    QVERIFY(!m_result->Link1->isVisible() && !m_result->Label3->isVisible());
}

void TstUpdateUi::linksOpenOnlyWebAddresses()
{
    BrowserRecorder browser;
    // Handlers are registered per scheme for the whole process. Including ftp and file means a
    // wrongly opened link would be recorded and fail the comparison instead of going to the
    // desktop.
    for (const char *scheme : {"http", "https", "ftp", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");

    UpdateResult result;
    result.ServerReachable = true;
    result.ProgramUpdate = true;
    result.ProgramLink =
        QUrl(QStringLiteral("https://updates.test/downloads/TK-4816/TelarConf.zip"));
    result.TerminalUpdate = true;
    result.TerminalLink = QUrl(QStringLiteral("ftp://updates.test/4816rev11.bin"));
    m_result->showResult(result);

    click(m_result->Link1);
    click(m_result->Link2); // not a web address
    click(m_result->Link3); // nothing there: "отсутствует"
    // Comparing the whole list also rules out a second opening of the same link.
    QCOMPARE(browser.opened, QList<QUrl>{result.ProgramLink});

    // The recorder is a local object, so the schemes are released before it goes out of scope.
    for (const char *scheme : {"http", "https", "ftp", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Creates the application object and runs the private slots. The .moc include after it supplies
// the meta-object code for the Q_OBJECT classes defined in this source.
QTEST_MAIN(TstUpdateUi)
#include "tst_updateui.moc"
