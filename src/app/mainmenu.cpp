/*
 * Builds the main menu from one table and switches its items on and off with the connection state.
 * build() walks the table once, turns each row with children into a menu and each other row into
 * an action, and records the action, its rule and whether it is usable at all under the row's
 * name. applyMode() works from those three records alone, so it can be called again at each change
 * of mode, but has an effect only after build().
 */
#include "app/mainmenu.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace tk {

namespace {

// Rows are created in this order, so it is also the order on screen, and a parent must stand above
// its children. Names must be unique, since they key the handlers and the records; captions may
// repeat, as "Профиль ускорения" does. QT_TRANSLATE_NOOP only marks a caption for the translation
// tools, and its context must match the one build() passes to translate().
constexpr MenuItemDeclaration MenuTable[] = {
    {"FileConfig", QT_TRANSLATE_NOOP("MainMenu", "Конфигурация"), nullptr, MenuRule::Always},
    {"ToDevice", QT_TRANSLATE_NOOP("MainMenu", "Загрузить в терминал"), "FileConfig",
     MenuRule::Interactive},
    {"FromDevice", QT_TRANSLATE_NOOP("MainMenu", "Считать из терминала"), "FileConfig",
     MenuRule::Interactive},
    {"NLoad", QT_TRANSLATE_NOOP("MainMenu", "Открыть"), "FileConfig", MenuRule::Always},
    {"NSave", QT_TRANSLATE_NOOP("MainMenu", "Сохранить"), "FileConfig", MenuRule::Always},
    {"DefaultButton", QT_TRANSLATE_NOOP("MainMenu", "Значения по умолчанию"), "FileConfig",
     MenuRule::Always},
    {"ProvisionButton", QT_TRANSLATE_NOOP("MainMenu", "Массовая настройка"), "FileConfig",
     MenuRule::Always},
    {"HistoryButton", QT_TRANSLATE_NOOP("MainMenu", "История настройки"), "FileConfig",
     MenuRule::Always},
    {"LoadFileTerminal", QT_TRANSLATE_NOOP("MainMenu", "Данные"), nullptr,
     MenuRule::InteractiveNoWait},
    {"LogErrButton", QT_TRANSLATE_NOOP("MainMenu", "Журнал ошибок"), "LoadFileTerminal",
     MenuRule::Inherit},
    {"BlackBoxButton", QT_TRANSLATE_NOOP("MainMenu", "Файл черного ящика"), "LoadFileTerminal",
     MenuRule::Inherit},
    {"AccelerationButton", QT_TRANSLATE_NOOP("MainMenu", "Профиль ускорения"), "LoadFileTerminal",
     MenuRule::Inherit},
    {"TrajectoryButton", QT_TRANSLATE_NOOP("MainMenu", "Профиль траектории"), "LoadFileTerminal",
     MenuRule::Disabled},
    {"sirie_izm", QT_TRANSLATE_NOOP("MainMenu", "Файл raw measurements"), "LoadFileTerminal",
     MenuRule::Disabled},
    {"RequestFileImageButton", QT_TRANSLATE_NOOP("MainMenu", "Изображения"), "LoadFileTerminal",
     MenuRule::Inherit},
    {"RequestFileBlackBoxButton", QT_TRANSLATE_NOOP("MainMenu", "Файлы черного ящика"),
     "LoadFileTerminal", MenuRule::Hidden},
    {"RequestFileAccelerButton", QT_TRANSLATE_NOOP("MainMenu", "Профиль ускорения"),
     "LoadFileTerminal", MenuRule::Hidden},
    {"RequestFileTrajectButton", QT_TRANSLATE_NOOP("MainMenu", "Профиль траектории"),
     "LoadFileTerminal", MenuRule::Hidden},
    {"RequestFileRAWButton", QT_TRANSLATE_NOOP("MainMenu", "Файл raw measurements"),
     "LoadFileTerminal", MenuRule::Hidden},
    {"FunctionButton", QT_TRANSLATE_NOOP("MainMenu", "Функции"), nullptr, MenuRule::Interactive},
    {"TelemetriaButton", QT_TRANSLATE_NOOP("MainMenu", "Телеметрия"), "FunctionButton",
     MenuRule::Inherit},
    {"updateButton", QT_TRANSLATE_NOOP("MainMenu", "обновление ПО"), "FunctionButton",
     MenuRule::Inherit},
    {"updateTermin", QT_TRANSLATE_NOOP("MainMenu", "обновление ПО терминала"), "updateButton",
     MenuRule::Inherit},
    {"updateRecive", QT_TRANSLATE_NOOP("MainMenu", "обновление ПО модуля GNSS"), "updateButton",
     MenuRule::Inherit},
    {"RequestButton", QT_TRANSLATE_NOOP("MainMenu", "Запрос счета"), "FunctionButton",
     MenuRule::Inherit},
    {"N8", QT_TRANSLATE_NOOP("MainMenu", "Формат системы"), "FunctionButton", MenuRule::Hidden},
    {"veiwLOG1", QT_TRANSLATE_NOOP("MainMenu", "veiw LOG"), "FunctionButton", MenuRule::Inherit},
    {"BundleButton", QT_TRANSLATE_NOOP("MainMenu", "Сервисный пакет"), "FunctionButton",
     MenuRule::Inherit},
    {"CSDButton", QT_TRANSLATE_NOOP("MainMenu", "CSD"), nullptr, MenuRule::Always},
    {"SettingsButton", QT_TRANSLATE_NOOP("MainMenu", "Настройки"), nullptr, MenuRule::Always},
    {"UpdateSetButton", QT_TRANSLATE_NOOP("MainMenu", "Обновления"), "SettingsButton",
     MenuRule::Inherit},
    {"ProxyServerButton", QT_TRANSLATE_NOOP("MainMenu", "Прокси-сервер"), "SettingsButton",
     MenuRule::Inherit},
    {"PortDoctorButton", QT_TRANSLATE_NOOP("MainMenu", "Диагностика порта"), "SettingsButton",
     MenuRule::Inherit},
    {"RegistrySetButton", QT_TRANSLATE_NOOP("MainMenu", "Реестр настройки"), "SettingsButton",
     MenuRule::Inherit},
    {"LanguageButton", QT_TRANSLATE_NOOP("MainMenu", "Язык"), "SettingsButton", MenuRule::Inherit},
    {"RussianLanguage", QT_TRANSLATE_NOOP("MainMenu", "Русский"), "LanguageButton",
     MenuRule::Inherit},
    {"EnglishLanguage", QT_TRANSLATE_NOOP("MainMenu", "English"), "LanguageButton",
     MenuRule::Inherit},
};

// Decides between menu and plain action by looking for a row that names this one as parent:
// ToDevice makes FileConfig a menu, while nothing names CSDButton, so it stays an action on the
// bar.
bool hasChildren(const char *name)
{
    for (const MenuItemDeclaration &item : MenuTable) {
        if (item.parent && qstrcmp(item.parent, name) == 0)
            return true;
    }
    return false;
}

} // namespace

void MainMenu::build(QMenuBar *bar, const QHash<QString, Handler> &handlers)
{
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Holds the menus made so far. updateTermin finds updateButton here, which was itself put
    // under FunctionButton; a parent not yet made would give null and drop the item onto the bar.
    QHash<QString, QMenu *> menus;
    for (const MenuItemDeclaration &item : MenuTable) {
        const QString name = QLatin1String(item.name);
        // Translated once, here: a later change of language does not alter captions already set.
        const QString caption = QCoreApplication::translate("MainMenu", item.caption);
        QAction *action = nullptr;
        QMenu *parentMenu = item.parent ? menus.value(QLatin1String(item.parent)) : nullptr;
        if (hasChildren(item.name)) {
            auto *menu = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            // The action that stands for the menu in its parent, so enabling or hiding it governs
            // the whole submenu.
            action = menu->menuAction();
            // A menu needs no handler to be usable.
            m_available.insert(name, true);
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : bar->addAction(caption);
            const Handler handler = handlers.value(name);
            // An absent name yields an empty function, which must not be called. The lambda drops
            // the checked flag that triggered() sends, and the connection ends with the action.
            if (handler)
                QObject::connect(action, &QAction::triggered, action, [handler] { handler(); });
            m_available.insert(name, bool(handler));
        }
        action->setObjectName(name);
        // Visibility is settled here; applyMode() changes only the enabled state.
        action->setVisible(item.rule != MenuRule::Hidden);
        m_items.insert(name, action);
        m_rules.insert(name, item.rule);
    }
    applyMode(false, false);
}

// Each item is worked out on its own, so hash order does not matter. With interactive and
// profileWait both true, LoadFileTerminal goes grey while FunctionButton stays on.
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
        // Wins over a handler: TrajectoryButton stays grey even if one is given.
        case MenuRule::Disabled:
        case MenuRule::Hidden:
            enabled = false;
            break;
        case MenuRule::Always:
        // Adds no condition here: a disabled menu already keeps its items out of reach.
        case MenuRule::Inherit:
            break;
        }
        m_items.value(it.key())->setEnabled(enabled);
    }
}

} // namespace tk
