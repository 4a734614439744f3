#pragma once

#include "update/updateresult.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace tk {

class HyperlinkLabel;
class UpdateService;

// The result of an update check: a headline alone, or the three kinds of
// update with their versions and download links. No title bar; "OK" closes
// it. While it is shown the main window takes no input.
class TShowLinkForm : public QFrame
{
    Q_OBJECT
public:
    // Shows itself whenever the service has a result to show.
    TShowLinkForm(UpdateService *service, QWidget *mainWindow);

    void showResult(const tk::UpdateResult &result);

    QLabel *Label1;
    QLabel *Image1;
    QLabel *Label2;
    QLabel *Label4;
    HyperlinkLabel *Link1;
    QLabel *Label3;
    QLabel *Label6;
    HyperlinkLabel *Link2;
    QLabel *Label5;
    QLabel *Label7;
    QLabel *m_reason; // why the server was not reached
    HyperlinkLabel *Link3;
    QPushButton *CloseButton;

signals:
    // A download link about to be opened in the browser.
    void linkOpened(const QUrl &url);

private:
    struct Row
    {
        QLabel *caption;
        QLabel *version;
        HyperlinkLabel *link;
    };

    void showRow(const Row &row, bool available, const QString &version, const QUrl &link);
    void LinkClick(const QUrl &url);
    void CloseButtonClick();

    QWidget *m_mainWindow;
};

} // namespace tk
