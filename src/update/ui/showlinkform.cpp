/*
 * Shows what an update check found, in a window whose widgets are built once and laid out again
 * for each result. Results come from the service's showResult signal; the slot of the same name
 * sets the texts, chooses what is visible, measures it, and only then sizes, centres and shows the
 * window. There are three layouts: the headline alone, the headline with a failure reason, or
 * three rows with versions and links. A clicked link passes through LinkClick on its way to the
 * desktop.
 */
#include "update/ui/showlinkform.h"

#include "update/ui/hyperlinklabel.h"
#include "update/updateservice.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tk {

namespace {

// Left edge of the rows, clear of the icon, which ends at 16 + 48 = 64.
constexpr int RowLeft = 80;
// Added to the widest link's width to get the window's: 80 of it lies left of the link and 70
// right of it.
constexpr int LinkMargin = 150;
constexpr QSize HeadlineOnlySize(380, 110);
constexpr int UpdatesHeight = 212;
constexpr int CaptionTops[] = {38, 80, 122};
// From a caption down to its link: the last link starts at 122 + 19 = 141, above the button at
// 165.
constexpr int LinkOffset = 19;

QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Version and reason texts are not written here; as plain text, a "<" in them is not read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TShowLinkForm::TShowLinkForm(UpdateService *service, QWidget *mainWindow)
    : QFrame(mainWindow, Qt::Window | Qt::FramelessWindowHint)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("ShowLinkForm"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setWindowModality(Qt::WindowModal);

    Label1 = plainLabel(this, QStringLiteral("Label1"), tr("Доступно обновление!"));
    QFont headline = Label1->font();
    headline.setBold(true);
    headline.setPointSizeF(headline.pointSizeF() * 1.2);
    Label1->setFont(headline);
    Label1->setAlignment(Qt::AlignCenter);

    Image1 = plainLabel(this, QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image1->setGeometry(16, 48, 48, 48);

    Label2 = plainLabel(this, QStringLiteral("Label2"), tr("Программа конфигуратора версия"));
    Label3 = plainLabel(this, QStringLiteral("Label3"), tr("Обновление ПО терминала версия"));
    Label5 = plainLabel(this, QStringLiteral("Label5"), tr("Обновление ПО приемника версия"));
    Label4 = plainLabel(this, QStringLiteral("Label4"));
    Label6 = plainLabel(this, QStringLiteral("Label6"));
    Label7 = plainLabel(this, QStringLiteral("Label7"));
    for (QLabel *version : {Label4, Label6, Label7}) {
        QFont bold = version->font();
        bold.setBold(true);
        version->setFont(bold);
    }
    m_reason = plainLabel(this, QStringLiteral("ReasonLabel"));
    // Wrapping keeps a long reason within the fixed width, so it grows downwards; showResult makes
    // room for it through heightForWidth.
    m_reason->setWordWrap(true);
    m_reason->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Link1 = new HyperlinkLabel(this);
    Link2 = new HyperlinkLabel(this);
    Link3 = new HyperlinkLabel(this);
    Link1->setObjectName(QStringLiteral("Link1"));
    Link2->setObjectName(QStringLiteral("Link2"));
    Link3->setObjectName(QStringLiteral("Link3"));
    for (HyperlinkLabel *link : {Link1, Link2, Link3})
        connect(link, &HyperlinkLabel::linkClicked, this, &TShowLinkForm::LinkClick);

    CloseButton = new QPushButton(QStringLiteral("OK"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->resize(90, 28);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &TShowLinkForm::CloseButtonClick);

    // With a null service the window is still usable, but it appears only when showResult is
    // called directly.
    if (service)
        connect(service, &UpdateService::showResult, this, &TShowLinkForm::showResult);
}

// Runs after showResult has made the whole row visible, so it has to hide the version again when
// there is no update. Such a row keeps its caption and says "отсутствует"; its url is cleared too,
// because the widgets are reused and would otherwise keep the link of an earlier result.
void TShowLinkForm::showRow(const Row &row, bool available, const QString &version,
                            const QUrl &link)
{
    row.version->setText(version);
    row.version->setVisible(available);
    row.link->setText(available ? link.toString() : tr("отсутствует"));
    row.link->setLink(available ? link : QUrl());
    row.link->setEnabled(available);
}

void TShowLinkForm::showResult(const UpdateResult &result)
{
    Label1->setText(UpdateHeadline(result));
    const bool details = result.anyUpdate();
    const Row rows[] = {{Label2, Label4, Link1}, {Label3, Label6, Link2}, {Label5, Label7, Link3}};
    for (const Row &row : rows) {
        row.caption->setVisible(details);
        row.version->setVisible(details);
        row.link->setVisible(details);
    }
    Image1->setVisible(details);

    QSize size = HeadlineOnlySize;
    int buttonTop = 60;
    int headlineTop = 30;
    // A reason is shown only when no update is known. The service keeps earlier findings when a
    // later check fails, and then the rows are shown in place of the reason.
    const bool failed = !details && !result.ServerReachable && !result.FailureReason.isEmpty();
    m_reason->setVisible(failed);
    if (failed) {
        constexpr int ReasonTop = 44;
        m_reason->setText(result.FailureReason);
        const int width = size.width() - 20;
        // Button and window follow the height of the reason. With a text 32 high the button goes
        // to 44 + 32 + 12 = 88 and the window becomes 88 + 28 + 14 = 130 high.
        m_reason->setGeometry(10, ReasonTop, width, m_reason->heightForWidth(width));
        headlineTop = 12;
        buttonTop = ReasonTop + m_reason->height() + 12;
        size.setHeight(buttonTop + CloseButton->height() + 14);
    }
    if (details) {
        showRow(rows[0], result.ProgramUpdate, result.NewProgramVersion, result.ProgramLink);
        showRow(rows[1], result.TerminalUpdate, result.NewTerminalVersion, result.TerminalLink);
        showRow(rows[2], result.GnssUpdate, result.NewGnssVersion, result.GnssLink);
        // These two decide the window's width: a link 300 wide and a caption with version 260 wide
        // give max(300 + 150, 80 + 260 + 24) = 450.
        int widestLink = 0;
        int widestCaption = 0;
        for (int i = 0; i < 3; ++i) {
            const Row &row = rows[i];
            // The labels are in no layout, so they must be fitted to their new texts before their
            // widths are used to place the version and to find the widest row.
            row.caption->adjustSize();
            row.version->adjustSize();
            row.link->adjustSize();
            row.caption->move(RowLeft, CaptionTops[i]);
            row.version->move(RowLeft + row.caption->width() + 6, CaptionTops[i]);
            row.link->move(RowLeft, CaptionTops[i] + LinkOffset);
            widestLink = qMax(widestLink, row.link->width());
            widestCaption = qMax(widestCaption, row.caption->width() + 6 + row.version->width());
        }
        // Never narrower than the captions with their versions.
        size = QSize(qMax(widestLink + LinkMargin, RowLeft + widestCaption + 24), UpdatesHeight);
        buttonTop = 165;
        headlineTop = 10;
    }
    setFixedSize(size);
    Label1->setGeometry(10, headlineTop, size.width() - 20, 24);
    CloseButton->move((size.width() - CloseButton->width()) / 2, buttonTop);

    if (m_mainWindow) {
        // Centred only after the size is final. Without a main window the position is left as it
        // is.
        const QRect main = m_mainWindow->frameGeometry();
        move(main.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    show();
    raise();
    activateWindow();
}

// Only the links this window was given, and only to web addresses.
void TShowLinkForm::LinkClick(const QUrl &url)
{
    // openUrl gives other schemes to the desktop as well, so a file: link, for example, could open
    // something other than a web page. Such links are dropped before linkOpened is emitted.
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return;
    emit linkOpened(url);
    QDesktopServices::openUrl(url);
}

void TShowLinkForm::CloseButtonClick()
{
    close();
}

} // namespace tk
