#pragma once

#include "services/imagedownload.h"

#include <QWidget>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tk {

class Terminal;
class TimeRangeEdit;

// The stored-files window: asks for the files of the kind its menu item chose
// (only images are asked for) and follows their download.
class TLoadFileForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WaitingHeight = 216;
    static constexpr int ReceivingHeight = 332;

    // What a menu item asks this window for; the captions follow it.
    enum class Kind
    {
        BlackBox,
        Images,
        Accel,
        Trajectory,
        Raw,
    };

    TLoadFileForm(Terminal &terminal, ImageDownload &download, QWidget *parent = nullptr);

    // Chosen before the window is shown; closing forgets it.
    void setKind(Kind kind) { m_kind = kind; }
    std::optional<Kind> kind() const { return m_kind; }

    // The folder the image folders are made in.
    void setFolder(std::function<QString()> folder) { m_folder = std::move(folder); }
    TimeRangeEdit *rangeEdit() const { return m_range; }

signals:
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void request(bool all);
    QString imageFolder() const;
    void showStage(ImageDownload::Stage stage);
    void showProgress(int imagePercent, int allPercent, const QString &info, std::uint32_t bytes);
    void ShowReceivedSize(std::uint32_t bytes);

    Terminal &m_terminal;
    ImageDownload &m_download;
    std::function<QString()> m_folder;
    std::optional<Kind> m_kind;
    bool m_images = false; // the kind chosen when the window was shown
    TimeRangeEdit *m_range = nullptr;
    QGroupBox *m_requestBox = nullptr;
    QGroupBox *m_answerBox = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_some = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_bytes = nullptr;
    QProgressBar *m_image = nullptr;
    QProgressBar *m_total = nullptr;
};

} // namespace tk
