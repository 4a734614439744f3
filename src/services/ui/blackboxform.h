#pragma once

#include "services/blackboxdownload.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tk {

class TimeRangeEdit;

// "Черный ящик": asks the terminal for its records over a UTC range (or all
// of them) and follows the download into the chosen .bx file.
class TBlackBoxForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CollapsedHeight = 179;
    static constexpr int ExpandedHeight = 266;

    explicit TBlackBoxForm(BlackBoxDownload &download, QWidget *parent = nullptr);

    // The save dialog; tests answer it in code. An empty name cancels.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }
    TimeRangeEdit *rangeEdit() const { return m_range; }
    QWidget *panel() const { return m_panel; }

signals:
    // The main window is disabled while this window is shown.
    void shownChanged(bool shown);
    // A file chosen in the save dialog; its folder becomes the working folder.
    void fileChosen(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void request(bool all);
    QString chooseFile();
    void showStage(BlackBoxDownload::Stage stage);
    void showProgress(int percent, std::uint32_t bytes);
    void setExpanded(bool expanded);

    BlackBoxDownload &m_download;
    std::function<QString()> m_chooseFile;
    TimeRangeEdit *m_range = nullptr;
    QWidget *m_panel = nullptr; // RzPanel1
    QGroupBox *m_receive = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_some = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_bytes = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace tk
