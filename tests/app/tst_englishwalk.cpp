/*
 * Runs the main window in English, once offline and once connected to a simulated terminal, and
 * fails if a text it reads holds a Cyrillic letter. Walk reads captions, tooltips, item models and
 * charts from the widgets on view and gathers the offenders, while walkPages and walkMenuWindows
 * bring pages and windows up for it to read. Each walking test joins its findings into one failure
 * message, so a single run lists them together. The translation is installed in initTestCase,
 * before the first form is built.
 */
#include "app/mainform.h"
#include "app/mainmenu.h"
#include "common/uilanguage.h"
#include "dialogue/devicesearch.h"
#include "dialogue/ui/startform.h"
#include "support/recordingprompter.h"
#include "support/shots.h"
#include "support/simprocess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tk;

namespace {

// One matching character is enough: "GPS", "12" and an empty text pass, while "GPS да" counts as
// Russian.
bool russian(const QString &text)
{
    // The range is the Unicode block U+0400 to U+04FF, both ends included. Being static, the
    // pattern is compiled once, though it is used for each text of each widget.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

// Collects the Russian texts a window shows, each with the object that shows it.
class Walk
{
public:
    void check(const QString &where, const QString &text)
    {
        if (russian(text))
            m_found << where + QStringLiteral(": ") + text;
    }

    // The path grows with each submenu, so an item B in a menu A is reported under ".../A". A
    // hidden action is skipped together with its submenu, since the user can open neither.
    void menu(const QString &where, const QList<QAction *> &actions)
    {
        for (QAction *action : actions) {
            if (!action->isVisible())
                continue;
            check(where, action->text());
            check(where, action->toolTip());
            if (action->menu())
                menu(where + '/' + action->text(), action->menu()->actions());
        }
    }

    // Only top-level cells are read, as index(r, c) is asked without a parent; the children of a
    // tree model are not visited.
    void model(const QString &where, const QAbstractItemModel *m)
    {
        // A view may have no model set, and then it has no items to read.
        if (!m)
            return;
        for (int c = 0; c < m->columnCount(); ++c)
            check(where, m->headerData(c, Qt::Horizontal).toString());
        // At most 200 rows are read: a model with 1000 rows is checked from row 0 to row 199.
        for (int r = 0; r < qMin(m->rowCount(), 200); ++r) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                check(where, m->data(i).toString());
                check(where, m->data(i, Qt::ToolTipRole).toString());
            }
        }
    }

    void chart(const QString &where, const QChart *chart)
    {
        check(where, chart->title());
        for (const QAbstractAxis *axis : chart->axes())
            check(where, axis->titleText());
        // A series name is read here because it appears in the chart's legend and not in a widget
        // of its own.
        for (const QAbstractSeries *series : chart->series())
            check(where, series->name());
    }

    void widget(QWidget *w)
    {
        // A finding is named by class and object name, such as "QLabel labelTip", with "-" for an
        // unnamed widget, so that it can be traced back to the form.
        const QString where = QString::fromLatin1(w->metaObject()->className()) + ' ' +
                              (w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName());
        // Only a window has a title bar; a title set on an embedded widget is not shown.
        if (w->isWindow())
            check(where, w->windowTitle());
        check(where, w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            check(where, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            check(where, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            check(where, group->title());
        else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(where, tabs->tabText(i));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // The items are read from the box itself, so its list need not be opened.
            for (int i = 0; i < combo->count(); ++i)
                check(where, combo->itemText(i));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            model(where, view->model());
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            check(where, line->placeholderText());
        else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
            check(where, text->placeholderText());
            // The others show the terminal's own journal and log.
            if (text->objectName() == QLatin1String("MainMemo"))
                check(where, text->toPlainText());
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            check(where, spin->specialValueText());
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            menu(where, bar->actions());
        else if (auto *view = qobject_cast<QChartView *>(w))
            chart(where, view->chart());
        // The line edit inside a spin box gives only its placeholder to the walk, so the shown
        // value with prefix and suffix has to be read from the spin box.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            check(where, spin->text()); // a suffix shows in its text
    }

    // The window and what of it is shown now.
    void window(QWidget *top)
    {
        // findChildren leaves out the widget it starts from, so the window itself is read first.
        widget(top);
        for (QWidget *w : top->findChildren<QWidget *>()) {
            // Widgets on a tab page that is not current are not visible to the window, which is
            // why the pages must be turned before each walk. Child windows are left out because
            // they are walked as windows of their own.
            if (w->isVisibleTo(top) && !w->isWindow())
                widget(w);
        }
    }

    void text(const QString &where, const QStringList &texts)
    {
        for (const QString &t : texts)
            check(where, t);
    }

    // The same menu bar and labels are read again for each page walked, so repeats are dropped;
    // the first of each keeps its place in the order.
    QStringList found() const
    {
        QStringList unique = m_found;
        unique.removeDuplicates();
        return unique;
    }

private:
    QStringList m_found;
};

// Every page of the main window, inner tabs too, shown in turn.
void walkPages(Walk &walk, TMainForm &form, const char *shotPrefix)
{
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("MainPageControl"));
    // A failed check here leaves only this helper. The calling test is marked as failed but goes
    // on with its next statement.
    QVERIFY(pages);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // The search goes to any depth below the page but does not include the page itself, so a
        // page that is itself a tab widget is put in front.
        QList<QTabWidget *> inner = pages->widget(i)->findChildren<QTabWidget *>();
        if (auto *own = qobject_cast<QTabWidget *>(pages->widget(i)))
            inner.prepend(own);
        walk.window(&form);
        shoot(&form, qPrintable(QStringLiteral("%1-tab%2").arg(shotPrefix).arg(i)));
        for (QTabWidget *tabs : inner) {
            for (int j = 0; j < tabs->count(); ++j) {
                tabs->setCurrentIndex(j);
                walk.window(&form);
                // The parts after the prefix are main page, tab widget within it and its page:
                // en-offline-tab2-0-1 is the second page of the first tab widget on the third main
                // page.
                shoot(&form, qPrintable(QStringLiteral("%1-tab%2-%3-%4")
                                            .arg(shotPrefix)
                                            .arg(i)
                                            .arg(inner.indexOf(tabs))
                                            .arg(j)));
            }
        }
    }
}

// Closed windows may live on as hidden top-level widgets, and an open menu is a top-level widget
// too; neither counts as an opened window.
QList<QWidget *> shownWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            shown << w;
    }
    return shown;
}

// Opens each menu item's window, walks it and closes it again.
void walkMenuWindows(Walk &walk, TMainForm &form, const QStringList &items)
{
    for (const QString &item : items) {
        // An item must exist and be enabled in the present state, so each test passes a list that
        // fits its connection.
        QAction *action = form.mainMenu().item(item);
        QVERIFY2(action && action->isEnabled(), qPrintable(item));
        // Taken before the trigger, so that the main form and windows already open are not
        // mistaken for the item's own.
        const QList<QWidget *> before = shownWindows();
        // A dialog that runs its own loop is walked from inside it, then closed.
        // The timer goes with this item: a window shown at once leaves it pending.
        bool modal = false;
        QTimer inside;
        inside.setSingleShot(true);
        inside.start(0);
        // For a modal dialog trigger() returns only after the dialog closes, so the zero timer
        // fires in the dialog's own loop. With no modal dialog it does nothing. The timer is
        // declared after the flag it captures and so is destroyed before it.
        QObject::connect(&inside, &QTimer::timeout, &form, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                modal = true;
                walk.window(dialog);
                shoot(dialog, qPrintable(QStringLiteral("en-") + item));
                // Closing ends the dialog's loop and lets trigger() return.
                dialog->close();
            }
        });
        action->trigger();
        if (modal)
            continue;
        QList<QWidget *> opened;
        (void)QTest::qWaitFor(
            [&] {
                // The condition is polled many times, so the list starts afresh on each try.
                opened.clear();
                for (QWidget *w : shownWindows()) {
                    if (!before.contains(w))
                        opened << w;
                }
                return !opened.isEmpty();
            },
            2000);
        QVERIFY2(!opened.isEmpty(), qPrintable(item + QStringLiteral(" opened no window")));
        for (QWidget *w : opened) {
            walk.window(w);
            shoot(w, qPrintable(QStringLiteral("en-") + item));
            // A window left open would be in the next item's snapshot and could not be recognised
            // as newly opened.
            w->close();
        }
    }
}

} // namespace

class TstEnglishWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void choiceIsRemembered();
    void offlineWindowsSpeakEnglish();
    void connectedWindowsSpeakEnglish();

private:
    QTemporaryDir m_home;
};

void TstEnglishWalk::initTestCase()
{
    // A home of its own: the registry and settings other tests leave hold
    // their data, which is not the windows' text.
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(InstallUiTranslations(UiLanguage::English),
             "the English translation is not in the program's resources");
}

void TstEnglishWalk::choiceIsRemembered()
{
    QCOMPARE(ParseUiLanguage("en"), UiLanguage::English);
    QCOMPARE(ParseUiLanguage("ru"), UiLanguage::Russian);
    // An unknown code and an empty one give no language at all, not a default one.
    QVERIFY(!ParseUiLanguage("de"));
    QVERIFY(!ParseUiLanguage(""));
    StoreUiLanguage(UiLanguage::English);
    QCOMPARE(StoredUiLanguage(), UiLanguage::English);
    // Both values are stored and read back, so a fixed default could not pass for a remembered
    // choice.
    StoreUiLanguage(UiLanguage::Russian);
    QCOMPARE(StoredUiLanguage(), UiLanguage::Russian);
}

void TstEnglishWalk::offlineWindowsSpeakEnglish()
{
    qputenv("TK4816_PORTS", "");
    RecordingPrompter prompter;
    TMainForm form;
    form.setPrompter(&prompter);
    form.session().setAutoTick(false);
    form.show();
    Walk walk;

    form.openConnectionWindow();
    walk.window(&form.startForm());
    shoot(&form.startForm(), "en-startform");
    // The connection window keeps the main window disabled, so it is dismissed before the menus
    // are used.
    form.startForm().findChild<QPushButton *>("ChancelButton")->click();

    walkPages(walk, form, "en-offline");
    walkMenuWindows(walk, form,
                    {"ProvisionButton", "HistoryButton", "CSDButton", "UpdateSetButton",
                     "ProxyServerButton", "PortDoctorButton", "RegistrySetButton"});
    // The language in use is ticked; another is kept for the next start.
    QAction *russian = form.mainMenu().item("RussianLanguage");
    QAction *english = form.mainMenu().item("EnglishLanguage");
    QVERIFY(english->isChecked() && !russian->isChecked());
    // Only the stored choice and the tick change here; the running window stays in English.
    russian->trigger();
    QCOMPARE(StoredUiLanguage(), UiLanguage::Russian);
    QVERIFY(russian->isChecked() && !english->isChecked());
    // The count also shows that none of the menu windows walked before put up a message.
    QCOMPARE(prompter.shown.size(), 1); // the restart it needs is told
    english->trigger();
    QCOMPARE(StoredUiLanguage(), UiLanguage::English);
    QCOMPARE(prompter.shown.size(), 1);               // the one in use: nothing to wait for
    form.mainMenu().item("DefaultButton")->trigger(); // asks first
    walk.text("message", prompter.shown);
    QVERIFY2(!prompter.shown.isEmpty(), "the defaults asked nothing");

    const QStringList found = walk.found();
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

void TstEnglishWalk::connectedWindowsSpeakEnglish()
{
    // Destruction runs in reverse: the form goes before the prompter it uses, and the simulator is
    // stopped before its state folder is removed.
    QTemporaryDir state;
    SimProcess sim;
    QVERIFY2(sim.start({"--state", state.path()}), qPrintable(sim.error()));
    // The port is known only after start() has read the simulator's "PORT " line.
    qputenv("TK4816_PORTS", sim.port().toLocal8Bit());
    RecordingPrompter prompter;
    prompter.answer = false;
    QTemporaryDir downloads;
    TMainForm form;
    form.setPrompter(&prompter);
    form.session().setAutoTick(false);
    form.transfers().setWorkingFolder(downloads.path());
    form.show();
    Walk walk;

    form.openConnectionWindow();
    DeviceSearch &search = form.startForm().search();
    // A tick with ports left sends a probe, whose answer is awaited before the next tick. A tick
    // with none left ends the search. The bound of 20 keeps the loop finite.
    for (int i = 0; i < 20 && search.isActive(); ++i) {
        const qsizetype before = search.found().size();
        // Read before the tick, which may use up the last port.
        const bool probes = search.portsLeft() > 0;
        search.tick();
        if (probes)
            QVERIFY(QTest::qWaitFor([&] { return search.found().size() > before; }, 5000));
    }
    walk.window(&form.startForm());
    shoot(&form.startForm(), "en-startform-found");
    form.startForm().findChild<QPushButton *>("OkButton")->click();
    // The label shows "---" until the identity has arrived; walking sooner would read the offline
    // texts.
    QVERIFY(QTest::qWaitFor(
        [&] { return form.findChild<QLabel *>("labelTip")->text() != QStringLiteral("---"); },
        5000));

    walkPages(walk, form, "en-connected");
    walkMenuWindows(walk, form,
                    {"TelemetriaButton", "LogErrButton", "BlackBoxButton", "RequestFileImageButton",
                     "updateTermin", "updateRecive", "veiwLOG1", "BundleButton"});
    walk.text("message", prompter.shown);

    const QStringList found = walk.found();
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_MAIN(TstEnglishWalk)
#include "tst_englishwalk.moc"
