/*
 * Shows one group box at a time, following the stage that FirmwareUpdate reports. Choosing a file
 * enables the update button, which hands the kind and the file to FirmwareUpdate; its stageChanged
 * and progressChanged signals then drive the window. Showing the window resets the update, and
 * closing it is refused while mayClose() is false. A close that goes through forgets the file and
 * tells listeners by signal, including whether the terminal was lost on the way.
 */
#include "services/ui/firmwareform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tk {

namespace {

// Plain text keeps characters such as "<" in a caption, or in the result text set later, from
// being read as markup.
QLabel *text(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TFirmwareForm::TFirmwareForm(FirmwareUpdate &update, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_update(update)
{
    setObjectName(QStringLiteral("FirmwareForm"));
    setWindowTitle(tr("Обновление ПО"));
    setWindowModality(Qt::ApplicationModal);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel"));
    auto *layout = new QVBoxLayout(panel);

    // The boxes have to be made in the order of the stages: box() appends each one to m_stages,
    // and stageBox() finds it by position alone.
    QGroupBox *choose = box("GroupBox1", QString());
    auto *chooseRow = new QHBoxLayout(choose);
    m_fileEdit = new QLineEdit(choose);
    m_fileEdit->setObjectName(QStringLiteral("EditChoiceFile"));
    m_fileEdit->setReadOnly(true);
    m_fileEdit->setMinimumWidth(240);
    QPushButton *choice = button("ChoiceFileButton", QStringLiteral("...."), choose);
    m_updateButton = button("UpdateButton", tr("Обновить"), choose);
    chooseRow->addWidget(m_fileEdit, 1);
    chooseRow->addWidget(choice);
    chooseRow->addWidget(m_updateButton);

    QGroupBox *sending = box("GroupBox2", QString());
    auto *sendingColumn = new QVBoxLayout(sending);
    sendingColumn->addWidget(
        text(tr("Идет загрузка файла обновления ПО в устройство...."), sending));
    m_progress = new QProgressBar(sending);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    sendingColumn->addWidget(m_progress);

    QGroupBox *error = box("GroupBox3", QString());
    auto *errorColumn = new QVBoxLayout(error);
    errorColumn->addWidget(text(tr("Возникла ошибка, при отправке файла обновления.. "), error));
    QPushButton *cancel = button("CancelButton", tr("ОК"), error);
    errorColumn->addWidget(cancel, 0, Qt::AlignCenter);

    QGroupBox *installing = box("GroupBox4", QString());
    auto *installingColumn = new QVBoxLayout(installing);
    installingColumn->addWidget(text(tr("Идет обновление ПО, пожалуйста ожидайте..."), installing));
    m_warning = text(tr("Не отключайте устройство!"), installing);
    m_warning->setObjectName(QStringLiteral("RzLabel3"));
    QFont bold = m_warning->font();
    bold.setBold(true);
    m_warning->setFont(bold);
    installingColumn->addWidget(m_warning);

    QGroupBox *result = box("GroupBox5", QString());
    auto *resultColumn = new QVBoxLayout(result);
    m_result = text(tr("Обновление ПО успешно завершено!"), result);
    m_result->setObjectName(QStringLiteral("RzLabel4"));
    resultColumn->addWidget(m_result);
    QPushButton *done = button("RzBitBtn1", tr("ОК"), result);
    resultColumn->addWidget(done, 0, Qt::AlignCenter);

    // Adding a box to this layout also moves it from the form to the panel as its parent.
    for (QGroupBox *stage : std::as_const(m_stages))
        layout->addWidget(stage);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    outer->setSizeConstraint(QLayout::SetFixedSize); // the window fits its stage

    // Each tick flips the colour, so a full red and normal cycle takes one second.
    // ShowFirmwareStage() runs the timer only while installing.
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, &TFirmwareForm::blink);
    connect(choice, &QPushButton::clicked, this, &TFirmwareForm::ChoiceFileButtonClick);
    // The kind and the file are read at the click, so a later setKind() or choice of file counts.
    connect(m_updateButton, &QPushButton::clicked, this,
            [this] { m_update.update(m_kind, m_file); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(done, &QPushButton::clicked, this, [this] {
        // Read before close(), since the signals sent while closing may reach code that changes
        // the update. connectWanted comes last, after listeners have heard that the window is
        // gone.
        const bool searchAgain = m_update.terminalLost();
        close();
        if (searchAgain)
            emit connectWanted();
    });
    connect(&m_update, &FirmwareUpdate::stageChanged, this, &TFirmwareForm::ShowFirmwareStage);
    connect(&m_update, &FirmwareUpdate::progressChanged, m_progress, &QProgressBar::setValue);
    // The default chooser is the real dialog; setFileChooser() replaces it.
    m_chooseFile = [this] { return chooseFile(); };
    // Needs the boxes to exist already, as it writes the title of the first one; the next call
    // hides them all and shows the first stage.
    setKind(FirmwareKind::Terminal);
    ShowFirmwareStage(FirmwareUpdate::Stage::Choose);
}

QGroupBox *TFirmwareForm::box(const char *name, const QString &title)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(QLatin1String(name));
    group->setMinimumWidth(411);
    m_stages << group;
    return group;
}

// Stages count from 1 and the list from 0: stage 1 is GroupBox1 at index 0, stage 5 is GroupBox5
// at index 4. A number outside the list gives null.
QGroupBox *TFirmwareForm::stageBox(FirmwareUpdate::Stage stage) const
{
    return m_stages.value(int(stage) - 1);
}

void TFirmwareForm::setKind(FirmwareKind kind)
{
    m_kind = kind;
    m_stages[0]->setTitle(kind == FirmwareKind::Terminal ? tr(" Обновление ПО терминала ")
                                                         : tr(" Обновление ПО приемника "));
}

QString TFirmwareForm::chooseFile()
{
    return QFileDialog::getOpenFileName(this, QString(), QDir::currentPath(),
                                        QStringLiteral("binary file (*.bin)"));
}

void TFirmwareForm::ChoiceFileButtonClick()
{
    // A cancelled dialog returns an empty name and leaves the earlier choice in place.
    const QString file = m_chooseFile();
    if (file.isEmpty())
        return;
    m_file = file;
    m_fileEdit->setText(QDir::toNativeSeparators(file));
    m_updateButton->setEnabled(true);
}

void TFirmwareForm::ShowFirmwareStage(FirmwareUpdate::Stage stage)
{
    // Hiding everything first means the previous stage need not be known. The fixed-size layout
    // then fits the window to the one box shown.
    for (QGroupBox *box : std::as_const(m_stages))
        box->hide();
    m_blink.stop();
    // The timer may have stopped on a red tick; clearing the style keeps that colour from staying
    // on the warning.
    m_warning->setStyleSheet(QString());
    stageBox(stage)->show();
    if (stage == FirmwareUpdate::Stage::Installing)
        m_blink.start();
    if (stage == FirmwareUpdate::Stage::Result)
        m_result->setText(m_update.resultText());
    // Clears what the last transfer left on the bar before another one begins.
    if (stage == FirmwareUpdate::Stage::Choose)
        m_progress->setValue(0);
}

void TFirmwareForm::blink()
{
    m_blinkOn = !m_blinkOn;
    m_warning->setStyleSheet(m_blinkOn ? QStringLiteral("color: #d00000;") : QString());
}

void TFirmwareForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. It must not reset an update in progress.
    if (event->spontaneous())
        return;
    m_update.reset();
    // Closing clears the file, so a reopened window starts with the button disabled until a file
    // is chosen.
    m_updateButton->setEnabled(!m_file.isEmpty());
    emit shownChanged(true);
}

void TFirmwareForm::closeEvent(QCloseEvent *event)
{
    // close() can be called on a window that is already hidden; the signals below must not go out
    // again for it.
    if (!isVisible())
        return;
    // Ignoring the event keeps the window open. Nothing has been cleared by this point, so a
    // refused close changes nothing.
    if (!m_update.mayClose()) {
        event->ignore();
        return;
    }
    m_file.clear();
    m_fileEdit->clear();
    // A terminal left installing is not on the link any more.
    if (m_update.terminalLost())
        emit offlineWanted();
    emit shownChanged(false);
    QWidget::closeEvent(event);
}

} // namespace tk
