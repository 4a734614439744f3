#include "app/mainmenu.h"

#include <QMenu>
#include <QMenuBar>

namespace tk {

namespace {

constexpr MenuItemDecl MenuTable[] = {
    {"FileConfig", "Конфигурация", nullptr, MenuRule::Always},
    {"ToDevice", "Загрузить в терминал", "FileConfig", MenuRule::Interactive},
    {"FromDevice", "Считать из терминала", "FileConfig", MenuRule::Interactive},
    {"NLoad", "Открыть", "FileConfig", MenuRule::Always},
    {"NSave", "Сохранить", "FileConfig", MenuRule::Always},
    {"DefaultButton", "Значения по умолчанию", "FileConfig", MenuRule::Always},
    {"ProvisionButton", "Массовая настройка", "FileConfig", MenuRule::Always},
    {"HistoryButton", "История настройки", "FileConfig", MenuRule::Always},
    {"LoadFileTerminal", "Данные", nullptr, MenuRule::InteractiveNoWait},
    {"LogErrButton", "Журнал ошибок", "LoadFileTerminal", MenuRule::Inherit},
    {"BlackBoxButton", "Файл черного ящика", "LoadFileTerminal", MenuRule::Inherit},
    {"AccelerationButton", "Профиль ускорения", "LoadFileTerminal", MenuRule::Inherit},
    {"TrajectoryButton", "Профиль траектории", "LoadFileTerminal", MenuRule::Disabled},
    {"sirie_izm", "Файл raw measurements", "LoadFileTerminal", MenuRule::Disabled},
    {"RequestFileImageButton", "Изображения", "LoadFileTerminal", MenuRule::Inherit},
    {"RequestFileBlackBoxButton", "Файлы черного ящика", "LoadFileTerminal", MenuRule::Hidden},
    {"RequestFileAccelerButton", "Профиль ускорения", "LoadFileTerminal", MenuRule::Hidden},
    {"RequestFileTrajectButton", "Профиль траектории", "LoadFileTerminal", MenuRule::Hidden},
    {"RequestFileRAWButton", "Файл raw measurements", "LoadFileTerminal", MenuRule::Hidden},
    {"FunctionButton", "Функции", nullptr, MenuRule::Interactive},
    {"TelemetriaButton", "Телеметрия", "FunctionButton", MenuRule::Inherit},
    {"updateButton", "обновление ПО", "FunctionButton", MenuRule::Inherit},
    {"updateTermin", "обновление ПО терминала", "updateButton", MenuRule::Inherit},
    {"updateRecive", "обновление ПО модуля GNSS", "updateButton", MenuRule::Inherit},
    {"RequestButton", "Запрос счета", "FunctionButton", MenuRule::Inherit},
    {"N8", "Формат системы", "FunctionButton", MenuRule::Hidden},
    {"veiwLOG1", "veiw LOG", "FunctionButton", MenuRule::Inherit},
    {"BundleButton", "Сервисный пакет", "FunctionButton", MenuRule::Inherit},
    {"CSDButton", "CSD", nullptr, MenuRule::Always},
    {"SettingsButton", "Настройки", nullptr, MenuRule::Always},
    {"UpdateSetButton", "Обновления", "SettingsButton", MenuRule::Inherit},
    {"ProxyServerButton", "Прокси-сервер", "SettingsButton", MenuRule::Inherit},
    {"PortDoctorButton", "Диагностика порта", "SettingsButton", MenuRule::Inherit},
    {"RegistrySetButton", "Реестр настройки", "SettingsButton", MenuRule::Inherit},
};

bool hasChildren(const char *name)
{
    for (const MenuItemDecl &item : MenuTable) {
        if (item.parent && qstrcmp(item.parent, name) == 0)
            return true;
    }
    return false;
}

} // namespace

void MainMenu::build(QMenuBar *bar, const QHash<QString, Handler> &handlers)
{
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu *> menus;
    for (const MenuItemDecl &item : MenuTable) {
        const QString name = QLatin1String(item.name);
        const QString caption = QString::fromUtf8(item.caption);
        QAction *action = nullptr;
        QMenu *parentMenu = item.parent ? menus.value(QLatin1String(item.parent)) : nullptr;
        if (hasChildren(item.name)) {
            auto *menu = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
            m_available.insert(name, true);
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : bar->addAction(caption);
            const Handler handler = handlers.value(name);
            if (handler)
                QObject::connect(action, &QAction::triggered, action, [handler] { handler(); });
            m_available.insert(name, bool(handler));
        }
        action->setObjectName(name);
        action->setVisible(item.rule != MenuRule::Hidden);
        m_items.insert(name, action);
        m_rules.insert(name, item.rule);
    }
    applyMode(false, false);
}

void MainMenu::applyMode(bool interactive, bool profileWait)
{
    for (auto it = m_rules.cbegin(); it != m_rules.cend(); ++it) {
        bool enabled = m_available.value(it.key());
        switch (it.value()) {
        case MenuRule::Interactive:
            enabled = enabled && interactive;
            break;
        case MenuRule::InteractiveNoWait:
            enabled = enabled && interactive && !profileWait;
            break;
        case MenuRule::Disabled:
        case MenuRule::Hidden:
            enabled = false;
            break;
        case MenuRule::Always:
        case MenuRule::Inherit:
            break;
        }
        m_items.value(it.key())->setEnabled(enabled);
    }
}

} // namespace tk
