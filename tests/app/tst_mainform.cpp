/*
 * Drives the main window through its widgets, menu and model and compares what it shows: offline,
 * with a terminal played on a pty, and during an update check against a local HTTP server. Form
 * gives a test a window whose message boxes are recorded and whose ticks are made by hand, so the
 * order of events is fixed. A connection takes a tick to probe, an answer, a tick to list, the OK
 * button and a second answer. Many checks change the widget and read the model, or the other way
 * round, to prove that the two stay in step.
 */
#include "app/mainform.h"
#include "app/windowplacer.h"
#include "common/windowplacement.h"
#include "config/configmodel.h"
#include "dialogue/devicesearch.h"
#include "dialogue/terminalfixture.h"
#include "dialogue/terminaltestdata.h"
#include "dialogue/ui/startform.h"
#include "link/ptypair.h"
#include "link/sendframe.h"
#include "link/ui/portdoctorform.h"
#include "support/markingtranslator.h"
#include "support/recordingprompter.h"
#include "support/shots.h"
#include "update/httptestserver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tk;

namespace {

// Gives the bytes as they travel on the line, so a test can compare them with what it reads from
// the pty or write them there as an answer.
QByteArray frameOf(const QByteArray &payload)
{
    FrameBuffer buffer;
    const int n = EncodeFrame(payload, buffer);
    // Only the first n bytes of the buffer belong to the frame. They are copied, since the buffer
    // ends with this function.
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), n);
}

// A main window with message boxes answered in code and ticks driven by hand.
struct Form
{
    // Declared before the form, so it is destroyed after it: the form holds a pointer to it.
    RecordingPrompter prompter;
    TMainForm form;

    explicit Form(const QByteArray &ports = QByteArray())
    {
        // The form member is already built when this body runs. The ports have to be set by the
        // time a test opens the connection window, which starts the search.
        qputenv("TK4816_PORTS", ports);
        form.setPrompter(&prompter);
        // With automatic ticks on, a probe or a silence count could advance between two checks.
        form.session().setAutoTick(false);
        form.show();
    }
    // The variable belongs to the whole process, so it is removed before the next test.
    ~Form() { qunsetenv("TK4816_PORTS"); }
};

} // namespace

class TstMainForm : public QObject
{
    Q_OBJECT
private slots:
    // Settings the windows save go to a test folder, not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void startsOfflineWithConnectionWindow();
    void findsConnectsAndLosesATerminal();
    void editsFollowTheFieldRules();
    void defaultsAskFirst();
    void everyControlIsOnItsPage();
    void translatedTabsKeepTheirPages();
    void spinButtonsGoWithVisibleEdits();
    void fitsASmallScreen();
    void windowsOpenOverTheMainWindow();
    void geozonesAndControlPoints();
    void layoutOfTheTerminalType();
    void hiddenWindowsLeaveTheFormDisabled();
    void updateCheckComparesTheIdentity_data();
    void updateCheckComparesTheIdentity();
};

void TstMainForm::startsOfflineWithConnectionWindow()
{
    Form window;
    TMainForm &form = window.form;
    form.openConnectionWindow();
    QVERIFY(form.windowTitle().endsWith(" - Автономный режим работы"));
    // The main window stays disabled as long as the connection window is open; cancelling, below,
    // enables it again.
    QVERIFY(!form.isEnabled());
    QVERIFY(form.startForm().isVisible());
    QCOMPARE(form.findChild<QLabel *>("labelIMEI")->text(), QStringLiteral("---"));
    shoot(&form.startForm(), "startform-searching");

    form.startForm().findChild<QPushButton *>("ChancelButton")->click();
    QVERIFY(form.isEnabled());
    QVERIFY(!form.startForm().isVisible());
    // These items need a terminal and stay disabled offline, while those of the next loop work
    // without one. The name is passed as the message, so a failure tells which item it was.
    for (const char *name : {"ToDevice", "FromDevice", "LoadFileTerminal", "FunctionButton"})
        QVERIFY2(!form.mainMenu().item(name)->isEnabled(), name);
    for (const char *name : {"FileConfig", "SettingsButton", "PortDoctorButton"})
        QVERIFY2(form.mainMenu().item(name)->isEnabled(), name);
    // The port doctor needs no terminal: it is for when none can be reached.
    form.mainMenu().item("PortDoctorButton")->trigger();
    QVERIFY(form.portDoctorForm() && form.portDoctorForm()->isVisible());
    QCOMPARE(form.portDoctorForm()->windowTitle(), QStringLiteral("Диагностика порта"));
    form.portDoctorForm()->close();
    QCOMPARE(form.findChild<QPushButton *>("StartButton")->text(),
             QStringLiteral("Подключить устройство"));
    shoot(&form, "mainform-offline");
}

// A terminal played on a pty: it answers the probe and the connect, then falls silent.
void TstMainForm::findsConnectsAndLosesATerminal()
{
    // Declared before the window, so the port outlives the form that has it open.
    PtyPair pty;
    Form window(pty.path().toLocal8Bit());
    TMainForm &form = window.form;
    Terminal &terminal = form.terminal();
    form.openConnectionWindow();
    TStartForm &start = form.startForm();
    // Two frames back to back: the identity under the byte 0x81, then a short second one. The same
    // bytes answer both the probe and the connect.
    const QByteArray answer = frameOf(char(0x81) + TestIdentityBody("4816", "866104023456789")) +
                              frameOf(QByteArray::fromHex("800100"));

    start.search().tick(); // probes the only port
    // The framed identity request is 11 bytes long, and the whole frame is compared, not only its
    // payload.
    QCOMPARE(pty.read(11), frameOf(Terminal::identityRequest()));
    QVERIFY(pty.write(answer));
    // The answer arrives through the event loop, which this macro runs until the condition holds.
    // A plain check would come too early.
    QTRY_VERIFY(start.search().answered());
    start.search().tick(); // no ports left and an answer: the list
    auto *radio = start.findChild<QRadioButton *>("RadioBtn0");
    // The first terminal found is already chosen, so OK can be pressed without a click on the
    // list.
    QVERIFY(radio && radio->isChecked());
    QCOMPARE(radio->text(), QStringLiteral("866104023456789"));
    shoot(&start, "startform-found");

    start.findChild<QPushButton *>("OkButton")->click();
    QVERIFY(form.isEnabled());
    // Connecting asks for the identity anew and does not rely on the probe's answer, so the answer
    // has to be written a second time.
    QCOMPARE(pty.read(11), frameOf(Terminal::identityRequest()));
    QVERIFY(pty.write(answer));
    QTRY_COMPARE(form.findChild<QLabel *>("labelIMEI")->text(), QStringLiteral("866104023456789"));
    QVERIFY(form.windowTitle().endsWith(" - Интерактивный режим работы"));
    QCOMPARE(form.findChild<QLabel *>("labelTip")->text(), QStringLiteral("4816"));
    QCOMPARE(form.findChild<QPushButton *>("StartButton")->text(),
             QStringLiteral("Отключить устройство"));
    QVERIFY(form.mainMenu().item("FunctionButton")->isEnabled());
    QVERIFY(form.mainMenu().item("RequestButton")->isEnabled());
    shoot(&form, "mainform-connected");

    // Nothing answers from here on, so the ticks count as silence. The limit of 30 ends the loop
    // even if the terminal never goes offline, and the check after it tells the two cases apart.
    for (int i = 0; i < 30 && terminal.mainTimerActive(); ++i)
        terminal.tick();
    QVERIFY(!terminal.mainTimerActive());
    QVERIFY(form.windowTitle().endsWith(" - Автономный режим работы"));
    QCOMPARE(form.findChild<QLabel *>("labelIMEI")->text(), QStringLiteral("---"));
    // The log is compared whole, so a missing, extra or misplaced line fails. The two counting
    // inputs move from DIN6 and DIN7 to DIN4 and DIN5, which makes four lines between connecting
    // and disconnecting.
    const QString log = form.findChild<QPlainTextEdit *>("MainMemo")->toPlainText();
    // A terminal of type 4816 requires its protocol and counting inputs; the
    // log tells what that changed in the form. Going offline changes nothing.
    QCOMPARE(log.split('\n'),
             QStringList({"устройство подключено",
                          "Тип устройства 4816: Назначение входа DIN4 — «счетный вход 1» вместо "
                          "«- не определено -»",
                          "Тип устройства 4816: Назначение входа DIN5 — «счетный вход 2» вместо "
                          "«- не определено -»",
                          "Тип устройства 4816: Назначение входа DIN6 — «- не определено -» "
                          "вместо «счетный вход 1»",
                          "Тип устройства 4816: Назначение входа DIN7 — «- не определено -» "
                          "вместо «счетный вход 2»",
                          "устройство отключено"}));
}

void TstMainForm::editsFollowTheFieldRules()
{
    Form window;
    TMainForm &form = window.form;
    form.activateWindow();
    // Without an active window the edits get no keyboard focus, and the rules that run on entering
    // and leaving an edit would not be exercised.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *pages = form.findChild<QTabWidget *>("MainPageControl");
    // The page is turned first, because an edit on a hidden page cannot take the focus.
    pages->setCurrentIndex(1); // "Ограничения"
    auto *accel = form.findChild<QLineEdit *>("ValueSharpAccelerationEdit");
    QVERIFY(accel);
    accel->setFocus();
    // With the whole text selected, the first accepted key replaces the old value.
    accel->selectAll();
    // Key by key: the leading comma is dropped, 2 is taken, the point comes out as a comma, 5 is
    // taken, and 7 and x add nothing, which leaves "2,5".
    QTest::keyClicks(accel, ",2.57x"); // a leading comma, a second comma and a letter are refused
    QCOMPARE(accel->text(), QStringLiteral("2,5"));
    // The model is read while the edit still has the focus: it follows the typing and does not
    // wait for the edit to be left.
    QCOMPARE(form.config().state("ValueSharpAccelerationEdit").text, QStringLiteral("2,5"));
    // The Up key steps by the last decimal place, from 2,5 to 2,6.
    QTest::keyClick(accel, Qt::Key_Up);
    QCOMPARE(accel->text(), QStringLiteral("2,6"));
    shoot(&form, "mainform-limits");

    pages->setCurrentIndex(0); // "Общие" opens on its first page
    auto *inner = qobject_cast<QTabWidget *>(pages->currentWidget());
    QVERIFY(inner);
    QCOMPARE(inner->tabText(inner->currentIndex()), QStringLiteral("Выдача данных"));
    auto *period = form.findChild<QLineEdit *>("SendMessageIGNOnEdit");
    period->setFocus();
    period->selectAll();
    // A value of 3 can be typed but does not last: once the focus leaves, the edit holds 5.
    QTest::keyClicks(period, "3");
    form.findChild<QPlainTextEdit *>("MainMemo")->setFocus(); // leaving runs the exit rule
    QCOMPARE(period->text(), QStringLiteral("5"));
    auto *pin = form.findChild<QLineEdit *>("PINCodeMaskEdit");
    pin->setFocus();
    pin->home(false);
    // The four places fill from the right: 1 and 2 end as two blanks and "12", although the cursor
    // started at the left, and the letter is refused. Backspace then moves the rest back to the
    // right, giving three blanks and "1".
    QTest::keyClicks(pin, "1a2");
    QCOMPARE(form.config().state("PINCodeMaskEdit").text, QStringLiteral("  12"));
    QTest::keyClick(pin, Qt::Key_Backspace);
    QCOMPARE(form.config().state("PINCodeMaskEdit").text, QStringLiteral("   1"));
    pin->end(false);
    // Delete acts on the place after the cursor, so the cursor is put in front of the last place,
    // where the 1 stands.
    pin->cursorBackward(false);
    QTest::keyClick(pin, Qt::Key_Delete); // blanks a place, the others stay where they are
    QCOMPARE(form.config().state("PINCodeMaskEdit").text, QStringLiteral("    "));
    auto *group = form.findChild<QGroupBox *>("SendMessageTimeGroupBox");
    // Unticking the group reaches the model and also disables the period edit used above.
    group->setChecked(false);
    QVERIFY(!form.config().state("SendMessageTimeGroupBox").checked);
    QVERIFY(!period->isEnabled());
    shoot(&form, "mainform-reporting");
    pages->setCurrentIndex(6); // "ЭРА ГЛОНАСС"
    auto *era = qobject_cast<QTabWidget *>(pages->currentWidget());
    QVERIFY(era);
    // The service's pages follow its switch; the button shows the state.
    auto *vin = form.findChild<QLineEdit *>("numberTC");
    auto *button = form.findChild<QPushButton *>("ERAButton");
    QVERIFY(vin && button);
    QVERIFY(!vin->isEnabled());
    // The caption names what a click will do, not what is in force: it offers to allow the service
    // while it is off and to forbid it while it is on.
    QCOMPARE(button->text(), QStringLiteral("Разрешить услугу ЭРА"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("Запретить услугу ЭРА"));
    QVERIFY(vin->isEnabled());
    // Switching the service on does not enable everything: this edit stays disabled.
    QVERIFY(!form.findChild<QLineEdit *>("ReportMessageEdit")->isEnabled());
    for (int i = 0; i < era->count(); ++i) {
        era->setCurrentIndex(i);
        shoot(&form, qPrintable(QStringLiteral("mainform-era-%1").arg(i)));
    }
}

void TstMainForm::defaultsAskFirst()
{
    Form window;
    TMainForm &form = window.form;
    RecordingPrompter &prompter = window.prompter;
    // The value differs from the default of 3600, so a reset that should not have happened would
    // be seen.
    form.config().setText("OdometrEdit", "1200");
    // The prompter declines unless told otherwise, so the first try must ask and change nothing.
    form.mainMenu().item("DefaultButton")->trigger();
    // A recorded message is its title and its text joined by "|".
    QCOMPARE(prompter.shown.last(),
             QStringLiteral("Внимание!|Сбросить значение параметров во вкладках по умолчанию?"));
    QCOMPARE(form.config().state("OdometrEdit").text, QStringLiteral("1200"));
    // The same item with a consenting answer now resets both the model and the edit on the page.
    prompter.answer = true;
    form.mainMenu().item("DefaultButton")->trigger();
    QCOMPARE(form.config().state("OdometrEdit").text, QStringLiteral("3600"));
    QCOMPARE(form.findChild<QLineEdit *>("OdometrEdit")->text(), QStringLiteral("3600"));
}

// What of a page shows but not whole: a widget reaching out of the one that
// holds it (a scroll area's contents aside, which scroll), or a label whose
// text is cut.
static QStringList cutOff(QWidget *page)
{
    QStringList cut;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        // Only widgets on view have a settled place, so the caller must make the page current
        // first. Windows are not bound to their parent's area.
        if (!w->isVisible() || w->isWindow())
            continue;
        const QWidget *holder = w->parentWidget();
        // The contents of a scroll area are the child of its viewport, so the area itself is found
        // two steps up from them.
        const auto *scroll = qobject_cast<const QScrollArea *>(holder->parentWidget());
        const bool scrolls = scroll && scroll->widget() == w;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        // Both rectangles are in the holder's coordinates. In a holder 100 wide, a child at x 90
        // with a width of 20 reaches 110 and is reported.
        if (!scrolls && !holder->rect().contains(w->geometry()))
            cut << name;
        // The size hint of a label without word wrap is the width its text needs, so a narrower
        // label shows only part of it. Wrapped labels are left out because they can break the text
        // over lines.
        auto *label = qobject_cast<QLabel *>(w);
        if (label && !label->wordWrap() && !label->text().isEmpty() &&
            label->width() < label->sizeHint().width())
            cut << name + " \"" + label->text() + '"';
    }
    return cut;
}

// Every control of the table that holds a value or acts has its widget on the
// form, hidden ones hidden; each page shows whole, and is shot for a look.
void TstMainForm::everyControlIsOnItsPage()
{
    Form window;
    TMainForm &form = window.form;
    // The service is switched on first, so the pages are checked and shot with its controls in
    // that state.
    form.config().click("ERAButton");
    const ConfigModel &model = form.config();
    for (const QString &name : model.controlNames()) {
        QWidget *widget = form.findChild<QWidget *>(name);
        // Only a panel may be without a widget; a missing control of any other kind fails on the
        // next check.
        if (model.declarationOf(name)->kind == ControlKind::Panel && !widget)
            continue; // a panel of a page no control is on yet
        QVERIFY2(widget, qPrintable(name));
        // isHidden() tells the widget's own state even when its page is not current. isVisible()
        // would be false for everything on the pages behind.
        QCOMPARE(widget->isHidden(), !model.state(name).visible);
    }
    // Spin buttons carry the form's names.
    for (const char *name : {"AccelerationSpinButtons", "TimeActiveSpinButtonsIGN",
                             "TimeActiveSpinButtons7", "LimtValueSignalSpinButtons5",
                             "DownLimitValueTempSpinButtons1", "TimeDelaySensorSpinButtons3"})
        QVERIFY2(form.findChild<QWidget *>(name), name);
    auto *pages = form.findChild<QTabWidget *>("MainPageControl");
    for (int tab = 0; tab < pages->count(); ++tab) {
        pages->setCurrentIndex(tab);
        auto *inner = qobject_cast<QTabWidget *>(pages->currentWidget());
        // A page without tabs of its own is measured as one. For a page with tabs, the loop below
        // measures each inner page while it is current.
        if (!inner) {
            const QStringList cut = cutOff(pages->currentWidget());
            QVERIFY2(cut.isEmpty(), qPrintable(pages->tabText(tab) + ": " + cut.join(", ")));
            shoot(&form, qPrintable(QStringLiteral("page-%1").arg(tab)));
        }
        // The test of inner in the condition makes the loop run zero times for a plain page.
        for (int page = 0; inner && page < inner->count(); ++page) {
            inner->setCurrentIndex(page);
            const QStringList cut = cutOff(inner->currentWidget());
            QVERIFY2(cut.isEmpty(), qPrintable(pages->tabText(tab) + " / " + inner->tabText(page) +
                                               ": " + cut.join(", ")));
            shoot(&form, qPrintable(QStringLiteral("page-%1-%2").arg(tab).arg(page)));
            // An inner page can hold a third row of tabs, whose pages are turned and measured in
            // the same way.
            auto *nested = qobject_cast<QTabWidget *>(inner->currentWidget());
            for (int sub = 0; nested && sub < nested->count(); ++sub) {
                nested->setCurrentIndex(sub);
                const QStringList cutInside = cutOff(nested->currentWidget());
                QVERIFY2(cutInside.isEmpty(),
                         qPrintable(nested->tabText(sub) + ": " + cutInside.join(", ")));
                shoot(&form,
                      qPrintable(QStringLiteral("page-%1-%2-%3").arg(tab).arg(page).arg(sub)));
            }
        }
    }
    // No frame stands empty: a group shows at least one of its controls.
    QStringList empty;
    for (const QGroupBox *box : form.findChildren<QGroupBox *>()) {
        // InfoPanel is exempt from the check, and a box that is hidden itself cannot stand empty
        // on the page.
        if (box->isHidden() || box->objectName() == QLatin1String("InfoPanel"))
            continue;
        const QList<QWidget *> inside = box->findChildren<QWidget *>();
        // Visibility is judged relative to the box, so boxes on pages that are not current are
        // judged rightly too. A box with no children at all also counts as empty.
        if (std::none_of(inside.begin(), inside.end(),
                         [box](const QWidget *w) { return w->isVisibleTo(box); }))
            empty << box->title();
    }
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(", ")));
}

// The pages are found by their tabs' source names: a translated window still
// has every control, under tabs and menus that show the translation.
void TstMainForm::translatedTabsKeepTheirPages()
{
    // Stands before the form, so the captions are already translated when the form is built, and
    // it outlives the form. Only the two contexts named here are marked.
    const MarkingTranslator english({QStringLiteral("TMainForm"), QStringLiteral("MainMenu")});
    Form window;
    TMainForm &form = window.form;
    const ConfigModel &model = form.config();
    auto *pages = form.findChild<QTabWidget *>("MainPageControl");
    for (const QString &name : model.controlNames()) {
        // The search starts from the tab widget and not from the form, so a control that ended up
        // outside the pages is not accepted. Panels are skipped, as they may have no widget.
        if (model.declarationOf(name)->kind != ControlKind::Panel)
            QVERIFY2(pages->findChild<QWidget *>(name), qPrintable(name));
    }
    // The mark in front of the source text proves that the caption went through the translator.
    // The first and the last tab are taken to catch a shift in their order.
    QCOMPARE(pages->tabText(0), MarkingTranslator::Mark + "Общие");
    QCOMPARE(pages->tabText(pages->count() - 1), MarkingTranslator::Mark + "ЭРА ГЛОНАСС");
    QCOMPARE(form.mainMenu().item("PortDoctorButton")->text(),
             MarkingTranslator::Mark + "Диагностика порта");
}

// The zone's editors follow its type; the list, its buttons and the group
// title follow the control points.
// Every pair of spin buttons sits beside a visible edit, and pressing it
// changes no value that only a hidden control holds; with the emergency-call
// service off and on, since that switch enables and disables controls.
void TstMainForm::spinButtonsGoWithVisibleEdits()
{
    Form window;
    TMainForm &form = window.form;
    ConfigModel &model = form.config();
    const QStringList names = model.controlNames();
    // The states are listed in the order of names, so the same index means the same control in the
    // snapshots before and after a press.
    const auto states = [&] {
        QList<ControlState> all;
        for (const QString &name : names)
            all << model.state(name);
        return all;
    };
    // The first pass runs with the service as the form opens, the second after one click on its
    // switch.
    for (int service = 0; service < 2; ++service) {
        if (service)
            model.click("ERAButton");
        int pressed = 0;
        for (QWidget *buttons : form.findChildren<QWidget *>()) {
            if (!buttons->objectName().contains(QLatin1String("SpinButtons")))
                continue;
            const QString what = buttons->objectName();
            // The edit is looked for under the parent of the buttons, so a pair needs a holder
            // that has its edit in it too.
            auto *edit = buttons->parentWidget()->findChild<QLineEdit *>();
            QVERIFY2(edit && model.has(edit->objectName()), qPrintable(what));
            const QString name = edit->objectName();
            // The buttons, the edit and the model's state must agree on what is hidden; a pair
            // left over beside a hidden edit fails here.
            QVERIFY2(buttons->isHidden() == edit->isHidden(), qPrintable(what));
            QVERIFY2(buttons->isHidden() == !model.state(name).visible, qPrintable(what));
            if (buttons->isHidden() || !buttons->isEnabled())
                continue;
            // Taken anew for each pair, so the changes of earlier presses are not counted against
            // this one.
            const QList<ControlState> before = states();
            buttons->findChildren<QToolButton *>().value(0)->click();
            const QList<ControlState> after = states();
            for (qsizetype i = 0; i < names.size(); ++i) {
                // A press may change several visible controls or none. It fails only if a control
                // that is hidden after the press has changed, since the user could not see that
                // happen.
                if (after[i] != before[i])
                    QVERIFY2(after[i].visible,
                             qPrintable(what + QStringLiteral(" changed ") + names[i]));
            }
            ++pressed;
        }
        // Guards against a pass with nothing tested: if the lookup by name found no pairs, the
        // loop above would succeed without a single press.
        QVERIFY2(pressed > 10, qPrintable(QString::number(pressed)));
    }
}

// A service laptop's 1366×768 screen, less a title bar and a panel, holds
// the whole window: its minimum fits 1366×728 and it opens within the
// screen's room; what its pages hold beyond that scrolls.
void TstMainForm::fitsASmallScreen()
{
    Form window;
    TMainForm &form = window.form;
    // The layout's minimum and an explicitly set one are separate values; the larger of each
    // dimension is what the window really needs.
    const QSize least = form.minimumSizeHint().expandedTo(form.minimumSize());
    QVERIFY2(least.width() <= 1366 && least.height() <= 728,
             qPrintable(QStringLiteral("%1×%2").arg(least.width()).arg(least.height())));
    const QRect room = form.screen()->availableGeometry();
    // Every row of tabs shows whole, unless the screen has no more room.
    auto *pages = form.findChild<QTabWidget *>("MainPageControl");
    for (int tab = 0; tab < pages->count(); ++tab) {
        pages->setCurrentIndex(tab);
        // Lets the layout of the newly shown page settle before its widths are read.
        QCoreApplication::processEvents();
        for (const QTabWidget *tabs : pages->currentWidget()->findChildren<QTabWidget *>()) {
            const QTabBar *bar = tabs->tabBar();
            // Tab rows on inner pages that are not current have no meaningful width to compare.
            if (!bar->isVisible())
                continue;
            // A row narrower than its hint is accepted only when the window has nearly used up the
            // screen: in a room 1366 wide, from a window width of 1350.
            QVERIFY2(bar->width() >= bar->sizeHint().width() || form.width() >= room.width() - 16,
                     qPrintable(QStringLiteral("%1: %2 of %3")
                                    .arg(bar->tabText(0))
                                    .arg(bar->width())
                                    .arg(bar->sizeHint().width())));
        }
    }
    // Nor does any other window need more than that screen.
    form.mainMenu().item("HistoryButton")->trigger();
    form.mainMenu().item("ProvisionButton")->trigger();
    form.mainMenu().item("PortDoctorButton")->trigger();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Menus, popups and tooltips are top-level widgets as well; only real windows and dialogs
        // are held to the limit.
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            continue;
        const QSize needs = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(needs.width() <= 1366 && needs.height() <= 728,
                 qPrintable(QStringLiteral("%1 needs %2×%3")
                                .arg(w->objectName())
                                .arg(needs.width())
                                .arg(needs.height())));
    }
    // The frame includes the title bar and borders, which also have to fit in the screen's room.
    const QRect frame = form.frameGeometry();
    QVERIFY2(frame.width() <= room.width() && frame.height() <= room.height(),
             qPrintable(QStringLiteral("%1×%2 on %3×%4")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(room.width())
                            .arg(room.height())));
}

// A window opens over the main window the first time, as far into the
// screen's room as it fits, and later where the user left it; one that
// places itself keeps its place. Then the main form's own windows.
void TstMainForm::windowsOpenOverTheMainWindow()
{
    QWidget main;
    main.setGeometry(200, 150, 400, 300);
    main.show();
    // The placer is made after its main window is shown and before the others are, so it sees
    // their first showing.
    new WindowPlacer(&main);
    const QRect room = main.screen()->availableGeometry();
    QWidget plain;
    plain.resize(200, 100);
    plain.show();
    QCOMPARE(plain.pos(), PlaceOver(plain.frameGeometry(), main.frameGeometry(), room));
    // Without this the check above could be met by a window that simply landed in the screen's
    // corner.
    QVERIFY(plain.pos() != room.topLeft());
    plain.hide();
    // Moved while hidden, then shown again: the second showing must not be treated as a first one.
    plain.move(10, 20); // the user's place
    plain.show();
    QCOMPARE(plain.pos(), QPoint(10, 20));
    QWidget placed;
    // Setting a position before the first showing is what marks a window as placing itself.
    placed.setGeometry(30, 40, 100, 50);
    placed.show();
    QCOMPARE(placed.geometry().topLeft(), QPoint(30, 40));
    QMenu popup;
    popup.addAction(QStringLiteral("x"));
    // A menu opens where it was asked to, so the placer must leave popups alone.
    popup.popup(QPoint(5, 6));
    QCOMPARE(popup.pos(), QPoint(5, 6));
    popup.close();

    Form window;
    TMainForm &form = window.form;
    // The registry's settings are a modal dialog: looked at while it runs.
    QPoint at;
    QPoint wanted;
    // trigger() below does not return while the dialog is open, so the look is scheduled
    // beforehand and runs in the dialog's loop. It also closes the dialog, without which the test
    // would hang.
    QTimer::singleShot(0, &form, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != &form && w->isVisible() && w->windowType() == Qt::Dialog) {
                at = w->pos();
                wanted = PlaceOver(w->frameGeometry(), form.frameGeometry(), room);
                w->close();
            }
        }
    });
    form.mainMenu().item("RegistrySetButton")->trigger();
    // Both points start as null. If no dialog had been seen they would be equal, and the
    // comparison alone would pass.
    QVERIFY(!wanted.isNull());
    QCOMPARE(at, wanted);
}

void TstMainForm::geozonesAndControlPoints()
{
    Form window;
    TMainForm &form = window.form;
    ConfigModel &model = form.config();
    auto *pages = form.findChild<QTabWidget *>("MainPageControl");
    auto *zones = form.findChild<QGroupBox *>("NumberGeoZoneCheckBox1");
    pages->setCurrentWidget(pages->widget(5));
    QVERIFY(zones && !zones->isChecked());
    // Ticking the zone's box enables its editors, such as the name checked next.
    zones->setChecked(true);
    QVERIFY(form.findChild<QLineEdit *>("NameGeoEdit1")->isEnabled());
    auto *type = form.findChild<QLabel *>("TypeGeoZoneLabel1");
    // A click on the type label turns the zone into a circle: the radius edit and its caption
    // appear, MaskSH1 is hidden and MaskDL1 is disabled.
    QTest::mouseClick(type, Qt::LeftButton);
    QCOMPARE(type->text(), QStringLiteral("окружность"));
    QCOMPARE(form.findChild<QLabel *>("RzLabel195")->text(), QStringLiteral("радиус"));
    QVERIFY(form.findChild<QLineEdit *>("MaskSH1")->isHidden());
    QVERIFY(form.findChild<QLineEdit *>("RadEdit1")->isVisibleTo(&form));
    QVERIFY(!form.findChild<QLineEdit *>("MaskDL1")->isEnabled());
    model.edit("NameGeoEdit1", "Депо");
    model.edit("MaskSH1_t", "55°45.2000N");
    model.edit("MaskDL1_t", "037°37.3000E");
    model.edit("RadEdit1", "1200");
    model.edit("DopuskGeoEdit1", "50");
    // The second zone keeps its initial type and is filled through MaskSH2, so the shot shows both
    // kinds.
    form.findChild<QGroupBox *>("NumberGeoZoneCheckBox2")->setChecked(true);
    model.edit("NameGeoEdit2", "Стоянка");
    model.edit("MaskSH2", "55°46.0000N");
    shoot(&form, "geozones");

    auto *inner = qobject_cast<QTabWidget *>(pages->currentWidget());
    inner->setCurrentIndex(1);
    auto *add = form.findChild<QPushButton *>("AddCP");
    auto *remove = form.findChild<QPushButton *>("DeleteCPButton");
    // The points are added as 7, then 3, to show that the list orders them by number and not by
    // time of entry: row 0 is 03.
    for (const char *number : {"7", "3"}) {
        model.edit("InputNumberCPEdit", number);
        model.edit("MaskEdit_sh", "55°45.0000N");
        // Compared as a QByteArray, since comparing two char pointers would compare addresses and
        // not text.
        model.edit("CPCommentEdit", number == QByteArray("7") ? "склад" : "въезд");
        add->click();
    }
    auto *list = form.findChild<QListWidget *>("CPListBox");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("КТ №03 / въезд"));
    QCOMPARE(form.findChild<QLabel *>("LabelKolPoint")->text(), QStringLiteral("2"));
    // Adding selects nothing, so there is no point to delete yet.
    QVERIFY(!remove->isEnabled());
    // The edits still hold number 3 from the last round, so this is a duplicate: it is refused
    // with a message and the list keeps its two points.
    add->click();
    QCOMPARE(window.prompter.shown.last(),
             QStringLiteral("Внимание!|Такая контрольная точка уже существует!"));
    // Row 1 is point 7. Selecting it loads its data into the edits and its number into the group
    // title.
    list->setCurrentRow(1);
    QVERIFY(remove->isEnabled());
    QCOMPARE(form.findChild<QGroupBox *>("CPGroupBox")->title(),
             QStringLiteral("Контрольная точка № 07"));
    QCOMPARE(form.findChild<QLineEdit *>("CPCommentEdit")->text(), QStringLiteral("склад"));
    shoot(&form, "controlpoints");
    remove->click();
    // Removing the point also clears the selection, and the button is disabled again even though
    // one point is left.
    QCOMPARE(list->count(), 1);
    QVERIFY(!remove->isEnabled());
}

// The type 4816 has no AIN3..AIN5 and no DIN6, DIN7: the window shows them
// disabled, and the standard layout back offline.
void TstMainForm::layoutOfTheTerminalType()
{
    Form window;
    TMainForm &form = window.form;
    // The type is set directly on the model, so the layout can be tested without a connection.
    form.config().setUpForDeviceType("4816");
    auto *pages = form.findChild<QTabWidget *>("MainPageControl");
    pages->setCurrentWidget(pages->widget(4));
    auto *inner = qobject_cast<QTabWidget *>(pages->currentWidget());
    for (const char *name : {"AnalogInCheckBox3", "DigitalInCheckBox6", "UseDigInComboBox7",
                             "TimeActiveSignalDigInEdit4", "ProtokolComboBox"})
        QVERIFY2(!form.findChild<QWidget *>(name)->isEnabled(), name);
    // DIN4 exists on this type, so its use stays open to choice while its neighbours from the loop
    // are closed.
    QVERIFY(form.findChild<QWidget *>("UseDigInComboBox4")->isEnabled());
    // 1-Wire holds its own pages: the sensors' page with a sensor in use.
    form.config().setChecked("WireGroupBox", true);
    form.config().setChecked("UseWireSensorGroupBox1", true);
    inner->setCurrentIndex(4);
    auto *wire = qobject_cast<QTabWidget *>(inner->currentWidget());
    QVERIFY(wire);
    QCOMPARE(wire->tabText(1), QStringLiteral("Датчики температуры"));
    wire->setCurrentIndex(1);
    shoot(&form, "sensors");
    inner->setCurrentIndex(1);
    auto *scroll = qobject_cast<QScrollArea *>(inner->currentWidget());
    // The page is taller than its view; scrolled to the end, the shot shows the lower inputs.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    shoot(&form, "inputs-4816");
    // An identifier the terminal reports fills the edit it was asked for.
    emit form.terminal().oneWireIdentifier("IDSensorEdit2", "28FF6A0B0000001C");
    QCOMPARE(form.config().state("IDSensorEdit2").text, QStringLiteral("28FF6A0B0000001C"));
    // The five controls disabled above must all come back with the standard layout.
    form.config().AdaptToDeviceType(IoVariant::Standard);
    for (const char *name : {"AnalogInCheckBox3", "DigitalInCheckBox6", "UseDigInComboBox7",
                             "TimeActiveSignalDigInEdit4", "ProtokolComboBox"})
        QVERIFY2(form.findChild<QWidget *>(name)->isEnabled(), name);
}

// Closing the service windows on a disconnect must not enable the main
// window that another window (the connection window) keeps disabled.
void TstMainForm::hiddenWindowsLeaveTheFormDisabled()
{
    Form f;
    // Stands in for the connection window, which keeps the main window disabled while it is open.
    f.form.setEnabled(false);
    f.form.terminal().disconnectBySilence();
    QVERIFY(!f.form.isEnabled());
}

void TstMainForm::updateCheckComparesTheIdentity_data()
{
    QTest::addColumn<QByteArray>("terminalList");
    QTest::addColumn<QByteArray>("gnssList");
    QTest::addColumn<QString>("terminalLink"); // empty: no update
    QTest::addColumn<QString>("gnssLink");

    // The identity panel shows hardware 11.2, firmware 01.30, module CSM5 01.03.
    QTest::newRow("newer firmware listed")
        << QByteArray("10:09.99\r\n11:01.31\r\n12:09.99\r\n")
        << QByteArray("CSM5:01.04\r\nCSM7:09.99\r\n") << "/downloads/TK-4816/4816rev11.bin"
        << "/downloads/TK-4816/gm17_p5_CSM_0104.bin";
    // Equal versions are no update. The lines for 10, 12 and CSM7 carry 09.99 in both rows, so a
    // comparison with the wrong line would report an update here.
    QTest::newRow("the panel's firmware listed")
        << QByteArray("10:09.99\r\n11:01.30\r\n12:09.99\r\n")
        << QByteArray("CSM5:01.03\r\nCSM7:09.99\r\n") << QString() << QString();
}

// A connect starts the delayed update check with the versions the identity
// panel shows.
void TstMainForm::updateCheckComparesTheIdentity()
{
    QFETCH(QByteArray, terminalList);
    QFETCH(QByteArray, gnssList);
    QFETCH(QString, terminalLink);
    QFETCH(QString, gnssLink);
    HttpTestServer server;
    // The root page is served because the check first asks whether the server can be reached.
    server.serve("/", 200, "<html>updates</html>");
    server.serve("/downloads/TK-4816/4816ver.txt", 200, terminalList);
    server.serve("/downloads/TK-4816/gm17csmver.txt", 200, gnssList);

    PtyPair pty;
    Form window(pty.path().toLocal8Bit());
    TMainForm &form = window.form;
    Terminal &terminal = form.terminal();
    UpdateService &updates = form.updates();
    // Removes the saved settings however the test ends, as a failed check returns early. Declared
    // after the window, it runs while the update service still exists.
    const auto forget = qScopeGuard([&] { QFile::remove(updates.settingsPath()); });
    UpdateSettings settings;
    settings.AutoUpdate = false; // the terminal's versions only
    settings.UpdateServer = server.url().toString();
    updates.setSettings(settings);
    QVERIFY(updates.SaveUpdateSettings()); // the connection window reads them back

    form.openConnectionWindow();
    TStartForm &start = form.startForm();
    const QByteArray answer = frameOf(char(0x81) + TestIdentityBody("4816", "866104023456789")) +
                              frameOf(QByteArray::fromHex("800100"));
    start.search().tick();
    QCOMPARE(pty.read(11), frameOf(Terminal::identityRequest()));
    QVERIFY(pty.write(answer));
    QTRY_VERIFY(start.search().answered());
    start.search().tick();
    // From here the terminal has to answer again, as connecting sends its own identity request.
    start.findChild<QPushButton *>("OkButton")->click();
    QCOMPARE(pty.read(11), frameOf(Terminal::identityRequest()));
    QVERIFY(pty.write(answer));
    // The firmware version shown here is the one the check compares with the list, so it has to be
    // in place first.
    QTRY_COMPARE(form.findChild<QLabel *>("labelTerm")->text(), QStringLiteral("01.30"));

    // Main-timer ticks up to the delayed check, every keep-alive answered.
    RecordingPort sent;
    // From now on the requests go to the recorder and the answers are handed straight to the
    // terminal, so the loop below needs no waiting on the pty.
    terminal.setOutputPort(&sent);
    // Runs before the recorder is destroyed, so the terminal is not left with a pointer to it.
    const auto unhook = qScopeGuard([&] { terminal.setOutputPort(nullptr); });
    // Set up before the ticks, so it is already listening when the check starts.
    QSignalSpy finished(&updates, &UpdateService::checkFinished);
    // Stops as soon as the check runs, and after DelayedCheckTicks + 2 ticks at the latest, so a
    // check that never starts fails below and does not loop forever.
    for (int i = 0; i <= UpdateService::DelayedCheckTicks + 1 && !updates.isChecking(); ++i) {
        terminal.tick();
        for (const QByteArray &request : sent.takePayloads()) {
            QCOMPARE(request, Terminal::identityRequest());
            // Each keep-alive must be answered; unanswered ones would add up to a disconnect by
            // silence before the delayed check is due.
            terminal.SerialComm1DataAvailable(answer);
        }
    }
    QVERIFY(terminal.connected());
    QVERIFY(updates.isChecking());
    QVERIFY(finished.wait(10000));

    // The exact list fixes the order, one reachability request and then the two version lists, and
    // shows that no update file is fetched by the check itself.
    QCOMPARE(server.targets(), (QList<QByteArray>{"HEAD /", "GET /downloads/TK-4816/4816ver.txt",
                                                  "GET /downloads/TK-4816/gm17csmver.txt"}));
    const UpdateResult &result = updates.result();
    QVERIFY(result.ServerReachable);
    QCOMPARE(result.TerminalUpdate, !terminalLink.isEmpty());
    QCOMPARE(result.TerminalLink.path(), terminalLink);
    QCOMPARE(result.GnssUpdate, !gnssLink.isEmpty());
    QCOMPARE(result.GnssLink.path(), gnssLink);
    // The window with the link depends on the terminal's firmware: it is shown in the first row
    // and stays hidden in the second.
    QCOMPARE(form.findChild<QWidget *>("ShowLinkForm")->isVisible(), !terminalLink.isEmpty());
}

QTEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
