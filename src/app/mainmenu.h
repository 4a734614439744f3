#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QAction;
class QMenuBar;

namespace tk {

// When a menu item may be used.
enum class MenuRule
{
    Always,
    Interactive,       // a terminal is connected
    InteractiveNoWait, // connected, and no profile download is waiting
    Inherit,           // follows its menu
    Disabled,
    Hidden,
};

struct MenuItemDeclaration
{
    const char *name;
    const char *caption;
    const char *parent; // nullptr: on the menu bar
    MenuRule rule;
};

// The main menu, built from one table. Items without a handler yet are
// present and disabled.
class MainMenu
{
public:
    using Handler = std::function<void()>;

    void build(QMenuBar *bar, const QHash<QString, Handler> &handlers);
    QAction *item(const QString &name) const { return m_items.value(name); }
    void applyMode(bool interactive, bool profileWait);

private:
    QHash<QString, QAction *> m_items;
    QHash<QString, MenuRule> m_rules;
    QHash<QString, bool> m_available;
};

} // namespace tk
