/*
 * Gives TPortDoctorForm ready reports and checks what its labels, boxes and buttons make of them,
 * looking widgets up by object name. JudgePorts builds the reports from facts filled in here, so
 * the machine's real ports play no part. The form fetches its report through a callback, once on
 * opening and again on a recheck, which lets a test change the answer between two looks.
 */
#include "link/portdoctorfacts.h"
#include "link/ui/portdoctorform.h"
#include "support/shots.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace tk;

namespace {

// In group 1000 only, not in dialout (20), so a 0660 node owned by root shuts this user out.
const DoctorUser Engineer{1000, QStringLiteral("engineer"), {1000}, false};

// The ids follow the driver: cdc_acm gets abcd:0123, any other driver 0403:6001. The node exists
// and belongs to dialout unless the caller changes that.
PortFacts port(const QString &name, const QString &driver, uint mode, uint owner)
{
    PortFacts p;
    p.path = "/dev/" + name;
    p.sysName = name;
    p.vendorId = driver == "cdc_acm" ? "abcd" : "0403";
    p.productId = driver == "cdc_acm" ? "0123" : "6001";
    p.driver = driver;
    p.nodeExists = true;
    p.mode = mode;
    p.ownerUid = owner;
    p.groupId = 20;
    p.groupName = "dialout";
    return p;
}

// A port with every problem a port can have, a healthy one, one whose node is
// missing, and a CDC interface no driver took.
DoctorReport everyProblem()
{
    SystemFacts facts;
    facts.modemManagerRunning = true;
    // Collects three problems: mode 0660 with owner 0 refuses the engineer, minicom holds the
    // port, and ModemManager is running.
    PortFacts troubled = port("ttyACM0", "cdc_acm", 0660, 0);
    troubled.manufacturer = "ТК Телематика";
    troubled.product = "TK-4816";
    troubled.holders << PortHolder{4321, "minicom", 1000};
    // Healthy because the engineer owns it and the owner's bits in 0620 allow reading and writing.
    // ModemManager running is no problem for this ftdi_sio port.
    PortFacts fine = port("ttyUSB0", "ftdi_sio", 0620, 1000);
    PortFacts missing = port("ttyACM1", "cdc_acm", 0660, 0);
    missing.nodeExists = false;
    facts.ports = {troubled, fine, missing};
    facts.lostInterfaces << LostInterface{"1-4:1.0", "abcd", "0123", false};
    return JudgePorts(facts, Engineer);
}

// Empty facts still give one problem, that no port was found, so the form has something to show.
DoctorReport nothingPluggedIn()
{
    return JudgePorts(SystemFacts{}, Engineer);
}

QStringList textsOf(const QList<QLabel *> &labels)
{
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    return texts;
}

} // namespace

class TstPortDoctorForm : public QObject
{
    Q_OBJECT
private slots:
    void showsEveryProblemWithItsFix();
    void opensAsTallAsItsReport();
};

void TstPortDoctorForm::showsEveryProblemWithItsFix()
{
    const QList<DoctorReport> reports{everyProblem(), nothingPluggedIn()};
    int examined = 0;
    // The counter both picks the report and counts the calls. The lambda holds references to the
    // two locals above, which outlive the form because they are declared before it. A call past
    // the second would get a default report from value().
    TPortDoctorForm form([&] { return reports.value(examined++); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(examined, 1);

    const DoctorReport &first = reports[0];
    QCOMPARE(form.findChild<QLabel *>("DoctorSummary")->text(),
             QStringLiteral("Найдено проблем: %1.").arg(first.problemCount()));
    QStringList titles;
    for (const QGroupBox *box : form.findChildren<QGroupBox *>("DoctorPort"))
        titles << box->title();
    QCOMPARE(titles, QStringList({"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyACM1"}));
    QCOMPARE(textsOf(form.findChildren<QLabel *>("DoctorState")),
             QStringList({"Проблем: 3", "Порт исправен.", "Проблем: 1"}));
    // Built in the order the form must show: the report's own problems first, then each port's.
    // The index used with the copy buttons below depends on it.
    QStringList fixes;
    for (const PortProblem &p : first.problems)
        fixes << p.fix;
    for (const DoctorPort &p : first.ports) {
        for (const PortProblem &problem : p.problems)
            fixes << problem.fix;
    }
    // One for the lost interface, three for ttyACM0, none for ttyUSB0 and one for ttyACM1.
    QCOMPARE(fixes.size(), 5);
    const QList<QLabel *> fixLabels = form.findChildren<QLabel *>("DoctorFix");
    QCOMPARE(textsOf(fixLabels), fixes);
    for (const QLabel *label : fixLabels)
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Every wrapped text shows whole at the window's size.
    QCoreApplication::processEvents();
    // heightForWidth() is the height the wrapped text needs at the label's present width; anything
    // less cuts off its last lines. Events are processed first so that the layout has settled.
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (label->isVisible() && label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(label->text()));
    }
    shoot(&form, "portdoctor-problems");
    shoot(form.findChild<QScrollArea *>()->widget(), "portdoctor-problems-whole");

    form.findChild<QPushButton *>("CopyButton")->click();
    QCOMPARE(QApplication::clipboard()->text(), first.text());
    // Index 2 is the busy problem of ttyACM0, after the lost interface and the access problem. A
    // button from the middle shows that each one copies its own fix.
    form.findChildren<QPushButton *>("CopyFixButton").at(2)->click();
    QCOMPARE(QApplication::clipboard()->text(), fixes.at(2));

    form.findChild<QPushButton *>("RecheckButton")->click();
    QCOMPARE(examined, 2);
    QCOMPARE(form.findChild<QLabel *>("DoctorSummary")->text(),
             QStringLiteral("Найдено проблем: 1."));
    // findChildren() also returns widgets that only wait for deleteLater(), so the old boxes must
    // have left the form by the time click() returns.
    QVERIFY(form.findChildren<QGroupBox *>("DoctorPort").isEmpty());
    QCOMPARE(form.findChildren<QGroupBox *>("DoctorSystem").size(), 1);
    QCOMPARE(textsOf(form.findChildren<QLabel *>("DoctorFix")),
             QStringList{"sudo dmesg | tail -n 30"});
    QCoreApplication::processEvents();
    shoot(&form, "portdoctor-noport");
}

// A short report opens a short window, whole; a long one scrolls within
// most of the screen.
void TstPortDoctorForm::opensAsTallAsItsReport()
{
    TPortDoctorForm small([] { return nothingPluggedIn(); });
    small.show();
    QVERIFY(QTest::qWaitForWindowExposed(&small));
    QCoreApplication::processEvents();
    auto *scroll = small.findChild<QScrollArea *>();
    // A scroll bar range of zero means that the whole report fits without scrolling.
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QVERIFY2(small.height() < 400, qPrintable(QString::number(small.height())));
    shoot(&small, "portdoctor-nothing");

    TPortDoctorForm large([] { return everyProblem(); });
    large.show();
    QVERIFY(QTest::qWaitForWindowExposed(&large));
    QVERIFY2(large.height() > small.height(),
             qPrintable(QStringLiteral("%1 %2").arg(large.height()).arg(small.height())));
    QVERIFY(large.height() <= large.screen()->availableGeometry().height());
}

// Widgets need a QApplication, which this main creates, unlike the guiless one.
QTEST_MAIN(TstPortDoctorForm)
#include "tst_portdoctorform.moc"
