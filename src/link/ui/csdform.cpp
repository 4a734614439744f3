/*
 * Shows the window from which a modem call is set up, started and ended. The form holds the
 * choices and hands them to the ModemDialogue it is given, which does the work and answers with
 * memo lines and stage changes. The stage alone decides which controls are enabled, and the port
 * list is refilled only while the dialogue is idle.
 */
#include "link/ui/csdform.h"

#include "link/portenumeration.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tk {

namespace {

// Filled anew each time it drops down: a modem plugged in meanwhile shows up.
class PortComboBox : public QComboBox
{
public:
    PortComboBox(std::function<void()> refill, QWidget *parent)
        : QComboBox(parent)
        , m_refill(std::move(refill))
    {}
    void showPopup() override
    {
        // The refill comes first, so that the popup is laid out with the new items.
        m_refill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_refill;
};

constexpr qsizetype MaxNumber = 15;

// Judges the number as it would stand after the plus is added. Fifteen digits without a plus would
// need sixteen places and are refused. Invalid, not Intermediate, makes the line edit reject the
// change at once.
class NumberValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The plus put in front must fit too: a pasted number is refused
        // rather than cut.
        const qsizetype shown = ModemDialogue::WithLeadingPlus(input).size();
        return ModemDialogue::IsNumberText(input) && shown <= MaxNumber ? Acceptable : Invalid;
    }
};

} // namespace

const QStringList TCSDForm::BaudRates{"4800",   "9600",   "19200",  "38400", "57600",
                                      "115200", "230400", "460800", "921600"};

TCSDForm::TCSDForm(ModemDialogue &modem, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_modem(modem)
{
    setObjectName(QStringLiteral("CSDForm"));
    setWindowTitle(tr("CSD Connect"));

    m_ports = new PortComboBox([this] { FillPortList(); }, this);
    m_ports->setObjectName(QStringLiteral("ComboBoxPortCSD"));
    m_ports->setMinimumWidth(160);
    m_baud = new QComboBox(this);
    m_baud->setObjectName(QStringLiteral("ComboBoxBaudRatePort"));
    m_baud->addItems(BaudRates);
    m_baud->setCurrentText(QStringLiteral("115200"));
    m_attempts = new QLineEdit(QStringLiteral("3"), this);
    m_attempts->setObjectName(QStringLiteral("numberCallEdit"));
    m_attempts->setMaxLength(1);
    // The pattern also accepts an empty field, so the digit can be deleted before another is
    // typed.
    m_attempts->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_attempts));
    m_attempts->setMaximumWidth(40);
    connect(m_attempts, &QLineEdit::textChanged, this, [this](const QString &text) {
        // An emptied field keeps the last limit, so a call started then still has a number of
        // attempts.
        if (!text.isEmpty())
            m_attemptLimit = text.toInt();
    });
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("NomerEdit"));
    m_number->setMaxLength(MaxNumber);
    m_number->setValidator(new NumberValidator(m_number));
    m_number->setPlaceholderText(QStringLiteral("+79001234567"));
    // textEdited is sent for the user's edits only, so the setText below does not call this
    // handler again.
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString withPlus = ModemDialogue::WithLeadingPlus(text);
        if (withPlus != text) {
            m_number->setText(withPlus);
            // Puts the cursor after the last digit, so that typing goes on from there.
            m_number->end(false);
        }
    });

    m_connect = new QPushButton(tr("Подключить"), this);
    m_connect->setObjectName(QStringLiteral("ConnectButton"));
    m_off = new QPushButton(tr("Отключить"), this);
    m_off->setObjectName(QStringLiteral("OffButton"));
    connect(m_connect, &QPushButton::clicked, this, &TCSDForm::ConnectButtonClick);
    // Hanging up needs nothing from the form, so the button goes straight to the dialogue.
    connect(m_off, &QPushButton::clicked, &m_modem, &ModemDialogue::OffButtonClick);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("CSDMemo"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMinimumSize(260, 140);

    auto *form = new QFormLayout;
    addRow(form, tr("Номер СОМ порта"), m_ports);
    addRow(form, tr("Скорость порта"), m_baud);
    addRow(form, tr("Количество попыток дозвона"), m_attempts);
    addRow(form, tr("Телефоный номер"), m_number);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_off);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_memo, 1);

    connect(&m_modem, &ModemDialogue::memoLine, m_memo, &QPlainTextEdit::appendPlainText);
    connect(&m_modem, &ModemDialogue::stageChanged, this, &TCSDForm::applyLook);
    // The dialogue signals only later changes, so the list and the look are set once by hand to
    // match the stage it is in now.
    FillPortList();
    applyLook(m_modem.stage());
}

void TCSDForm::addRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, this);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(field);
    form->addRow(label, field);
}

void TCSDForm::FillPortList()
{
    // Probing opens each port: never while this window's own port is in use.
    if (!m_modem.idle())
        return;
    // A component of its own, so that probing does not touch the name or the state of the
    // dialogue's port.
    TSerialComm probe;
    // The earlier choice is not kept: after a refill the first usable port is selected, or none if
    // the list is empty.
    m_ports->clear();
    m_ports->addItems(ProbePorts(probe, ListModemPorts()));
    m_ports->setCurrentIndex(0);
}

void TCSDForm::ConnectButtonClick()
{
    if (m_number->text().isEmpty()) {
        QMessageBox::warning(this, tr("Внимание!"), tr("Введите телефонный номер!"));
        return;
    }
    // Passes the choices as they stand. With no usable port the port text is empty; only the phone
    // number is checked here.
    m_modem.ConnectButtonClick(m_ports->currentText(), m_baud->currentText().toInt(),
                               m_number->text(), m_attemptLimit);
}

// Idle: everything may be chosen and a call started. A dialogue or a call:
// only the hang-up. Leaving a call: nothing until the port is closed.
void TCSDForm::applyLook(ModemDialogue::Stage stage)
{
    using Stage = ModemDialogue::Stage;
    const bool idle = stage == Stage::Idle;
    // Stages in which the call is already being left, so a second hang-up is not offered.
    const bool ending =
        stage == Stage::Ending || stage == Stage::Escaping || stage == Stage::HangingUp;
    for (QWidget *w : {static_cast<QWidget *>(m_connect), static_cast<QWidget *>(m_ports),
                       static_cast<QWidget *>(m_baud), static_cast<QWidget *>(m_attempts),
                       static_cast<QWidget *>(m_number)})
        w->setEnabled(idle);
    // Enabled only between the two: off when idle, as there is nothing to end, and off again once
    // the ending has begun.
    m_off->setEnabled(!idle && !ending);
}

void TCSDForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tells the owner that the window is visible; closeEvent sends the opposite.
    emit shownChanged(true);
}

// Closing the window ends a call or a dialogue in progress: nobody could
// hang up otherwise.
void TCSDForm::closeEvent(QCloseEvent *event)
{
    // Called in every stage, idle included. The window closes without waiting, while the dialogue,
    // which the form does not own, can finish the hang-up.
    m_modem.OffButtonClick();
    QWidget::closeEvent(event);
    emit shownChanged(false);
}

} // namespace tk
