/*
 * Builds the window that requests stored records and shows how their download proceeds. A button
 * click goes through request, which checks the range, asks for a file and starts the shared
 * BlackBoxDownload. From then on the window only reacts to the download's signals: showStage
 * switches the buttons and the progress bar, and showProgress updates the numbers. The download
 * lives outside the window and can go on after it is closed, so showEvent reads its state again.
 */
#include "services/ui/blackboxform.h"

#include "services/ui/timerangeedit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tk {

// The download is held by reference and must outlive the window.
TBlackBoxForm::TBlackBoxForm(BlackBoxDownload &download, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_download(download)
{
    setObjectName(QStringLiteral("BlackBoxForm"));
    setWindowTitle(tr("Черный ящик"));
    setWindowModality(Qt::ApplicationModal);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("RzPanel1"));
    auto *layout = new QVBoxLayout(m_panel);

    auto *requestBox = new QGroupBox(tr(" Запрос данных "), m_panel);
    auto *requestLayout = new QVBoxLayout(requestBox);
    m_range = new TimeRangeEdit(requestBox);
    requestLayout->addWidget(m_range);
    auto *buttons = new QHBoxLayout;
    m_all = new QPushButton(tr("Запрос всех данных"), requestBox);
    m_all->setObjectName(QStringLiteral("ZaprosAllButton"));
    m_some = new QPushButton(tr("Запрос данных"), requestBox);
    m_some->setObjectName(QStringLiteral("ZaprosButton"));
    buttons->addStretch();
    buttons->addWidget(m_all);
    buttons->addWidget(m_some);
    requestLayout->addLayout(buttons);
    layout->addWidget(requestBox);

    m_receive = new QGroupBox(tr(" Прием данных "), m_panel);
    auto *receive = new QGridLayout(m_receive);
    m_status = new QLabel(m_receive);
    m_status->setObjectName(QStringLiteral("Label1"));
    m_progress = new QProgressBar(m_receive);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(true);
    auto *bytesCaption = new QLabel(tr("Принято байт -"), m_receive);
    bytesCaption->setObjectName(QStringLiteral("Label2"));
    m_bytes = new QLabel(QStringLiteral("0"), m_receive);
    m_bytes->setObjectName(QStringLiteral("ReciveByteLabel"));
    receive->addWidget(m_status, 0, 0, 1, 2);
    receive->addWidget(m_progress, 1, 0, 1, 2);
    receive->addWidget(bytesCaption, 2, 0);
    receive->addWidget(m_bytes, 2, 1);
    receive->setColumnStretch(1, 1);
    layout->addWidget(m_receive);
    layout->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);

    connect(m_all, &QPushButton::clicked, this, [this] { request(true); });
    connect(m_some, &QPushButton::clicked, this, [this] { request(false); });
    connect(&m_download, &BlackBoxDownload::stageChanged, this, &TBlackBoxForm::showStage);
    connect(&m_download, &BlackBoxDownload::progressChanged, this, &TBlackBoxForm::showProgress);
    // The default chooser; setFileChooser replaces it. It must not be an empty function, because
    // request calls it without checking.
    m_chooseFile = [this] { return chooseFile(); };
}

QString TBlackBoxForm::chooseFile()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::currentPath());
    // Added when the typed name has no extension, so the suggested "BB" is saved as BB.bx.
    dialog.setDefaultSuffix(QStringLiteral("bx"));
    dialog.selectFile(QStringLiteral("BB"));
    dialog.setNameFilter(tr("файл \"черного ящика \" (*.bx)"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    emit fileChosen(dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

void TBlackBoxForm::request(bool all)
{
    // An empty optional asks for all records.
    std::optional<DownloadRange> range;
    if (!all) {
        range = m_range->range();
        // A bad range is still passed to start, without a sink, so that the download reports the
        // problem. The save dialog is not opened, and the range fields are reset.
        if (!RangeProblem(*range, RangeRule::EndAfterStart).isEmpty()) {
            m_download.start(range, nullptr); // says why
            m_range->setNow();
            return;
        }
    }
    const QString file = m_chooseFile();
    if (file.isEmpty())
        return;
    // The sink that writes the file is handed over to the download, which owns it from here on.
    m_download.start(range, std::make_unique<PartFileSink>(file));
}

void TBlackBoxForm::showStage(BlackBoxDownload::Stage stage)
{
    using Stage = BlackBoxDownload::Stage;
    // Both buttons stay disabled while a download runs, so a second request cannot be made from
    // here.
    const bool running = stage == Stage::Waiting || stage == Stage::Receiving;
    m_all->setEnabled(!running);
    m_some->setEnabled(!running);
    m_status->setText(m_download.statusText());
    if (stage == Stage::Waiting) {
        setExpanded(true);
        m_progress->setRange(0, 0); // marquee until the first answer
        m_bytes->setText(QStringLiteral("0"));
    } else {
        m_progress->setRange(0, 100);
        m_progress->setValue(m_download.progress());
    }
}

void TBlackBoxForm::showProgress(int percent, std::uint32_t bytes)
{
    // The range is restored before the value, since the bar may still be in its 0 to 0 busy state.
    m_progress->setRange(0, 100);
    m_progress->setValue(percent);
    m_bytes->setText(QString::number(bytes));
}

void TBlackBoxForm::setExpanded(bool expanded)
{
    // Visibility changes first because a layout leaves hidden widgets out of its size hint. The
    // fixed height is only a lower limit: if the contents need 300, the panel gets 300 and not
    // 266.
    m_receive->setVisible(expanded);
    const int height = expanded ? ExpandedHeight : CollapsedHeight;
    m_panel->setMinimumHeight(std::max(height, m_panel->sizeHint().height()));
    adjustSize();
}

void TBlackBoxForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // skipping them keeps the range the user has entered.
    if (event->spontaneous())
        return;
    emit shownChanged(true);
    // Opens expanded if a download is still running from an earlier showing.
    setExpanded(m_download.running());
    m_range->setNow();
}

// A running download goes on; only the main window comes back.
void TBlackBoxForm::closeEvent(QCloseEvent *event)
{
    // Closing a window that is already hidden must not announce a second time that it has gone.
    if (isVisible())
        emit shownChanged(false);
    QWidget::closeEvent(event);
}

} // namespace tk
