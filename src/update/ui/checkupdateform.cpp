/*
 * Shows either the update settings or the proxy settings in one frameless window, by switching
 * between two panels. The settings themselves live in the UpdateService: showSettings copies them
 * into the widgets, and storeSettings copies the widgets back whenever one changes. m_showing
 * separates the two directions, so that filling the widgets is not taken for the user's editing.
 * Closing with a button also has the service save, while the check button hands over to the
 * service. Changes announced by settingsChanged are shown here too.
 */
#include "update/ui/checkupdateform.h"

#include "update/updateservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// The windows' own sizes; one grows past them only where its texts need it.
constexpr QSize UpdateSettingsSize(260, 190);
constexpr QSize ProxySize(290, 220);

QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    return panel;
}

// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression.
template<typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *caption(const QString &text)
{
    // Created without a parent; the panel becomes its parent through the layout it is added to.
    // Plain text keeps a translation from being read as markup.
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The masked edits show every group right-aligned ("192.168.  1. 10") and
// stay blank while nothing was set.
QString maskedAddress(const QString &stored)
{
    const QString normalized = NormalizeProxyAddress(stored);
    // The address of a fresh UpdateSettings counts as not set and leaves the edit blank.
    if (normalized.isEmpty() || normalized == UpdateSettings().IPserverProxy)
        return {};
    QStringList groups = normalized.split(u'.');
    // toInt drops leading zeros and the padding fills the mask's three places, so "001" becomes
    // two spaces and a 1.
    for (QString &group : groups)
        group = QString::number(group.toInt()).rightJustified(3, u' ');
    return groups.join(u'.');
}

QString maskedPort(const QString &stored)
{
    const int port = NormalizeProxyPort(stored).toInt();
    // Port 0 stands for none and shows blank; 8080 gets one leading space to fill the five places.
    return port == 0 ? QString() : QString::number(port).rightJustified(5, u' ');
}

} // namespace

TCheckUpdateForm::TCheckUpdateForm(UpdateService *service, QWidget *mainWindow)
    : QFrame(mainWindow, Qt::Window | Qt::FramelessWindowHint)
    , m_service(service)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("CheckUpdateForm"));
    setWindowTitle(tr("Натсройка прокси"));
    setWindowModality(Qt::WindowModal);
    // Both panels are built whatever the mode will be, since showSettings and storeSettings touch
    // the widgets of both.
    buildUpdatePanel();
    buildProxyPanel();
    connect(m_service, &UpdateService::settingsChanged, this, &TCheckUpdateForm::showSettings);
    showSettings();
}

void TCheckUpdateForm::buildUpdatePanel()
{
    AutoUpdatePanel = makePanel(this, QStringLiteral("AutoUpdatePanel"));
    autoCheckUpdateCheckBox = named(new QCheckBox(tr("Проверять обновления автоматически")),
                                    QStringLiteral("autoCheckUpdateCheckBox"));
    autoCheckUpdateCheckBox->setChecked(true);
    TimeUpdateComboBox = named(new QComboBox, QStringLiteral("TimeUpdateComboBox"));
    // The position in this list is what TimeUpdate stores, so reordering the items would change
    // the meaning of existing settings.
    TimeUpdateComboBox->addItems(
        {tr("При каждом запуске"), tr("Ежедневно"), tr("Еженедельно"), tr("Ежемесячно")});
    CheckUpdateButton =
        named(new QPushButton(tr("Проверить обновление")), QStringLiteral("CheckUpdateButton"));
    CloseButton1 = named(new QPushButton(tr("Закрыть")), QStringLiteral("CloseButton1"));

    auto *layout = new QVBoxLayout(AutoUpdatePanel);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(autoCheckUpdateCheckBox);
    layout->addWidget(TimeUpdateComboBox);
    layout->addStretch();
    for (QPushButton *button : {CheckUpdateButton, CloseButton1}) {
        button->setMinimumHeight(30);
        layout->addWidget(button);
    }

    connect(CheckUpdateButton, &QPushButton::clicked, this,
            &TCheckUpdateForm::CheckUpdateButtonClick);
    connect(CloseButton1, &QPushButton::clicked, this, &TCheckUpdateForm::CloseButtonClick);
    // Connected only after the box was checked and the list filled, as both emit these signals.
    // storeSettings would otherwise read proxy widgets that do not exist yet.
    connect(autoCheckUpdateCheckBox, &QCheckBox::toggled, this, &TCheckUpdateForm::storeSettings);
    connect(TimeUpdateComboBox, &QComboBox::currentIndexChanged, this,
            &TCheckUpdateForm::storeSettings);
}

void TCheckUpdateForm::buildProxyPanel()
{
    ProxyServerPanel = makePanel(this, QStringLiteral("ProxyServerPanel"));
    UseProxyCheckBox =
        named(new QCheckBox(tr("Использовать прокси-сервер")), QStringLiteral("UseProxyCheckBox"));
    IPproxyMaskEdit = named(new QLineEdit, QStringLiteral("IPproxyMaskEdit"));
    // A 0 in the mask allows a digit without requiring it, so short groups are acceptable input
    // and editingFinished is still emitted. The space after the semicolon is the character shown
    // for an empty place.
    IPproxyMaskEdit->setInputMask(QStringLiteral("000.000.000.000; "));
    PortProxyMaskEdit = named(new QLineEdit, QStringLiteral("PortProxyMaskEdit"));
    PortProxyMaskEdit->setInputMask(QStringLiteral("00000; "));
    PortProxyMaskEdit->setMaximumWidth(80);
    AuthorizationProxyCheckBox = named(new QCheckBox(tr("Прокси-сервер требует авторизации")),
                                       QStringLiteral("AuthorizationProxyCheckBox"));
    LoginProxyEdit = named(new QLineEdit, QStringLiteral("LoginProxyEdit"));
    LoginProxyEdit->setMaxLength(15);
    ParolProxyEdit = named(new QLineEdit, QStringLiteral("ParolProxyEdit"));
    ParolProxyEdit->setMaxLength(15);
    ParolProxyEdit->setEchoMode(QLineEdit::Password);
    CloseButton2 = named(new QPushButton(tr("Закрыть")), QStringLiteral("CloseButton2"));
    CloseButton2->setMinimumSize(100, 30);

    auto *address = new QGridLayout;
    address->setHorizontalSpacing(6);
    address->setVerticalSpacing(2);
    address->addWidget(caption(tr("Адрес сервера")), 0, 0);
    address->addWidget(caption(tr("Порт")), 0, 2);
    address->addWidget(IPproxyMaskEdit, 1, 0);
    address->addWidget(caption(QStringLiteral(":")), 1, 1);
    address->addWidget(PortProxyMaskEdit, 1, 2);
    address->setColumnStretch(0, 1);

    auto *account = new QGridLayout;
    account->setHorizontalSpacing(8);
    account->setVerticalSpacing(2);
    account->addWidget(caption(tr("Имя пользователя")), 0, 0);
    account->addWidget(caption(tr("Пароль")), 0, 1);
    account->addWidget(LoginProxyEdit, 1, 0);
    account->addWidget(ParolProxyEdit, 1, 1);

    auto *layout = new QVBoxLayout(ProxyServerPanel);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(6);
    layout->addWidget(UseProxyCheckBox);
    layout->addLayout(address);
    layout->addSpacing(4);
    layout->addWidget(AuthorizationProxyCheckBox);
    layout->addLayout(account);
    layout->addStretch();
    layout->addWidget(CloseButton2, 0, Qt::AlignHCenter);

    connect(CloseButton2, &QPushButton::clicked, this, &TCheckUpdateForm::CloseButtonClick);
    connect(UseProxyCheckBox, &QCheckBox::toggled, this, &TCheckUpdateForm::UseProxyCheckBoxClick);
    connect(AuthorizationProxyCheckBox, &QCheckBox::toggled, this,
            &TCheckUpdateForm::AuthorizationProxyCheckBoxClick);
    // Alignment waits until the edit is left, because rewriting the text during typing would
    // disturb the cursor.
    connect(IPproxyMaskEdit, &QLineEdit::editingFinished, this,
            &TCheckUpdateForm::IPproxyMaskEditExit);
    connect(PortProxyMaskEdit, &QLineEdit::editingFinished, this,
            &TCheckUpdateForm::PortProxyMaskEditExit);
    // Stores on every keystroke, so the service is up to date before any button is pressed.
    for (QLineEdit *edit : {IPproxyMaskEdit, PortProxyMaskEdit, LoginProxyEdit, ParolProxyEdit})
        connect(edit, &QLineEdit::textChanged, this, &TCheckUpdateForm::storeSettings);
}

void TCheckUpdateForm::showOverMainWindow(Mode mode)
{
    m_mode = mode;
    // Refills the widgets first, so the window opens with the service's current settings.
    showSettings();
    const bool proxy = mode == Mode::Proxy;
    QFrame *panel = proxy ? ProxyServerPanel : AutoUpdatePanel;
    AutoUpdatePanel->setVisible(!proxy);
    ProxyServerPanel->setVisible(proxy);
    // Width and height grow separately: a proxy panel needing 310 by 200 would give 310 by 220.
    const QSize size =
        (proxy ? ProxySize : UpdateSettingsSize).expandedTo(panel->minimumSizeHint());
    setFixedSize(size);
    // The form has no layout of its own, so the panel is fitted by hand, after setFixedSize has
    // given rect() its new size.
    panel->setGeometry(rect());
    if (m_mainWindow) {
        const QRect main = m_mainWindow->frameGeometry();
        // Centred across the main window, then moved 20 pixels left. For a main window at 100 and
        // 800 wide, a 290 wide form lands at 100 + 400 - 145 - 20 = 335.
        move(main.left() + main.width() / 2 - width() / 2 - 20, main.top() + 49);
    }
    show();
    // show() alone would leave an already visible window behind others.
    raise();
    activateWindow();
}

void TCheckUpdateForm::CloseButtonClick()
{
    // The widgets are stored before saving, so the saved settings are those on screen.
    storeSettings();
    m_service->SaveUpdateSettings();
    close();
}

void TCheckUpdateForm::CheckUpdateButtonClick()
{
    // Stored first, so the service has the settings on screen when its own handler runs.
    storeSettings();
    m_service->CheckUpdateButtonClick();
    close();
}

void TCheckUpdateForm::UseProxyCheckBoxClick()
{
    // Runs on a click and also from showSettings, so the two edits match the box in both cases.
    IPproxyMaskEdit->setEnabled(UseProxyCheckBox->isChecked());
    PortProxyMaskEdit->setEnabled(UseProxyCheckBox->isChecked());
    storeSettings();
}

void TCheckUpdateForm::AuthorizationProxyCheckBoxClick()
{
    LoginProxyEdit->setEnabled(AuthorizationProxyCheckBox->isChecked());
    ParolProxyEdit->setEnabled(AuthorizationProxyCheckBox->isChecked());
    storeSettings();
}

// Leaving an edit right-aligns its groups, as they will be read.
void TCheckUpdateForm::IPproxyMaskEditExit()
{
    const QString address = maskedAddress(IPproxyMaskEdit->text());
    // Compared with displayText, which keeps the blanks; text() would differ even when the address
    // is already aligned. Skipping an equal text avoids a needless textChanged.
    if (address != IPproxyMaskEdit->displayText())
        IPproxyMaskEdit->setText(address);
}

void TCheckUpdateForm::PortProxyMaskEditExit()
{
    const QString port = maskedPort(PortProxyMaskEdit->text());
    if (port != PortProxyMaskEdit->displayText())
        PortProxyMaskEdit->setText(port);
}

void TCheckUpdateForm::showSettings()
{
    const UpdateSettings &s = m_service->settings();
    // Each setter below can fire a change signal. Without the flag, the first one would store
    // widgets that are not filled yet over the settings still to be shown.
    m_showing = true;
    autoCheckUpdateCheckBox->setChecked(s.AutoUpdate);
    TimeUpdateComboBox->setCurrentIndex(s.TimeUpdate);
    UseProxyCheckBox->setChecked(s.UseProxy);
    IPproxyMaskEdit->setText(maskedAddress(s.IPserverProxy));
    PortProxyMaskEdit->setText(maskedPort(s.PortServerProxy));
    AuthorizationProxyCheckBox->setChecked(s.AuthorizationProxy);
    LoginProxyEdit->setText(s.LoginProxy);
    ParolProxyEdit->setText(s.ParolProxy);
    m_showing = false;
    // setChecked emits nothing when the state stays the same, so the enabled states are set by
    // direct calls. They come after the flag is cleared and therefore also store the widgets,
    // which are all filled by now.
    UseProxyCheckBoxClick();
    AuthorizationProxyCheckBoxClick();
}

void TCheckUpdateForm::storeSettings()
{
    if (m_showing || !m_service)
        return;
    // Starts from a copy of the current settings, so fields this form does not show keep their
    // values.
    UpdateSettings s = m_service->settings();
    s.AutoUpdate = autoCheckUpdateCheckBox->isChecked();
    s.TimeUpdate = TimeUpdateComboBox->currentIndex();
    s.UseProxy = UseProxyCheckBox->isChecked();
    const QString address = NormalizeProxyAddress(IPproxyMaskEdit->displayText());
    // While the address is blank or cannot be normalized, the previous one stays in the settings.
    // The port below follows the same rule, so half-typed text does not replace a good value.
    if (!address.isEmpty())
        s.IPserverProxy = address;
    const QString port = NormalizeProxyPort(PortProxyMaskEdit->displayText());
    if (!port.isEmpty())
        s.PortServerProxy = port;
    s.AuthorizationProxy = AuthorizationProxyCheckBox->isChecked();
    s.LoginProxy = LoginProxyEdit->text();
    s.ParolProxy = ParolProxyEdit->text();
    m_service->setSettings(s);
}

} // namespace tk
