// Menu bar, menus and their items, with separators and function-key shortcuts.
#include "menu.h"

#include <QShortcut>

namespace ui {

// Builds a menu bar from Qt actions and keeps two enabled flags apart: the item's own and its
// menu's. A change of either ends in applyEnabled, which gives the action both flags joined by
// "and". Each menu and item gets its container as Qt parent, and the listing methods filter Qt's
// action list by type.
MenuItem::MenuItem(Menu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
    : QAction(caption, menu)
{
    setObjectName(name);
    if (!shortcut.isEmpty())
        setShortcut(shortcut);
    // The handler is looked up when the action fires, so setOnClick can replace it at any time
    // without a new connection.
    connect(this, &QAction::triggered, this, [this] {
        if (m_onClick)
            m_onClick();
    });
}

void MenuItem::setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

void MenuItem::setEnabled(bool on)
{
    m_ownEnabled = on;
    auto *menu = qobject_cast<Menu *>(parent());
    applyEnabled(!menu || menu->isEnabled());
}

// Qt keeps the shortcut of an enabled action alive even when its menu is greyed, so the item itself
// carries the menu's state.
void MenuItem::applyEnabled(bool menuEnabled) { QAction::setEnabled(m_ownEnabled && menuEnabled); }

Menu::Menu(QWidget *parent, const QString &name, const QString &caption)
    : QMenu(caption, parent)
{
    setObjectName(name);
}

MenuItem *Menu::addItem(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *item = new MenuItem(this, name, caption, shortcut);
    // An item added to a greyed menu starts disabled with its own flag still true, so enabling the
    // menu later wakes it.
    item->applyEnabled(m_enabled);
    addAction(item);
    return item;
}

QAction *Menu::addSeparatorItem(const QString &name)
{
    QAction *sep = addSeparator();
    sep->setObjectName(name);
    return sep;
}

void Menu::setEnabled(bool on)
{
    m_enabled = on;
    // Only the title's action is switched; QMenu's own enabled flag stays untouched, so
    // isEnabled() answers from m_enabled.
    menuAction()->setEnabled(on);
    for (MenuItem *item : items())
        item->applyEnabled(on);
}

QList<MenuItem *> Menu::items() const
{
    QList<MenuItem *> out;
    for (QAction *a : actions())
        if (auto *item = qobject_cast<MenuItem *>(a))
            out << item;
    return out;
}

MenuBar::MenuBar(QWidget *parent, const QString &name)
    : QMenuBar(parent)
{
    setObjectName(name);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &MenuBar::openFirstMenu);
}

void MenuBar::openFirstMenu()
{
    // With the first menu greyed and the second enabled, the second opens; with none enabled,
    // nothing happens.
    for (QAction *a : actions()) {
        if (a->menu() && a->isEnabled() && a->isVisible()) {
            setActiveAction(a);
            return;
        }
    }
}

Menu *MenuBar::addMenu(const QString &name, const QString &caption)
{
    auto *menu = new Menu(this, name, caption);
    QMenuBar::addMenu(menu);
    return menu;
}

QList<Menu *> MenuBar::menus() const
{
    QList<Menu *> out;
    for (QAction *a : actions())
        if (auto *m = qobject_cast<Menu *>(a->menu()))
            out << m;
    return out;
}

} // namespace ui
