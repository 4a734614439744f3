#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QFrame;

namespace tk {

class DeviceSearch;
class Terminal;

// "Найденные устройства": searches the ports, lists the terminals that answer
// and connects to the chosen one.
class TStartForm : public QDialog
{
    Q_OBJECT
public:
    TStartForm(Terminal &terminal, DeviceSearch &search, QWidget *parent = nullptr);
    ~TStartForm() override;

    DeviceSearch &search() { return *m_search; }

    // Shows the window and starts searching at once.
    void startSearch();

signals:
    // Either button was pressed; what it does comes after this.
    void leaving();
    // The window was left; the main window enables itself again.
    void left(bool connected);

protected:
    void reject() override;

private:
    void showList();
    void buttonClick(bool connect);
    void placeButtons(int top);

    Terminal &m_terminal;
    DeviceSearch *m_search;
    QFrame *m_mainPanel;
    QLabel *m_imeiLabel;
    QLabel *m_searchLabel;
    QProgressBar *m_progress;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QList<QRadioButton *> m_radios;
};

} // namespace tk
