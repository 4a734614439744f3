/*
 * Shows a device search as a dialog with two looks: a running progress bar while the search goes
 * on, then one radio button per terminal found. startSearch() sets up the first look and starts
 * the search, whose listReady signal leads to showList(). Both buttons and reject() end in
 * buttonClick(), which stops the search, hands the choice to the terminal and reports the outcome
 * through left().
 */
#include "dialogue/ui/startform.h"

#include "dialogue/devicesearch.h"
#include "dialogue/terminal.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace tk {

namespace {
constexpr int PanelWidth = 260;
constexpr int ButtonWidth = 110;
constexpr int RowStep = 20;

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 8, PanelWidth, 18);
    return label;
}
} // namespace

// Customized hints with only the title leave out the close button.
TStartForm::TStartForm(Terminal &terminal, DeviceSearch &search, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_terminal(terminal)
    , m_search(&search)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(tr("Найденные устройства"));
    m_mainPanel = new QFrame(this);
    m_mainPanel->setObjectName(QStringLiteral("MainPanel"));
    m_mainPanel->setFrameShape(QFrame::StyledPanel);

    m_imeiLabel = boldLabel(tr("IMEI устройства"), m_mainPanel);
    m_imeiLabel->setObjectName(QStringLiteral("IMEILabel"));
    m_searchLabel = boldLabel(tr("Поиск устройств"), m_mainPanel);
    m_searchLabel->setObjectName(QStringLiteral("SearchLabel"));

    m_progress = new QProgressBar(m_mainPanel);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 0); // marquee
    m_progress->setTextVisible(false);
    m_progress->setGeometry(16, 32, PanelWidth - 32, 22);

    m_okButton = new QPushButton(tr("Подключиться"), m_mainPanel);
    m_okButton->setObjectName(QStringLiteral("OkButton"));
    m_cancelButton = new QPushButton(tr("Отмена"), m_mainPanel);
    m_cancelButton->setObjectName(QStringLiteral("ChancelButton"));
    connect(m_okButton, &QPushButton::clicked, this, [this] { buttonClick(true); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { buttonClick(false); });

    connect(m_search, &DeviceSearch::listReady, this, &TStartForm::showList);
}

TStartForm::~TStartForm() = default;

void TStartForm::placeButtons(int top)
{
    // Three equal gaps around two buttons: (260 - 220) / 3 = 13, so the buttons start at 13 and
    // 136.
    const int gap = (PanelWidth - 2 * ButtonWidth) / 3;
    m_okButton->setGeometry(gap, top, ButtonWidth, 26);
    m_cancelButton->setGeometry(2 * gap + ButtonWidth, top, ButtonWidth, 26);
}

void TStartForm::startSearch()
{
    // Radios of an earlier list would otherwise stay on the panel.
    qDeleteAll(m_radios);
    m_radios.clear();
    m_mainPanel->setGeometry(0, 0, PanelWidth, 115);
    setFixedSize(PanelWidth, 115);
    m_imeiLabel->hide();
    m_searchLabel->show();
    m_progress->show();
    placeButtons(70);
    m_okButton->setEnabled(false);
    // Enter cancels while there is nothing to connect to; showList() hands the default to the
    // other button.
    m_cancelButton->setDefault(true);
    show();
    raise();
    m_search->start();
}

void TStartForm::showList()
{
    m_imeiLabel->show();
    m_searchLabel->hide();
    m_progress->hide();
    const QList<FoundTerminal> &found = m_search->found();
    int height = 115;
    for (int i = 0; i < found.size(); ++i) {
        // Buttons and height follow the last row: three terminals put the buttons at 110 and make
        // the panel 150 high, while an empty list keeps 70 and 115.
        placeButtons(70 + RowStep * i);
        height = 110 + RowStep * i;
        auto *radio = new QRadioButton(m_mainPanel);
        radio->setObjectName(QStringLiteral("RadioBtn%1").arg(i));
        radio->setText(found[i].caption);
        // buttonClick() reads the port back from this property, as the caption is only for
        // display.
        radio->setProperty("port", found[i].port);
        radio->setGeometry(57, 40 + RowStep * i, PanelWidth - 57 - 8, 17);
        radio->setChecked(i == 0);
        radio->show();
        m_radios << radio;
    }
    m_mainPanel->setGeometry(0, 0, PanelWidth, height);
    setFixedSize(PanelWidth, height);
    m_okButton->setEnabled(true);
    m_okButton->setDefault(true);
}

// Escape arrives here; the plain QDialog version would hide the window without stopping the search
// or telling the terminal.
void TStartForm::reject()
{
    buttonClick(false);
}

void TStartForm::buttonClick(bool connect)
{
    m_search->stop();
    emit leaving();
    // No value means cancelled; an empty string means connecting was chosen but no radio is
    // checked, as with an empty list.
    std::optional<QString> port;
    if (connect) {
        port = QString();
        for (QRadioButton *radio : std::as_const(m_radios)) {
            if (radio->isChecked())
                port = radio->property("port").toString();
        }
    }
    const bool connected = m_terminal.leaveSearch(port);
    // The port was copied out above, so the radios can go.
    qDeleteAll(m_radios);
    m_radios.clear();
    hide();
    emit left(connected);
}

} // namespace tk
