#pragma once

#include "link/modemdialogue.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tk {

// "CSD Connect": the modem's port and speed, the number and the attempts,
// the dialogue's progress, and the buttons that start and end the call.
class TCSDForm : public QWidget
{
    Q_OBJECT
public:
    static const QStringList BaudRates;

    explicit TCSDForm(ModemDialogue &modem, QWidget *parent = nullptr);

    // Fills the port list anew: the modem ports that open now.
    void FillPortList();
    void ConnectButtonClick();

signals:
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyLook(ModemDialogue::Stage stage);
    void addRow(QFormLayout *form, const QString &caption, QWidget *field);

    ModemDialogue &m_modem;
    QComboBox *m_ports = nullptr;
    QComboBox *m_baud = nullptr;
    QLineEdit *m_attempts = nullptr;
    QLineEdit *m_number = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_off = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    int m_attemptLimit = 3; // an emptied edit keeps the last limit
};

} // namespace tk
