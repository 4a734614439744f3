/*
 * Asks for stored images through an ImageDownload and shows how the download goes. The kind set
 * before showing picks the captions and decides whether the two request buttons do anything. A
 * request passes an optional time range and a way to name the target folder; stageChanged and
 * progressChanged then update the status, the bars and the window's height. Closing abandons the
 * download and forgets the kind, so setKind() is needed before each showing.
 */
#include "services/ui/loadfileform.h"

#include "dialogue/terminal.h"
#include "services/ui/timerangeedit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tk {

namespace {

// Captions are kept as untranslated source text and translated when the window is shown, which
// lets the table be a compile-time constant.
struct KindCaptions
{
    TLoadFileForm::Kind kind;
    const char *window;
    const char *request;
    const char *answer;
};

// One row for each Kind. The context string must equal the one given to translate() in
// showEvent(), or the translations are not found. A kind without a row would leave the old
// captions and start no download.
constexpr KindCaptions Kinds[] = {
    {TLoadFileForm::Kind::BlackBox,
     QT_TRANSLATE_NOOP("TLoadFileForm", "Загрузка файлов черного ящика"),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Запрос файлов черного ящика "),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Прием файлов черного ящика ")},
    {TLoadFileForm::Kind::Images, QT_TRANSLATE_NOOP("TLoadFileForm", "Загрузка изображений"),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Запрос изображений "),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Прием изображений ")},
    {TLoadFileForm::Kind::Accel, QT_TRANSLATE_NOOP("TLoadFileForm", "Загрузка профиля ускорения"),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Запрос профиля ускорения "),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Прием профиля ускорения ")},
    {TLoadFileForm::Kind::Trajectory,
     QT_TRANSLATE_NOOP("TLoadFileForm", "Загрузка профиля траектории"),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Запрос профиля траектории "),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Прием профиля траектории ")},
    {TLoadFileForm::Kind::Raw, QT_TRANSLATE_NOOP("TLoadFileForm", "Загрузка сырых измерений"),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Запрос сырых измерений "),
     QT_TRANSLATE_NOOP("TLoadFileForm", " Прием сырых измерений ")},
};

QProgressBar *bar(const char *name, QWidget *parent)
{
    auto *b = new QProgressBar(parent);
    b->setObjectName(QLatin1String(name));
    // An empty range makes Qt draw a busy indicator instead of a percentage; showStage() sets 0 to
    // 100 once data arrives.
    b->setRange(0, 0);
    return b;
}

} // namespace

TLoadFileForm::TLoadFileForm(Terminal &terminal, ImageDownload &download, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_terminal(terminal)
    , m_download(download)
    , m_folder([] { return QDir::currentPath(); })
{
    setObjectName(QStringLiteral("LoadFileForm"));
    setWindowModality(Qt::ApplicationModal);
    m_requestBox = new QGroupBox(this);
    m_requestBox->setObjectName(QStringLiteral("RequestGroupBox"));
    auto *requestLayout = new QVBoxLayout(m_requestBox);
    m_range = new TimeRangeEdit(m_requestBox);
    requestLayout->addWidget(m_range);
    auto *buttons = new QHBoxLayout;
    m_all = new QPushButton(QCoreApplication::translate("TLoadFileForm", "Запрос всех файлов"),
                            m_requestBox);
    m_all->setObjectName(QStringLiteral("ZaprosAllButton"));
    m_some = new QPushButton(QCoreApplication::translate("TLoadFileForm", "Запрос файлов"),
                             m_requestBox);
    m_some->setObjectName(QStringLiteral("ZaprosButton"));
    buttons->addStretch();
    buttons->addWidget(m_all);
    buttons->addWidget(m_some);
    requestLayout->addLayout(buttons);
    m_status = new QLabel(m_requestBox);
    m_status->setObjectName(QStringLiteral("Label1"));
    requestLayout->addWidget(m_status);

    m_answerBox = new QGroupBox(this);
    m_answerBox->setObjectName(QStringLiteral("AnswerGroupBox"));
    auto *answer = new QGridLayout(m_answerBox);
    m_info = new QLabel(QStringLiteral("0/0"), m_answerBox);
    m_info->setObjectName(QStringLiteral("InfoLabel"));
    m_bytes = new QLabel(m_answerBox);
    m_bytes->setObjectName(QStringLiteral("ReciveByteLabel"));
    m_image = bar("ProgressBar1", m_answerBox);
    m_total = bar("ProgressBar2", m_answerBox);
    answer->addWidget(
        new QLabel(QCoreApplication::translate("TLoadFileForm", "Изображение"), m_answerBox), 1, 0);
    answer->addWidget(m_info, 1, 1);
    answer->addWidget(m_image, 2, 0, 1, 2);
    answer->addWidget(
        new QLabel(QCoreApplication::translate("TLoadFileForm", "Всего"), m_answerBox), 3, 0);
    answer->addWidget(m_bytes, 3, 1);
    answer->addWidget(m_total, 4, 0, 1, 2);
    answer->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_requestBox);
    layout->addWidget(m_answerBox);
    layout->addStretch();

    // Both buttons share request(): true asks for everything, false for the period in the range
    // edit.
    connect(m_all, &QPushButton::clicked, this, [this] { request(true); });
    connect(m_some, &QPushButton::clicked, this, [this] { request(false); });
    connect(&m_download, &ImageDownload::stageChanged, this, &TLoadFileForm::showStage);
    connect(&m_download, &ImageDownload::progressChanged, this, &TLoadFileForm::showProgress);
}

// "image_" and the local time and date, as the system writes them short.
QString TLoadFileForm::imageFolder() const
{
    // The folder and the clock are read on each call, so the name carries the moment the download
    // asks for it, not that of the click.
    return QDir(m_folder()).filePath(ImageFolderName(QDateTime::currentDateTime(), QLocale()));
}

void TLoadFileForm::request(bool all)
{
    // For the other kinds, or with none chosen, the buttons have no effect.
    if (!m_images)
        return;
    // Left empty, the range means all files.
    std::optional<DownloadRange> range;
    if (!all)
        range = m_range->range();
    // If start() returns false for a chosen period, the range edit goes back to now; a request for
    // all files leaves the edit as it was.
    if (!m_download.start(range, [this] { return imageFolder(); }) && range)
        m_range->setNow();
}

void TLoadFileForm::showStage(ImageDownload::Stage stage)
{
    using Stage = ImageDownload::Stage;
    // No second request can be made by button while one waits or receives; the other stages enable
    // the buttons again.
    const bool running = stage == Stage::Waiting || stage == Stage::Receiving;
    m_all->setEnabled(!running);
    m_some->setEnabled(!running);
    switch (stage) {
    case Stage::Waiting:
        m_status->setText(QCoreApplication::translate("TLoadFileForm", "Ожидание...."));
        break;
    case Stage::Receiving:
        m_answerBox->show();
        m_image->setRange(0, 100);
        m_total->setRange(0, 100);
        // Done after the answer box is shown, so the size hint includes it. The height is at least
        // ReceivingHeight: a hint of 300 gives 332, a hint of 360 gives 360.
        resize(width(), std::max(ReceivingHeight, sizeHint().height()));
        m_status->setText(QCoreApplication::translate("TLoadFileForm", "Прием данных..."));
        break;
    case Stage::Done:
        m_status->setText(QCoreApplication::translate("TLoadFileForm", "Данные успешно считаны"));
        // Fills the bar even if the last progress report stopped short of 100.
        m_total->setValue(100);
        break;
    case Stage::Failed:
        m_status->setText(QCoreApplication::translate("TLoadFileForm", "Ошибка приема данных"));
        // Back to the look without a percentage, so a failed download does not leave its last
        // figure standing.
        m_image->setRange(0, 0);
        m_total->setRange(0, 0);
        break;
    // Idle leaves the status text alone; only the buttons change.
    case Stage::Idle:
        break;
    }
}

void TLoadFileForm::showProgress(int imagePercent, int allPercent, const QString &info,
                                 std::uint32_t bytes)
{
    m_image->setValue(imagePercent);
    m_total->setValue(allPercent);
    m_info->setText(info);
    ShowReceivedSize(bytes);
}

void TLoadFileForm::ShowReceivedSize(std::uint32_t bytes)
{
    m_bytes->setText(ReceivedSizeText(bytes));
}

void TLoadFileForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimized window also sends a show event, and that must not wipe the status or
    // the chosen period.
    if (event->spontaneous())
        return;
    emit shownChanged(true);
    // Cleared first, so that an unset kind, which equals no row of the table, leaves requests
    // switched off.
    m_images = false;
    for (const KindCaptions &k : Kinds) {
        if (m_kind != k.kind)
            continue;
        setWindowTitle(QCoreApplication::translate("TLoadFileForm", k.window));
        m_requestBox->setTitle(QCoreApplication::translate("TLoadFileForm", k.request));
        m_answerBox->setTitle(QCoreApplication::translate("TLoadFileForm", k.answer));
        m_images = k.kind == Kind::Images;
    }
    m_answerBox->setVisible(m_download.stage() == ImageDownload::Stage::Receiving);
    m_status->clear();
    m_range->setNow();
    // Recomputes the layout now, so that minimumSizeHint() below already counts the answer box as
    // shown or hidden.
    layout()->activate();
    // Drops the minimum height so the window can shrink again after ReceivingHeight. The result is
    // at least WaitingHeight: a hint of 180 gives 216.
    setMinimumHeight(0);
    resize(width(), std::max(WaitingHeight, minimumSizeHint().height()));
}

// Closing ends the image download (which gives the link back); the images
// already whole stay.
void TLoadFileForm::closeEvent(QCloseEvent *event)
{
    // A window already hidden has nothing to end, and shownChanged(false) must not be sent twice.
    if (!isVisible())
        return;
    // The download is given up before shownChanged(false), so listeners hear of the closing with
    // the download already ended.
    m_download.abandon();
    m_kind.reset();
    emit shownChanged(false);
    QWidget::closeEvent(event);
}

} // namespace tk
