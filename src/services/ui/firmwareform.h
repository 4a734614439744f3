#pragma once

#include "services/firmwareupdate.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tk {

// "Обновление ПО": chooses a firmware file and follows the update through
// its five stages.
class TFirmwareForm : public QWidget
{
    Q_OBJECT
public:
    explicit TFirmwareForm(FirmwareUpdate &update, QWidget *parent = nullptr);

    // Set by the menu item before the window is shown.
    void setKind(FirmwareKind kind);
    // The open dialog; tests answer it in code. An empty name cancels.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }
    QGroupBox *stageBox(FirmwareUpdate::Stage stage) const;

signals:
    void shownChanged(bool shown);
    // The result's OK after a terminal that did not come back: search again.
    void connectWanted();
    // Leaving the window after the terminal was left installing: go offline.
    void offlineWanted();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *box(const char *name, const QString &title);
    void ChoiceFileButtonClick();
    QString chooseFile();
    void ShowFirmwareStage(FirmwareUpdate::Stage stage);
    void blink();

    FirmwareUpdate &m_update;
    FirmwareKind m_kind = FirmwareKind::Terminal;
    std::function<QString()> m_chooseFile;
    QString m_file;
    QList<QGroupBox *> m_stages; // GroupBox1..GroupBox5
    QLineEdit *m_fileEdit = nullptr;
    QPushButton *m_updateButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_warning = nullptr; // RzLabel3
    QLabel *m_result = nullptr;  // RzLabel4
    QTimer m_blink;
    bool m_blinkOn = false;
};

} // namespace tk
