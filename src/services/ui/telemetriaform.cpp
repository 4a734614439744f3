/*
 * Lays out the telemetry window and keeps it in step with a TelemetryMonitor and a DeviceCommands.
 * The build methods create named labels through makeLabel, which files them in m_labels; showView
 * then walks the monitor's view and applies text, colour and state to the labels it finds by name.
 * Format stages take a separate path: showFormatStage disables the data panel and lays a progress
 * panel over the window. Showing the window opens the monitor, while hiding it closes the monitor
 * and tells the commands. A second tab plots the history, exports it and clears it.
 */
#include "services/ui/telemetriaform.h"

#include "common/prompter.h"
#include "services/ui/historyplot.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {

namespace L = TelemetryLabels;

namespace {

// Default gives an invalid colour. showView tests for it first and leaves the inherited palette
// alone in that case.
QColor colourOf(LabelColour colour)
{
    switch (colour) {
    case LabelColour::Black:
        return Qt::black;
    case LabelColour::Blue:
        return QColor(0, 0, 255);
    case LabelColour::GrayText:
        return QColor(109, 109, 109);
    case LabelColour::LightGrey:
        return QColor(199, 199, 199);
    case LabelColour::Default:
        break;
    }
    return {};
}

// The 1-Wire rows are placed by hand: the identifiers move left once written.
constexpr int OneWireIdX = 136;
constexpr int OneWireValueX = 236;
constexpr int OneWireRowHeight = 22;

// The position is the option's bit number: entry i becomes box CBi and bit i of the byte in
// sendParameters, so reordering the list changes what is sent. Eight entries fill that byte. The
// macro only marks the texts for translation; buildParameterPanel looks them up.
constexpr const char *ParameterCaptions[] = {
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Использование АКБ"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Использовать диффпоправки"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Использовать assisted"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Чтение данных датчика 1 по RS485"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Чтение данных датчика 2 по RS485"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Чтение данных датчика 3 по RS485"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Чтение данных датчика RS232"),
    QT_TRANSLATE_NOOP("TTelemetriaForm", "Сформировать  МНД "),
};

QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setAlignment(Qt::AlignLeft);
    return box;
}

// For text that stays fixed: the label isn't entered in m_labels, so showView can't reach it.
QLabel *staticLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TTelemetriaForm::TTelemetriaForm(TelemetryMonitor &monitor, DeviceCommands &commands,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_monitor(monitor)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("TelemetriaForm"));
    setWindowTitle(tr("Телеметрия"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("TelemetryPages"));
    auto *current = new QWidget(m_pages);
    auto *currentLayout = new QVBoxLayout(current);
    currentLayout->addWidget(buildDataPanel(), 1);
    m_pages->addTab(current, tr("Текущие данные"));
    m_pages->addTab(buildHistory(), tr("История"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pages);
    buildProgressPanel();

    connect(&m_monitor, &TelemetryMonitor::viewChanged, this, &TTelemetriaForm::showView);
    connect(&m_commands, &DeviceCommands::formatStageChanged, this,
            &TTelemetriaForm::showFormatStage);
    // Connected after both tabs are in place. Adding the first tab already changes the current
    // index, and at that moment m_plot is still null.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { m_plot->refresh(); });
    // The connection brings later changes only, so the labels take the monitor's present view
    // here, once they all exist.
    showView();
}

// The object name is the key by which showView finds the label. Names must be unique in the
// window: a second label of the same name would replace the first in m_labels, and the first would
// no longer be updated.
QLabel *TTelemetriaForm::makeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // texts from the terminal
    m_labels.insert(label->objectName(), label);
    return label;
}

// Puts captions in column 0 and values in column 1, one grid row per entry from firstRow on. The
// next free row isn't returned, so callers that add more below work it out from the number of
// entries.
void TTelemetriaForm::addValueRows(QGridLayout *grid, int firstRow,
                                   std::span<const L::CaptionedValue> rows, QWidget *parent)
{
    for (const L::CaptionedValue &row : rows) {
        const QString text = QCoreApplication::translate("TelemetryLabels", row.captionText);
        // A caption with a name of its own is registered, so the view can change or grey it; one
        // without a name is a fixed text.
        QLabel *caption = row.caption ? makeLabel(row.caption, parent) : staticLabel(text, parent);
        if (row.caption)
            caption->setText(text);
        QLabel *value = makeLabel(row.value, parent);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, firstRow, 0);
        grid->addWidget(value, firstRow++, 1);
    }
    grid->setColumnStretch(1, 1); // room goes to the values, which vary
}

QWidget *TTelemetriaForm::buildDataPanel()
{
    // Set before the groups are built, because each of them takes m_dataPanel as its parent.
    m_dataPanel = new QWidget(this);
    m_dataPanel->setObjectName(QStringLiteral("RzPanel1"));
    auto *grid = new QGridLayout(m_dataPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(buildPower(), 0, 0);
    grid->addWidget(buildMotion(), 1, 0);
    // Spans rows 0 and 1, beside power and motion on the left and GSM and inputs on the right. The
    // rows from 3 down span all three columns.
    grid->addWidget(buildGnss(), 0, 1, 2, 1);
    grid->addWidget(buildGsm(), 0, 2);
    grid->addWidget(buildInputs(), 1, 2);
    grid->addWidget(buildAnalog(), 2, 0);
    grid->addWidget(buildOneWire(), 2, 1);
    grid->addWidget(buildSerial(), 2, 2);

    auto *mode = new QHBoxLayout;
    QLabel *caption = makeLabel(L::ModeCaption, m_dataPanel);
    QLabel *value = makeLabel(L::Mode, m_dataPanel);
    QFont bold = value->font();
    bold.setBold(true);
    caption->setFont(bold);
    value->setFont(bold);
    mode->addWidget(caption);
    mode->addWidget(value);
    mode->addStretch();
    grid->addLayout(mode, 3, 0, 1, 3);
    // Inside the panel, so that a format in progress disables them too.
    grid->addWidget(buildParameterPanel(), 4, 0, 1, 3);
    grid->addWidget(buildCommands(), 5, 0, 1, 3);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    return m_dataPanel;
}

QGroupBox *TTelemetriaForm::buildPower()
{
    QGroupBox *box = group(tr("Питание"), m_dataPanel);
    auto *grid = new QGridLayout(box);
    addValueRows(grid, 0, L::Power, box);
    auto *flags = new QHBoxLayout;
    for (const L::FlagLabel &f : L::PowerFlags)
        flags->addWidget(makeLabel(f.name, box));
    flags->addStretch();
    // The value rows take 0 to size - 1, so the size itself is the first free row for the flags.
    grid->addLayout(flags, int(std::size(L::Power)), 0, 1, 2);
    return box;
}

QGroupBox *TTelemetriaForm::buildGnss()
{
    QGroupBox *box = group(QStringLiteral("GNSS"), m_dataPanel);
    auto *grid = new QGridLayout(box);
    auto *receiver = new QHBoxLayout;
    auto *constellations = new QHBoxLayout;
    for (const L::FlagLabel &f : L::GnssFlags) {
        // Flags that have a count go on the second line, each followed by its number; the others
        // share the first.
        QHBoxLayout *line = f.count ? constellations : receiver;
        line->addWidget(makeLabel(f.name, box));
        if (f.count) {
            line->addWidget(makeLabel(f.count, box));
            line->addSpacing(10);
        }
    }
    receiver->addStretch();
    constellations->addStretch();
    grid->addLayout(receiver, 0, 0, 1, 2);
    grid->addLayout(constellations, 1, 0, 1, 2);
    addValueRows(grid, 2, L::Position, box);
    // Rows 0 and 1 hold the flag lines and the positions start at 2. With six positions the
    // modules would start at row 8 and the stretch that takes up spare height would be row 10.
    const int modules = 2 + int(std::size(L::Position));
    // The first two modules are shown here and the rest in buildGsm, so the two splits must change
    // together.
    addValueRows(grid, modules, std::span(L::Modules).first(2), box);
    grid->setRowStretch(modules + 2, 1);
    return box;
}

QGroupBox *TTelemetriaForm::buildMotion()
{
    QGroupBox *box = group(tr("Акселерометр"), m_dataPanel);
    auto *grid = new QGridLayout(box);
    int row = 0;
    for (const L::CaptionedValue &axis : L::Acceleration) {
        // The unit's square follows the value directly, wherever it ends.
        auto *value = new QHBoxLayout;
        value->setSpacing(0);
        value->addWidget(makeLabel(axis.value, box));
        // For these rows the caption field names the label of the small square. The visible
        // caption is a fixed label made from captionText below.
        QLabel *square = makeLabel(axis.caption, box);
        QFont small = square->font();
        small.setPointSizeF(small.pointSizeF() * 0.7);
        square->setFont(small);
        square->setAlignment(Qt::AlignTop);
        value->addWidget(square, 0, Qt::AlignTop);
        value->addStretch();
        grid->addWidget(
            staticLabel(QCoreApplication::translate("TelemetryLabels", axis.captionText), box), row,
            0);
        grid->addLayout(value, row++, 1);
    }
    grid->addWidget(staticLabel(tr("Состояние ТС"), box), row, 0);
    grid->addWidget(makeLabel(L::VehicleState, box), row, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QGroupBox *TTelemetriaForm::buildGsm()
{
    QGroupBox *box = group(QStringLiteral("GSM"), m_dataPanel);
    auto *grid = new QGridLayout(box);
    auto *flags = new QHBoxLayout;
    for (const L::FlagLabel &f : L::Gsm)
        flags->addWidget(makeLabel(f.name, box));
    flags->addStretch();
    grid->addLayout(flags, 0, 0, 1, 2);
    // Takes up where buildGnss stops: the entries of Modules after the first two.
    addValueRows(grid, 1, std::span(L::Modules).subspan(2), box);
    return box;
}

QGroupBox *TTelemetriaForm::buildInputs()
{
    QGroupBox *box = group(tr("Дискретные входы и выходы"), m_dataPanel);
    auto *grid = new QGridLayout(box);
    // Four to a row, so input 5 lands in row 1, column 1. The outputs are fixed at row 2 and the
    // counters at row 3, which leaves room for eight inputs at most.
    for (int i = 0; i < int(std::size(L::Inputs)); ++i)
        grid->addWidget(makeLabel(L::Inputs[i], box), i / 4, i % 4);
    for (int i = 0; i < int(std::size(L::Outputs)); ++i)
        grid->addWidget(makeLabel(L::Outputs[i], box), 2, i);
    auto *counters = new QGridLayout;
    addValueRows(counters, 0, L::Counters, box);
    grid->addLayout(counters, 3, 0, 1, 4);
    return box;
}

QGroupBox *TTelemetriaForm::buildAnalog()
{
    QGroupBox *box = group(tr("Аналоговые входы"), m_dataPanel);
    auto *grid = new QGridLayout(box);
    addValueRows(grid, 0, L::Analog, box);
    grid->setColumnStretch(1, 1);
    return box;
}

// This box has no layout on purpose: showView moves the identifiers sideways, and a layout would
// put them back. It also takes the missing layout as the sign that a label must be sized to its
// text.
QGroupBox *TTelemetriaForm::buildOneWire()
{
    QGroupBox *box = group(QStringLiteral(" 1-Wire "), m_dataPanel);
    // Starts below the group's title, whose height depends on the font.
    const int top = box->fontMetrics().height() + 8;
    QLabel *heading = makeLabel(L::OneWireValueHeading, box);
    heading->move(OneWireValueX, top);
    for (int k = 0; k < int(std::size(L::OneWire)); ++k) {
        const L::SensorRow &row = L::OneWire[k];
        // The heading has the first line, so sensor k is one line further down. With a font height
        // of 16, top is 24 and the rows are at 46, 68 and 90.
        const int y = top + OneWireRowHeight * (k + 1);
        makeLabel(row.caption, box)->move(10, y);
        makeLabel(row.id, box)->move(OneWireIdX, y);
        makeLabel(row.value, box)->move(OneWireValueX, y);
        // Remembered so that showView can put the identifier back when the view gives no position.
        m_designedX.insert(QLatin1String(row.id), OneWireIdX);
    }
    // Without a layout nothing else reserves the space. Four line heights cover the heading and
    // three sensor rows; with top at 24 the minimum height is 24 + 88 + 4 = 116.
    box->setMinimumSize(OneWireValueX + 70, top + OneWireRowHeight * 4 + 4);
    return box;
}

QGroupBox *TTelemetriaForm::buildSerial()
{
    QGroupBox *box = group(QStringLiteral(" RS232/RS485 "), m_dataPanel);
    auto *grid = new QGridLayout(box);
    grid->addWidget(staticLabel(QStringLiteral("RS232"), box), 0, 0);
    grid->addWidget(makeLabel(L::Rs232Data, box), 0, 1);
    grid->addWidget(makeLabel(L::Rs232Sensor, box), 0, 2);
    grid->addWidget(makeLabel(L::Rs232Value, box), 0, 3);
    // Row 0 belongs to RS232, hence k + 1. Only RS232 uses column 3, which takes the spare width.
    for (int k = 0; k < int(std::size(L::Rs485)); ++k) {
        const L::SensorRow &row = L::Rs485[k];
        grid->addWidget(makeLabel(row.caption, box), k + 1, 0);
        grid->addWidget(makeLabel(row.id, box), k + 1, 1);
        grid->addWidget(makeLabel(row.value, box), k + 1, 2);
    }
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget *TTelemetriaForm::buildCommands()
{
    struct Button
    {
        const char *name;
        const char *caption;
        const char *tip;
        DeviceCommands::Command command;
    };
    // Each entry makes one button. The captions are used as they stand, while the tips are marked
    // here and translated when the button is made.
    static constexpr Button Buttons[] = {
        {"RebootButton", "reboot GNSS",
         QT_TRANSLATE_NOOP("TTelemetriaForm", "Перезапустить приемник GNSS"),
         DeviceCommands::Command::RestartGnss},
        {"FormatButton", "format FLASH",
         QT_TRANSLATE_NOOP("TTelemetriaForm", "Форматировать flash память"),
         DeviceCommands::Command::Format},
        {"ShutdownButton", "reboot", QT_TRANSLATE_NOOP("TTelemetriaForm", "Выключить устройство"),
         DeviceCommands::Command::SwitchOff},
    };
    auto *row = new QWidget(m_dataPanel);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Button &b : Buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), row);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QCoreApplication::translate("TTelemetriaForm", b.tip));
        button->setMinimumWidth(110);
        // The handler keeps its own copy of the command and hands it to DeviceCommands; what
        // happens next comes back through formatStageChanged where it concerns a format.
        connect(button, &QPushButton::clicked, this,
                [this, command = b.command] { m_commands.run(command); });
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

// Kept for the terminals that take option bits; not shown in this version.
QWidget *TTelemetriaForm::buildParameterPanel()
{
    auto *panel = new QWidget(m_dataPanel);
    panel->setObjectName(QStringLiteral("ParameterPanel"));
    auto *layout = new QGridLayout(panel);
    for (int i = 0; i < int(std::size(ParameterCaptions)); ++i) {
        auto *box = new QCheckBox(
            QCoreApplication::translate("TTelemetriaForm", ParameterCaptions[i]), panel);
        box->setObjectName(QStringLiteral("CB%1").arg(i));
        // Only the first box starts ticked, so an untouched panel stands for an options byte of 1.
        box->setChecked(i == 0);
        layout->addWidget(box, i / 2, i % 2);
        // Appended in bit order, which sendParameters relies on.
        m_parameterBoxes << box;
    }
    auto *apply = new QPushButton(tr("Изменить параметры"), panel);
    apply->setObjectName(QStringLiteral("ParametrWork"));
    connect(apply, &QPushButton::clicked, this, &TTelemetriaForm::sendParameters);
    // Eight boxes in two columns fill rows 0 to 3, so the button goes in row 4.
    layout->addWidget(apply, 4, 0);
    // Hidden explicitly, so showing the parent doesn't bring it up.
    panel->hide();
    return panel;
}

void TTelemetriaForm::sendParameters()
{
    // Box i sets bit i: with boxes 0 and 2 ticked the byte is 1 + 4 = 5.
    std::uint8_t options = 0;
    for (int i = 0; i < m_parameterBoxes.size(); ++i)
        options |= m_parameterBoxes[i]->isChecked() ? 1 << i : 0;
    m_commands.sendParameters(options);
}

QWidget *TTelemetriaForm::buildHistory()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_plot = new HistoryPlot(m_monitor.history(), page);
    layout->addWidget(m_plot, 1);
    auto *buttons = new QHBoxLayout;
    // The handler is a template parameter because each lambda passed in has a type of its own.
    // With the form as context, the connection ends when the form is destroyed.
    const auto addButton = [&](const char *name, const QString &caption, auto handler) {
        auto *button = new QPushButton(caption, page);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    addButton("ExportCsvButton", tr("Сохранить в CSV..."), [this] {
        chooseExport(QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), false);
    });
    addButton("ExportGpxButton", tr("Сохранить трек GPX..."),
              [this] { chooseExport(QStringLiteral("GPX (*.gpx)"), QStringLiteral("gpx"), true); });
    addButton("ClearHistoryButton", tr("Очистить"), [this] {
        m_monitor.clearHistory();
        // The plot is redrawn at once, without waiting for the next view change.
        m_plot->refresh();
    });
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

// The panel is a child of the window but in no layout, so it can float over the tabs. Its position
// and width are worked out in showFormatStage each time a stage is shown.
void TTelemetriaForm::buildProgressPanel()
{
    m_progressPanel = new QFrame(this);
    m_progressPanel->setObjectName(QStringLiteral("PBPanel"));
    m_progressPanel->setFrameShape(QFrame::StyledPanel);
    m_progressPanel->setAutoFillBackground(true);
    m_progressPanel->resize(240, 96);
    m_progressLabel = new QLabel(m_progressPanel);
    m_progressLabel->setObjectName(QStringLiteral("PBLabel"));
    m_progressLabel->setTextFormat(Qt::PlainText);
    m_progressBar = new QProgressBar(m_progressPanel);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 0); // marquee
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(20, 46, 200, 18);
    m_progressButton = new QPushButton(QStringLiteral("OK"), m_progressPanel);
    m_progressButton->setObjectName(QStringLiteral("PBButton"));
    // Bar and button overlap, one ending at y 64 and the other starting at 56. That works because
    // showFormatStage shows just one of them at a time.
    m_progressButton->setGeometry(60, 56, 80, 28);
    // The button doesn't hide the panel itself. It acknowledges the result, and the panel goes
    // when the Idle stage is reported.
    connect(m_progressButton, &QPushButton::clicked, &m_commands,
            &DeviceCommands::acknowledgeFormatResult);
    m_progressPanel->hide();
}

void TTelemetriaForm::showView()
{
    const TelemetryView &view = m_monitor.view();
    setWindowTitle(view.caption);
    for (auto it = view.labels.cbegin(); it != view.labels.cend(); ++it) {
        // The view may name labels this window doesn't have; those are skipped.
        QLabel *label = m_labels.value(it.key());
        if (!label)
            continue;
        const LabelState &s = it.value();
        label->setText(s.text);
        label->setEnabled(s.enabled);
        label->setVisible(s.visible);
        // Starts from the parent's palette on every pass, so a colour set earlier doesn't linger
        // once the state returns to Default.
        QPalette palette = label->parentWidget()->palette();
        if (s.colour != LabelColour::Default) {
            // The Disabled group is left alone, so a disabled label keeps the usual greyed look
            // whatever its colour.
            palette.setColor(QPalette::Active, QPalette::WindowText, colourOf(s.colour));
            palette.setColor(QPalette::Inactive, QPalette::WindowText, colourOf(s.colour));
        }
        label->setPalette(palette);
        if (!label->parentWidget()->layout()) // placed by hand, sized by its text
            label->adjustSize();
        // A negative x means no position of its own. An x of 100 moves the identifier there, while
        // -1 returns it to 136; y stays as built.
        if (m_designedX.contains(it.key()))
            label->move(s.x >= 0 ? s.x : m_designedX.value(it.key()), label->y());
    }
    // Longer texts widen the window rather than being cut.
    resize(size().expandedTo(minimumSizeHint()));
    // Index 1 is the history tab. While it is hidden the plot isn't redrawn, and the
    // currentChanged connection catches up when the user turns to it.
    if (m_pages->currentIndex() == 1)
        m_plot->refresh();
}

// Idle removes the panel, Formatting shows the text with the moving bar, and any other stage shows
// the text with the OK button.
void TTelemetriaForm::showFormatStage(DeviceCommands::FormatStage stage, const QString &text)
{
    using Stage = DeviceCommands::FormatStage;
    // Disables the command buttons along with the data until the stage is Idle again. The progress
    // panel isn't inside the data panel, so its OK button still works.
    m_dataPanel->setEnabled(stage == Stage::Idle);
    if (stage == Stage::Idle) {
        m_progressPanel->hide();
        return;
    }
    const bool formatting = stage == Stage::Formatting;
    m_progressLabel->setText(text);
    // Must come before the panel is resized, since the width below is taken from the label.
    m_progressLabel->adjustSize();
    // As designed, unless the system's font needs more room for the text.
    const int designed = formatting ? 240 : 200;
    // A text 250 pixels wide during a format gives max(240, 274) = 274, and the 200 pixel bar then
    // moves to x = 37.
    m_progressPanel->resize(std::max(designed, m_progressLabel->width() + 24),
                            m_progressPanel->height());
    m_progressBar->move((m_progressPanel->width() - m_progressBar->width()) / 2,
                        m_progressBar->y());
    m_progressButton->setVisible(!formatting);
    m_progressButton->move((m_progressPanel->width() - m_progressButton->width()) / 2,
                           m_progressButton->y());
    m_progressBar->setVisible(formatting);
    // Label and panel are centred only now, because both positions depend on the panel's new
    // width.
    centreProgressLabel();
    placeProgressPanel();
    m_progressPanel->show();
    // Brings the panel above the tabs, which cover the same area.
    m_progressPanel->raise();
}

void TTelemetriaForm::centreProgressLabel()
{
    m_progressLabel->move(m_progressPanel->width() / 2 - m_progressLabel->width() / 2, 16);
}

void TTelemetriaForm::placeProgressPanel()
{
    m_progressPanel->move((width() - m_progressPanel->width()) / 2,
                          (height() - m_progressPanel->height()) / 2);
}

void TTelemetriaForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the minimised state must neither move the window nor open the monitor again.
    if (event->spontaneous())
        return;
    if (m_anchor) {
        const QRect main = m_anchor->frameGeometry();
        // The left edge goes to the middle of the main window and the tops line up: a frame at
        // left 100 and 800 wide gives x = 500.
        move(main.left() + main.width() / 2, main.top());
    }
    m_progressPanel->hide();
    m_monitor.open();
}

void TTelemetriaForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising also sends a hide event, but a spontaneous one, so the monitor stays open then.
    if (event->spontaneous() || isVisible())
        return;
    m_monitor.close();
    m_commands.windowClosed();
    // A format may have left the panel disabled; it is restored here so that the window opens
    // usable next time.
    m_dataPanel->setEnabled(true);
    m_progressPanel->hide();
}

// Proposes a name in the current directory with the local date and time to the second, so
// successive exports get different names. An empty path means the user cancelled. The result of
// the export is not needed here, as saveExport has already reported a failure.
void TTelemetriaForm::chooseExport(const QString &filter, const QString &suffix, bool gpx)
{
    const QString name = QStringLiteral("telemetry-%1.%2")
                             .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"), suffix);
    const QString path =
        QFileDialog::getSaveFileName(this, QString(), QDir::current().filePath(name), filter);
    if (path.isEmpty())
        return;
    if (gpx)
        exportGpx(path);
    else
        exportCsv(path);
}

// Common end of both exports, which build the whole contents first. Success puts the path into the
// text and emits it as a log line; failure warns through the prompter, if one is set, and returns
// false without a log line.
bool TTelemetriaForm::saveExport(const QString &path, const QByteArray &contents,
                                 const QString &saved)
{
    QString error;
    if (!SaveExport(path, contents, &error)) {
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), tr("Невозможно сохранить файл!\n%1").arg(error));
        return false;
    }
    emit logLine(saved.arg(QDir::toNativeSeparators(path)));
    return true;
}

bool TTelemetriaForm::exportCsv(const QString &path)
{
    // The CSV needs the monitor's distanceInHundreds besides the records; the GPX export takes the
    // history alone.
    return saveExport(path, HistoryCsv(m_monitor.history(), m_monitor.distanceInHundreds()),
                      tr("история телеметрии сохранена: %1"));
}

bool TTelemetriaForm::exportGpx(const QString &path)
{
    return saveExport(path, HistoryGpx(m_monitor.history()), tr("трасса сохранена: %1"));
}

} // namespace tk
