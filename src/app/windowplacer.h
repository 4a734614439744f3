#pragma once

#include <QObject>

class QWidget;

namespace tk {

// Every other window of the tool opens over the main window the first time
// it is shown, where the engineer is looking, not in a corner of the screen;
// after that it stays where the user puts it. A window that sets its own
// place before it is shown keeps it.
class WindowPlacer : public QObject
{
public:
    explicit WindowPlacer(QWidget *mainWindow);
    ~WindowPlacer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_main;
};

} // namespace tk
