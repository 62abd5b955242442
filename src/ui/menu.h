// Menu bar, menus and their items, with separators and function-key shortcuts.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <functional>

namespace ui {

class Menu;

// One command of a menu. Choosing it (pointer, its shortcut, or trigger() from code) emits
// triggered() and runs the click handler, but only while the item and its menu are both enabled.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(Menu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = QKeySequence());

    void setOnClick(std::function<void()> handler);

    // The item's own flag; the item works only while this and its menu are enabled (isEnabled()
    // gives the result of the two).
    void setEnabled(bool on);
    bool ownEnabled() const { return m_ownEnabled; }

private:
    friend class Menu;
    void applyEnabled(bool menuEnabled);

    bool m_ownEnabled = true;
    std::function<void()> m_onClick;
};

// A drop-down menu of the bar. Disabling it greys its title and disables all its items and their
// shortcuts; enabling it gives each item back its own flag.
class Menu : public QMenu {
    Q_OBJECT
public:
    Menu(QWidget *parent, const QString &name, const QString &caption);

    MenuItem *addItem(const QString &name, const QString &caption, const QKeySequence &shortcut = QKeySequence());
    // A separator line; it is an action named as given.
    QAction *addSeparatorItem(const QString &name);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    QList<MenuItem *> items() const;

private:
    bool m_enabled = true;
};

// The window's main menu. The shortcuts of its items work while its window is the active one; so does
// F10, which opens the first menu that is enabled.
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(QWidget *parent = nullptr, const QString &name = QString());

    void openFirstMenu();

    Menu *addMenu(const QString &name, const QString &caption);
    QList<Menu *> menus() const;
};

} // namespace ui
