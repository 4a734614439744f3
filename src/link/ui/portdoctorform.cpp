/*
 * Shows the result of a port examination as a scrolling column of boxes and lets the user copy the
 * whole report or a single fix. The constructor builds only the frame: summary, scroll area and
 * buttons. The content arrives through recheck(), run by the recheck button and when the program
 * shows the window; it calls the supplied function and hands the result to display(). That method
 * keeps the report in m_report, which the copy button reads, and rebuilds the boxes through
 * portBox() and problemRow(). The window is sized once, after the first display, because its
 * height is measured from the boxes then present.
 */
#include "link/ui/portdoctorform.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {

namespace {

// Plain text format keeps characters such as '<' in a path or command from being taken for markup.
// Word wrap makes the label's height depend on its width, which is what fitToReport() measures.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

TPortDoctorForm::TPortDoctorForm(Examine examine, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_examine(std::move(examine))
{
    setObjectName(QStringLiteral("PortDoctorForm"));
    setWindowTitle(tr("Диагностика порта"));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("DoctorSummary"));
    QFont bold = m_summary->font();
    bold.setBold(true);
    m_summary->setFont(bold);

    m_scroll = new QScrollArea(this);
    // The content widget follows the viewport's width, so long text wraps instead of running out
    // sideways, where no scroll bar would reach it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_contentLayout = new QVBoxLayout(m_content);
    m_scroll->setWidget(m_content);

    auto *recheckButton = new QPushButton(tr("Проверить снова"), this);
    recheckButton->setObjectName(QStringLiteral("RecheckButton"));
    connect(recheckButton, &QPushButton::clicked, this, &TPortDoctorForm::recheck);
    auto *copyButton = new QPushButton(tr("Копировать"), this);
    copyButton->setObjectName(QStringLiteral("CopyButton"));
    copyButton->setToolTip(tr("Весь отчет в буфер обмена"));
    // The report is read at the click, not when the connection is made, so the copy matches the
    // latest display().
    connect(copyButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_report.text()); });
    auto *closeButton = new QPushButton(tr("Закрыть"), this);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(recheckButton);
    buttons->addWidget(copyButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);
}

// Runs the examination in the calling thread, so the window does not repaint until it returns. The
// function must not be empty: calling an empty std::function throws std::bad_function_call.
void TPortDoctorForm::recheck()
{
    display(m_examine());
}

// Each opening looks again: a cable may have been moved meanwhile.
void TPortDoctorForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; that does not examine the ports again.
    if (!event->spontaneous())
        recheck();
    if (!m_fitted) {
        m_fitted = true;
        fitToReport();
    }
}

// As tall as the first report, up to most of the screen; later reports
// scroll, and the user's size stays.
void TPortDoctorForm::fitToReport()
{
    constexpr int Width = 680;
    // Room for the vertical bar is set aside even if it stays hidden, so its appearance cannot
    // wrap the text into more lines than were measured. With side margins of 9, a frame of 1 and a
    // bar of 16, the content gets 680 - 18 - 2 - 16 = 644 pixels.
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    const int contentWidth = Width - layout()->contentsMargins().left() -
                             layout()->contentsMargins().right() - 2 * m_scroll->frameWidth() -
                             scrollBar;
    const int content = m_contentLayout->totalHeightForWidth(contentWidth);
    // Taking the scroll area's own hint out of the whole leaves the summary, the buttons, the
    // spacing and the margins. The frame is added back because the content height does not include
    // it.
    const int around = layout()->totalSizeHint().height() - m_scroll->sizeHint().height() +
                       2 * m_scroll->frameWidth();
    // The fallback limit when no screen is known. Otherwise 85 percent is allowed: 1000 available
    // pixels give 850.
    int room = 700;
    if (const QScreen *shown = screen())
        room = shown->availableGeometry().height() * 85 / 100;
    resize(Width, std::clamp(around + content, 240, room));
}

void TPortDoctorForm::display(const DoctorReport &report)
{
    m_report = report;
    // takeAt() only detaches the layout item, while the widget stays a child of m_content, so both
    // are deleted here. The widget is fetched before its item goes; for the stretch it is null,
    // and deleting null does nothing.
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_summary->setText(report.healthy() ? tr("Проблем не найдено.")
                                        : tr("Найдено проблем: %1.").arg(report.problemCount()));
    // Problems that belong to no port come first, in a box that exists only if there are some. The
    // empty state text tells portBox() that this is not a port.
    if (!report.problems.isEmpty())
        m_contentLayout->addWidget(portBox(tr("Система"), QString(), report.problems, QString()));
    for (const DoctorPort &port : report.ports)
        m_contentLayout->addWidget(
            portBox(port.path, port.description(), port.problems, port.stateText()));
    // The stretch takes up spare height, so a short report stays at the top instead of spreading
    // its boxes apart.
    m_contentLayout->addStretch();
    // Shown now, not at the next turn of the event loop, so that the
    // window's first size can be taken from them.
    for (QGroupBox *box : m_content->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        box->show();
    // A new report is read from its top, laid out at once rather than after a stale frame.
    m_contentLayout->activate();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Builds one box of the report. An empty `stateText` marks the system box, so a port needs a
// non-empty one to get its state line and its object name.
QWidget *TPortDoctorForm::portBox(const QString &title, const QString &description,
                                  const QList<PortProblem> &problems, const QString &stateText)
{
    const bool isPort = !stateText.isEmpty();
    auto *box = new QGroupBox(title, m_content);
    box->setObjectName(isPort ? QStringLiteral("DoctorPort") : QStringLiteral("DoctorSystem"));
    auto *layout = new QVBoxLayout(box);
    if (!description.isEmpty())
        layout->addWidget(plainLabel(description, box));
    if (isPort) {
        QLabel *state = plainLabel(stateText, box);
        state->setObjectName(QStringLiteral("DoctorState"));
        // The colour follows the problem list rather than the wording of the state: green without
        // problems, red with at least one.
        state->setStyleSheet(problems.isEmpty() ? QStringLiteral("color: #1a7f37;")
                                                : QStringLiteral("color: #c62828;"));
        QFont bold = state->font();
        bold.setBold(true);
        state->setFont(bold);
        layout->addWidget(state);
    }
    for (const PortProblem &problem : problems)
        layout->addWidget(problemRow(problem));
    return box;
}

// The row starts as a child of m_content, and adding it to the box's layout makes it a child of
// the box. Deleting the box in display() therefore deletes its rows too.
QWidget *TPortDoctorForm::problemRow(const PortProblem &problem)
{
    auto *row = new QWidget(m_content);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    QLabel *text = plainLabel(problem.text, row);
    text->setObjectName(QStringLiteral("DoctorProblem"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    // A problem without a command ends here, with neither the framed field nor the copy button.
    if (problem.fix.isEmpty())
        return row;

    QLabel *fix = plainLabel(problem.fix, row);
    fix->setObjectName(QStringLiteral("DoctorFix"));
    fix->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fix->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fix->setFrameShape(QFrame::StyledPanel);
    fix->setMargin(4);
    fix->setStyleSheet(QStringLiteral("background: palette(base);"));
    auto *copy = new QPushButton(tr("Копировать команду"), row);
    copy->setObjectName(QStringLiteral("CopyFixButton"));
    // The lambda keeps its own copy of the command, since `problem` is a reference into a report
    // that the next recheck replaces.
    const QString command = problem.fix;
    connect(copy, &QPushButton::clicked, this,
            [command] { QApplication::clipboard()->setText(command); });
    auto *fixLine = new QHBoxLayout;
    fixLine->addWidget(fix, 1);
    fixLine->addWidget(copy, 0, Qt::AlignTop);
    layout->addLayout(fixLine);
    return row;
}

} // namespace tk
