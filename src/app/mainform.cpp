/*
 * Builds the main window and ties the terminal link, the configuration model and the service
 * windows to it. The constructor creates the forms first, then gives them the prompter, connects
 * signals and builds the menu, as later steps use earlier objects. Menu items reach the services
 * through handlers keyed by item name. m_interactive and m_dataMenuBlocked together decide which
 * items are on and are applied again when the mode changes or the window is re-enabled. A checked
 * write and a service bundle keep out of each other's way, and opening the connection window
 * cancels a checked write.
 */
#include "app/mainform.h"

#include "app/windowplacer.h"
#include "common/programversion.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configfile.h"
#include "config/toolsettings.h"
#include "config/ui/configpages.h"
#include "dialogue/ui/startform.h"
#include "link/ui/csdform.h"
#include "link/ui/portdoctorform.h"
#include "services/ui/blackboxform.h"
#include "services/ui/bundleform.h"
#include "services/ui/firmwareform.h"
#include "services/ui/loadfileform.h"
#include "services/ui/logerrform.h"
#include "services/ui/logform.h"
#include "services/ui/telemetriaform.h"
#include "update/ui/checkupdateform.h"
#include "update/ui/showlinkform.h"

#include <algorithm>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tk {

namespace {

// Beside each caption, the value label of the same place in DeviceIdentity::LabelNames.
constexpr const char *InfoCaptions[] = {
    QT_TRANSLATE_NOOP("TMainForm", "Тип устройства"),
    QT_TRANSLATE_NOOP("TMainForm", "Идентификатор устройства"),
    QT_TRANSLATE_NOOP("TMainForm", "Версия аппаратной платформы"),
    QT_TRANSLATE_NOOP("TMainForm", "Версия ПО терминала"),
    QT_TRANSLATE_NOOP("TMainForm", "Версия ПО модуля GNSS"),
    QT_TRANSLATE_NOOP("TMainForm", "Версия ПО модуля GSM"),
    QT_TRANSLATE_NOOP("TMainForm", "Номер IMEI"),
    QT_TRANSLATE_NOOP("TMainForm", "Значение пробега ТС"),
};

// The pages are built by these names; only the tabs show them translated.
constexpr const char *TabCaptions[] = {
    QT_TRANSLATE_NOOP("TMainForm", "Общие"),       QT_TRANSLATE_NOOP("TMainForm", "Ограничения"),
    QT_TRANSLATE_NOOP("TMainForm", "GSM"),         QT_TRANSLATE_NOOP("TMainForm", "GNSS"),
    QT_TRANSLATE_NOOP("TMainForm", "Периферия"),   QT_TRANSLATE_NOOP("TMainForm", "Геозоны и КТ"),
    QT_TRANSLATE_NOOP("TMainForm", "ЭРА ГЛОНАСС"),
};

const QString NoValue = QStringLiteral("---");

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    // Set before the pages are built, so that widgets which take the default locale when they are
    // created get this one.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // decimal comma

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    top->addWidget(buildInfoPanel(), 1);
    m_startButton = new QPushButton(central);
    m_startButton->setObjectName(QStringLiteral("StartButton"));
    m_startButton->setMinimumWidth(200);
    connect(m_startButton, &QPushButton::clicked, this, &TMainForm::StartButtonClick);
    auto *buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(m_startButton);
    buttonColumn->addStretch();
    top->addLayout(buttonColumn);
    layout->addLayout(top);
    layout->addWidget(buildPageControl(), 1);
    m_memo = new QPlainTextEdit(central);
    m_memo->setObjectName(QStringLiteral("MainMemo"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setFixedHeight(110);
    layout->addWidget(m_memo);
    setCentralWidget(central);

    // Has no parent, so the destructor must delete it; the forms below that are given this window
    // as parent are deleted by Qt.
    m_startForm = new TStartForm(m_terminal, m_session.search(), nullptr);
    connectStartForm();
    m_checkUpdateForm = new TCheckUpdateForm(&m_updates, this);
    m_showLinkForm = new TShowLinkForm(&m_updates, this);
    m_telemetriaForm = new TTelemetriaForm(m_telemetry, m_commands, this);
    m_telemetriaForm->setAnchor(this);
    buildDownloadWindows();
    buildLogWindows();
    buildModemWindow();
    // Must follow the build calls above: it passes the prompter to the bundle, registry, telemetry
    // and log windows through their pointers, without checking them.
    setPrompter(m_prompter);
    connect(&m_session, &DeviceSession::logLine, this, &TMainForm::log);
    connect(&m_telemetry, &TelemetryMonitor::shortRecord, this, &TMainForm::log);
    connect(m_telemetriaForm, &TTelemetriaForm::logLine, this, &TMainForm::log);
    connect(&m_config, &ConfigModel::noted, this, &TMainForm::log);
    connect(&m_terminal, &Terminal::updateDuties, &m_updates, &UpdateService::tick);
    connect(&m_terminal, &Terminal::closeServiceWindows, this, &TMainForm::closeServiceWindows);
    connect(&m_transfers, &TransferEngine::dataMenuEnabled, this, [this](bool enabled) {
        // The state is remembered, not just applied, because applyMode and setFormEnabled set the
        // menu anew later and would otherwise switch the blocked items on again.
        m_dataMenuBlocked = !enabled;
        m_menu.applyMode(m_interactive, m_dataMenuBlocked);
    });
    connect(&m_terminal, &Terminal::modeChanged, this, &TMainForm::applyMode);
    connect(&m_terminal, &Terminal::identityChanged, this, &TMainForm::showIdentity);
    connect(&m_terminal, &Terminal::connectButtonChanged, this, &TMainForm::showConnectButton);
    buildMenu();
    new WindowPlacer(this);
    // Measured only now because openingSize looks at the tab bars, which exist once the pages are
    // built.
    resize(openingSize());
    // Gives the button and the window their offline look at once, without waiting for the first
    // signals from the terminal.
    showConnectButton(false);
    applyMode(false);
}

// The designed 820×820, widened so that every page's row of tabs shows
// whole (the emergency-call tab has eight), within the room the screen leaves
// for a window's frame (a title bar and a panel take some 70 pixels of a
// 768-pixel laptop screen).
QSize TMainForm::openingSize() const
{
    constexpr int AroundTabs = 48; // the frames and margins of two tab widgets
    constexpr QSize Frame(16, 48);
    QSize wanted(820, 820);
    // The search also finds the tab widgets nested inside pages, and the widest bar counts: one
    // that wants 900 pixels makes the window 948 wide.
    for (const QTabWidget *tabs : findChildren<QTabWidget *>())
        wanted.setWidth(std::max(wanted.width(), tabs->tabBar()->sizeHint().width() + AroundTabs));
    const QScreen *shown = screen();
    if (!shown)
        return wanted;
    // The screen limits the wish first and the minimum size is applied last, so the minimum wins
    // on a very small screen. With 1366×768 available the limit is 1350×720, and 820×820 opens as
    // 820×720.
    return wanted.boundedTo(shown->availableGeometry().size() - Frame)
        .expandedTo(minimumSizeHint());
}

TMainForm::~TMainForm()
{
    // These windows were created without a parent, so Qt does not delete them with this one.
    // Deleting them in the body also means they go before any member of this class is destroyed.
    // The port doctor window may never have been opened; deleting a null pointer does nothing.
    delete m_startForm;
    delete m_blackBoxForm;
    delete m_loadFileForm;
    delete m_firmwareForm;
    delete m_logForm;
    delete m_logErrForm;
    delete m_csdForm;
    delete m_portDoctorForm;
}

void TMainForm::buildModemWindow()
{
    m_csdForm = new TCSDForm(m_modem, nullptr);
    // A window without a parent would otherwise count as a main one, and the program would keep
    // running while it is open after this window has closed.
    m_csdForm->setAttribute(Qt::WA_QuitOnClose, false);
}

// The same item opens the window and closes it (which hangs up).
void TMainForm::CSDButtonClick()
{
    if (m_csdForm->isVisible()) {
        m_csdForm->close();
        return;
    }
    // The size is settled before the move, since the centring uses the window's own rectangle.
    m_csdForm->adjustSize();
    m_csdForm->move(frameGeometry().center() - m_csdForm->rect().center());
    m_csdForm->show();
}

void TMainForm::PortDoctorButtonClick()
{
    // Created on first use and centred only then, so when opened again it is not moved back to the
    // centre.
    if (!m_portDoctorForm) {
        m_portDoctorForm = new TPortDoctorForm([] { return PortDoctor().examine(); }, nullptr);
        m_portDoctorForm->setAttribute(Qt::WA_QuitOnClose, false);
        m_portDoctorForm->move(frameGeometry().center() - m_portDoctorForm->rect().center());
    }
    // An open window is examined again on request; a hidden one is only shown and brought to the
    // front.
    if (m_portDoctorForm->isVisible())
        m_portDoctorForm->recheck();
    m_portDoctorForm->show();
    m_portDoctorForm->raise();
    m_portDoctorForm->activateWindow();
}

void TMainForm::BundleButtonClick()
{
    // A bundle already being collected makes a second request do nothing, without a message.
    if (m_bundle.running())
        return;
    // Both read the configuration over the one link.
    if (m_verifiedWrite.running()) {
        m_prompter->inform(tr("Внимание!"), tr("Дождитесь окончания записи конфигурации."));
        return;
    }
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::currentPath());
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.selectFile(
        ServiceBundle::defaultFileName(m_terminal.identity().imei, QDateTime::currentDateTime()));
    dialog.setNameFilter(tr("архив zip (*.zip)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    startServiceBundle(dialog.selectedFiles().constFirst());
}

void TMainForm::startServiceBundle(const QString &path)
{
    // The tool's name and its command line are set before the start, so that they are in place
    // when collecting begins. The path comes ready from the caller, and no dialog is shown here.
    m_bundle.setTool(QStringLiteral("tk4816-configurator"), QCoreApplication::arguments());
    m_bundleForm->move(frameGeometry().center() - m_bundleForm->rect().center());
    m_bundleForm->start(path);
}

void TMainForm::buildDownloadWindows()
{
    m_blackBoxForm = new TBlackBoxForm(m_blackBox, nullptr);
    m_loadFileForm = new TLoadFileForm(m_terminal, m_images, nullptr);
    // The folder is asked for through a function, not stored as text, so a folder chosen after
    // this point still counts. Until one has been chosen the current directory serves.
    m_loadFileForm->setFolder([this] {
        return m_transfers.workingFolder().isEmpty() ? QDir::currentPath()
                                                     : m_transfers.workingFolder();
    });
    for (QWidget *window :
         {static_cast<QWidget *>(m_blackBoxForm), static_cast<QWidget *>(m_loadFileForm)})
        window->setAttribute(Qt::WA_QuitOnClose, false);
    // While the window is shown the main form is disabled, and hiding it enables the form again.
    // The image and firmware windows are tied in the same way, so a new window of this sort needs
    // the same connection.
    connect(m_blackBoxForm, &TBlackBoxForm::shownChanged, this,
            [this](bool shown) { setFormEnabled(!shown); });
    connect(m_loadFileForm, &TLoadFileForm::shownChanged, this,
            [this](bool shown) { setFormEnabled(!shown); });
    // The folder chosen for the black box also becomes the one for later downloads and file
    // dialogs, through useFolderOf.
    connect(m_blackBoxForm, &TBlackBoxForm::fileChosen, this, &TMainForm::useFolderOf);

    m_firmwareForm = new TFirmwareForm(m_firmware, nullptr);
    m_firmwareForm->setAttribute(Qt::WA_QuitOnClose, false);
    connect(m_firmwareForm, &TFirmwareForm::shownChanged, this,
            [this](bool shown) { setFormEnabled(!shown); });
    connect(m_firmwareForm, &TFirmwareForm::connectWanted, this, &TMainForm::openConnectionWindow);
    // The request may come while no terminal is connected, and then there is nothing to break off.
    connect(m_firmwareForm, &TFirmwareForm::offlineWanted, this, [this] {
        if (m_terminal.connected())
            m_terminal.disconnectBySilence();
    });

    m_bundleForm = new TBundleForm(m_bundle, this);
    connect(m_bundleForm, &TBundleForm::logLine, this, &TMainForm::log);

    m_registryWindows = new RegistryWindows(m_session, this);
    connect(m_registryWindows, &RegistryWindows::logLine, this, &TMainForm::log);
}

void TMainForm::buildLogWindows()
{
    m_logForm = new TLogForm(m_logStream, nullptr);
    m_logForm->setAnchor(this);
    m_logErrForm = new TLogErrForm(m_errorJournal, nullptr);
    // Neither log window may keep the program alive once the main window is closed; the destructor
    // deletes them both.
    for (QWidget *window :
         {static_cast<QWidget *>(m_logForm), static_cast<QWidget *>(m_logErrForm)})
        window->setAttribute(Qt::WA_QuitOnClose, false);
}

// The same item opens the window and closes it; hidden, it still collects lines.
void TMainForm::veiwLOG1Click()
{
    if (m_logForm->isVisible())
        m_logForm->close();
    else
        m_logForm->show();
}

void TMainForm::showFirmwareWindow(FirmwareKind kind)
{
    // The same window serves the terminal's firmware and the GNSS module's, so the kind is set
    // before it is shown.
    m_firmwareForm->setKind(kind);
    m_firmwareForm->show();
}

// The file menu's items choose the kind the window asks for.
void TMainForm::showFileWindow(TLoadFileForm::Kind kind)
{
    m_loadFileForm->setKind(kind);
    m_loadFileForm->show();
}

void TMainForm::setPrompter(Prompter *prompter)
{
    // Null brings back the built-in message boxes. The pointer is kept but not deleted here, so a
    // prompter passed in must outlive its use by this form. A window that asks questions has to be
    // added to the list below, or it would keep its earlier prompter.
    m_prompter = prompter ? prompter : &m_boxes;
    m_session.setPrompter(m_prompter);
    m_bundleForm->setPrompter(m_prompter);
    m_registryWindows->setPrompter(m_prompter);
    m_telemetriaForm->setPrompter(m_prompter);
    m_logForm->setPrompter(m_prompter);
    m_logErrForm->setPrompter(m_prompter);
}

void TMainForm::connectStartForm()
{
    connect(m_startForm, &TStartForm::leaving, &m_updates, &UpdateService::connectionWindowButton);
    // Lifts the disabling done by openConnectionWindow, whether the search ended in a connection
    // or was given up. The update service is told which of the two it was.
    connect(m_startForm, &TStartForm::left, this, [this](bool connected) {
        setFormEnabled(true);
        if (connected)
            m_updates.connectionSucceeded();
        else
            m_updates.connectionCancelled();
    });
}

QWidget *TMainForm::buildInfoPanel()
{
    m_infoPanel = new QGroupBox(this);
    m_infoPanel->setObjectName(QStringLiteral("InfoPanel"));
    auto *grid = new QGridLayout(m_infoPanel);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    // A row's index joins its caption, its label name and its place in m_valueLabels. showIdentity
    // fills the labels by that index and reads rows 2, 3 and 4 for the update service, so a row
    // inserted or moved in one list must be changed in the others too.
    for (int row = 0; row < int(std::size(InfoCaptions)); ++row) {
        auto *caption =
            new QLabel(QCoreApplication::translate("TMainForm", InfoCaptions[row]), m_infoPanel);
        auto *value = new QLabel(NoValue, m_infoPanel);
        value->setObjectName(QLatin1String(DeviceIdentity::LabelNames[row]));
        value->setTextFormat(Qt::PlainText); // texts from the terminal
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(180);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        m_valueLabels << value;
    }
    grid->setColumnStretch(1, 1);
    return m_infoPanel;
}

QWidget *TMainForm::buildPageControl()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("MainPageControl"));
    ConfigPages builder(m_config, m_binder);
    for (const char *caption : TabCaptions) {
        // The untranslated caption is the key for building the page, while the tab shows its
        // translation. If no page comes back an empty one takes its place, so the tabs after it
        // keep their positions.
        QWidget *page = builder.buildTab(QString::fromUtf8(caption), m_pages);
        m_pages->addTab(page ? page : new QWidget(m_pages),
                        QCoreApplication::translate("TMainForm", caption));
    }
    // Runs after the loop, when all the tabs are in place.
    ConfigPages::connectTabHandlers(m_pages);
    // Room for a few lines of a page; the pages scroll on a short screen.
    m_pages->setMinimumHeight(300);
    return m_pages;
}

void TMainForm::buildMenu()
{
    // The keys are the names of the menu items and must match them exactly. The lambdas look up
    // the windows when an item is chosen, not now, which is why the port doctor window may still
    // be missing at this point.
    QHash<QString, MainMenu::Handler> handlers;
    handlers.insert(QStringLiteral("RequestButton"), [this] { m_terminal.requestBalance(); });
    handlers.insert(QStringLiteral("TelemetriaButton"), [this] { TelemetriaButtonClick(); });
    handlers.insert(QStringLiteral("BlackBoxButton"), [this] { m_blackBoxForm->show(); });
    handlers.insert(QStringLiteral("updateTermin"),
                    [this] { showFirmwareWindow(FirmwareKind::Terminal); });
    handlers.insert(QStringLiteral("updateRecive"),
                    [this] { showFirmwareWindow(FirmwareKind::Gnss); });
    handlers.insert(QStringLiteral("RequestFileImageButton"),
                    [this] { showFileWindow(TLoadFileForm::Kind::Images); });
    handlers.insert(QStringLiteral("DefaultButton"), [this] { DefaultButtonClick(); });
    handlers.insert(QStringLiteral("NLoad"), [this] { NLoadClick(); });
    handlers.insert(QStringLiteral("NSave"), [this] { NSaveClick(); });
    // The counterpart of the check in BundleButtonClick: whichever of the two runs first makes the
    // other wait, and the user is told why.
    handlers.insert(QStringLiteral("ToDevice"), [this] {
        if (m_bundle.running())
            m_prompter->inform(tr("Внимание!"), tr("Дождитесь окончания сбора сервисного пакета."));
        else
            startCheckedWrite();
    });
    // The source is cleared before the read starts, so a later write is not recorded as coming
    // from a file opened earlier.
    handlers.insert(QStringLiteral("FromDevice"), [this] {
        m_session.setWriteSource({}); // the form is now the terminal's, from no file
        m_transfers.startConfigRead();
    });
    handlers.insert(QStringLiteral("ProvisionButton"),
                    [this] { m_registryWindows->showProvision(); });
    handlers.insert(QStringLiteral("HistoryButton"), [this] { m_registryWindows->showHistory(); });
    handlers.insert(QStringLiteral("RegistrySetButton"),
                    [this] { m_registryWindows->showSettings(); });
    handlers.insert(QStringLiteral("LogErrButton"), [this] { m_transfers.requestErrorLog(); });
    handlers.insert(QStringLiteral("veiwLOG1"), [this] { veiwLOG1Click(); });
    handlers.insert(QStringLiteral("CSDButton"), [this] { CSDButtonClick(); });
    handlers.insert(QStringLiteral("PortDoctorButton"), [this] { PortDoctorButtonClick(); });
    handlers.insert(QStringLiteral("BundleButton"), [this] { BundleButtonClick(); });
    handlers.insert(QStringLiteral("AccelerationButton"),
                    [this] { m_transfers.requestAccelProfile(); });
    handlers.insert(QStringLiteral("TrajectoryButton"),
                    [this] { m_transfers.requestTrajectoryProfile(); });
    handlers.insert(QStringLiteral("UpdateSetButton"),
                    [this] { m_checkUpdateForm->showUpdateSettings(); });
    handlers.insert(QStringLiteral("ProxyServerButton"),
                    [this] { m_checkUpdateForm->showProxySettings(); });
    handlers.insert(QStringLiteral("RussianLanguage"),
                    [this] { chooseLanguage(UiLanguage::Russian); });
    handlers.insert(QStringLiteral("EnglishLanguage"),
                    [this] { chooseLanguage(UiLanguage::English); });
    m_menu.build(menuBar(), handlers);
    // Looks the two language items up by name, so the menu must have been built already.
    buildLanguageItems();
    // Leaving the edit being typed in runs its exit handling before an item is chosen.
    if (auto *fileMenu = menuBar()->findChild<QMenu *>(QStringLiteral("FileConfig")))
        connect(fileMenu, &QMenu::aboutToShow, this, [this] { m_memo->setFocus(); });
}

// The language in use is the one ticked; a choice is kept for the next start.
void TMainForm::buildLanguageItems()
{
    // An action group is exclusive by default, so ticking one language clears the other.
    auto *choice = new QActionGroup(this);
    const std::pair<const char *, UiLanguage> items[] = {{"RussianLanguage", UiLanguage::Russian},
                                                         {"EnglishLanguage", UiLanguage::English}};
    for (const auto &[name, language] : items) {
        QAction *action = m_menu.item(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(language == ActiveUiLanguage());
        choice->addAction(action);
    }
}

void TMainForm::chooseLanguage(UiLanguage language)
{
    // Stored even when it is the language in use: someone who picks English and then Russian again
    // in a Russian session takes the first choice back. The message appears only if the next start
    // will differ.
    StoreUiLanguage(language);
    if (language != ActiveUiLanguage())
        m_prompter->inform(tr("Язык"), tr("Язык интерфейса сменится при следующем запуске "
                                          "программы."));
}

void TMainForm::DefaultButtonClick()
{
    // Nothing is reset unless the user agrees. The defaults are read from the settings at that
    // moment.
    if (m_prompter->confirm(tr("Внимание!"),
                            tr("Сбросить значение параметров во вкладках по умолчанию?")))
        ResetConfigDefaults(m_config, ResetParametersFromSettings());
}

// A folder chosen in a file dialog is where later downloads go.
void TMainForm::useFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The file dialogs of this class start in the current directory, so changing it makes them
    // open here next time. For /data/a/x.cfg the folder is /data/a.
    QDir::setCurrent(folder);
    m_transfers.setWorkingFolder(folder);
}

void TMainForm::NLoadClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QDir::currentPath(),
                                                      tr("файл конфигурации (*.cfg)"));
    if (path.isEmpty())
        return;
    // The folder is taken over before the file is opened, so it stays chosen even if the file
    // turns out to be unusable.
    useFolderOf(path);
    openConfigFile(path);
}

bool TMainForm::openConfigFile(const QString &path)
{
    // A failed open shows the reason and leaves the write source as it was, so records do not name
    // a file that was never loaded.
    const ConfigFileOpenResult result = OpenConfigIntoModel(path, m_config);
    if (!result.ok()) {
        m_prompter->warn(tr("Внимание!"), result.message);
        return false;
    }
    // The records of the writes that follow name the file the form came from.
    m_session.setWriteSource(WriteSource::readFrom(path));
    return true;
}

void TMainForm::startCheckedWrite()
{
    // The registry is fetched again for each write, just before it starts, so the write does not
    // rely on one handed over earlier.
    m_session.setRegistry(m_registryWindows->registry());
    m_verifiedWrite.start();
}

void TMainForm::NSaveClick()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::currentPath());
    dialog.setDefaultSuffix(QStringLiteral("cfg"));
    dialog.selectFile(QStringLiteral("fileConf"));
    dialog.setNameFilter(tr("файл конфигурации (*.cfg)"));
    // A cancelled dialog leaves both the working folder and the files untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    useFolderOf(path);
    saveConfigFile(path);
}

bool TMainForm::saveConfigFile(const QString &path)
{
    QString error;
    // On failure the reason arrives in error and is shown to the user; the result tells the caller
    // whether the file was written.
    if (!SaveModelToConfigFile(m_config, path, &error)) {
        m_prompter->warn(tr("Внимание!"), error);
        return false;
    }
    return true;
}

// Runs on the terminal's signal and again when the program closes. The log window is not among
// these, so it can stay open when the signal comes; closeEvent closes it separately.
void TMainForm::closeServiceWindows()
{
    m_checkUpdateForm->close();
    m_showLinkForm->close();
    m_telemetriaForm->close();
    m_blackBoxForm->close();
    m_firmwareForm->close();
    m_logErrForm->close();
}

// The same item opens the window and closes it.
void TMainForm::TelemetriaButtonClick()
{
    if (m_telemetriaForm->isVisible())
        m_telemetriaForm->close();
    else
        m_telemetriaForm->show();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again, so the flag keeps firstShow from
    // putting the terminal offline a second time.
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

void TMainForm::firstShow()
{
    m_pages->setCurrentIndex(0);
    m_terminal.enterOfflineMode();
    m_terminal.releaseLink();
}

// Runs once from the constructor and then on every mode change. Going offline blanks the device
// values, hands the same blanks to the update service and returns the form to the standard layout;
// going interactive leaves the values for showIdentity to fill.
void TMainForm::applyMode(bool interactive)
{
    m_interactive = interactive;
    if (!interactive) {
        for (QLabel *label : std::as_const(m_valueLabels))
            label->setText(NoValue);
    }
    m_infoPanel->setEnabled(interactive);
    if (!interactive) {
        m_updates.setIdentityTexts(NoValue, NoValue, NoValue);
        // Offline the form shows the standard layout.
        m_config.AdaptToDeviceType(IoVariant::Standard);
    }
    m_menu.applyMode(interactive, m_dataMenuBlocked);
    setWindowTitle(interactive
                       ? tr("%1 - Интерактивный режим работы").arg(ProgramVersion::windowTitle())
                       : tr("%1 - Автономный режим работы").arg(ProgramVersion::windowTitle()));
}

void TMainForm::showIdentity(const QStringList &texts)
{
    // Stops at the shorter list: surplus texts are ignored, and labels without a new text keep the
    // old one.
    for (int i = 0; i < m_valueLabels.size() && i < texts.size(); ++i)
        m_valueLabels[i]->setText(texts[i]);
    // Rows 2, 3 and 4 are the hardware platform, the terminal firmware and the GNSS firmware. They
    // are read back from the labels rather than from texts, so a short list cannot lead past its
    // end.
    m_updates.setIdentityTexts(m_valueLabels[2]->text(), m_valueLabels[3]->text(),
                               m_valueLabels[4]->text());
}

void TMainForm::showConnectButton(bool connected)
{
    // The caption names what a click will do, not the present state: while connected it offers to
    // disconnect, in red.
    m_startButton->setText(connected ? tr("Отключить устройство") : tr("Подключить устройство"));
    m_startButton->setStyleSheet(connected ? QStringLiteral("color: #c00000; font-weight: bold;")
                                           : QStringLiteral("color: #0000c0; font-weight: bold;"));
}

void TMainForm::StartButtonClick()
{
    // Comes before the connection is looked at, so a checked write is given up on disconnecting as
    // well as on connecting.
    m_verifiedWrite.cancel(); // the user takes the link into their own hands
    if (m_terminal.connected())
        m_terminal.disconnectByUser();
    else
        openConnectionWindow();
}

// Enabling a window enables its menus again; the mode decides which items stay on.
void TMainForm::setFormEnabled(bool enabled)
{
    // The order matters: the menu is set after the window is enabled, or items that the mode keeps
    // off would come on with it.
    setEnabled(enabled);
    m_menu.applyMode(m_interactive, m_dataMenuBlocked);
}

void TMainForm::openConnectionWindow()
{
    // Needed here as well as in StartButtonClick, because the firmware window and the program's
    // start open this window without the button.
    m_verifiedWrite.cancel();
    // The form stays disabled until the start form reports that it was left; the handler in
    // connectStartForm enables it again.
    setFormEnabled(false);
    m_startForm->startSearch();
    const QRect area = frameGeometry();
    m_startForm->move(area.center() - m_startForm->rect().center());
}

void TMainForm::log(const QString &line)
{
    m_memo->appendPlainText(line);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A fleet write under way is finished, never cut off half-written.
    if (m_registryWindows->provisioning()) {
        m_prompter->inform(tr("Внимание!"), tr("Идёт массовая настройка. Остановите её в окне "
                                               "«Массовая настройка» и дождитесь окончания."));
        // Ignoring the event keeps the window open, and nothing has been closed or released yet,
        // so the fleet write carries on undisturbed.
        event->ignore();
        return;
    }
    // While the port is still open, so that a running stream is stopped.
    if (m_logForm->isVisible())
        m_logForm->close();
    // The timer is stopped before the port is released, so that no tick comes in between and finds
    // the port gone.
    m_terminal.stopMainTimer();
    m_terminal.releaseMainPort();
    // The modem is ended explicitly because its window is only hidden on the next line, not
    // closed.
    m_modem.endAtExit();
    m_csdForm->hide();
    closeServiceWindows();
    // The start form has no parent and would not disappear along with this window; it is hidden
    // here and deleted in the destructor.
    m_startForm->hide();
    event->accept();
}

} // namespace tk
