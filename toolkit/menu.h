// Menus: a window's menu bar, the menus it opens and their items. A menu is
// only a model until it becomes a window's menu bar; from then on every
// change reaches the window, which shows it natively.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event_slot.h"
#include "types.h"

namespace orvo {

class Menu;
class MenuItem;
class Window;

// A key with the modifiers held with it: {Key_S, true} is Ctrl+S.
struct Shortcut {
    Key key = Key_None;
    bool control = false;
    bool shift = false;
    bool alt = false;

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// How the menu shows the shortcut: "Ctrl+Shift+S", "Alt+F4", "Delete";
// empty for none.
std::string shortcutText(const Shortcut& shortcut);

struct MenuClickEvent {
    std::shared_ptr<MenuItem> item;
    std::shared_ptr<Window> window;  // the window whose menu bar it is
};

using MenuClickHandler = EventSlot<MenuClickEvent>::Handler;

// One entry of a menu: a command, a separator, or the entry that opens a
// sub-menu. Texts mark the key that picks the entry with "&" ("&Save");
// "&&" shows one "&".
class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    MenuItem() = default;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;
    virtual ~MenuItem() = default;

    virtual std::string text();
    virtual void text(const std::string& value);
    // A disabled item is greyed, cannot be picked and its shortcut does
    // nothing.
    virtual bool enabled();
    virtual void enabled(bool value);
    // Shows a check mark. Picking the item does not change it: the
    // program's handler decides.
    virtual bool checked();
    virtual void checked(bool value);
    // Shown at the right of the text and handled by the window before its
    // own key handling, wherever the focus is in it. Refused on separators
    // and sub-menu entries.
    virtual Shortcut shortcut();
    virtual void shortcut(const Shortcut& value);
    virtual bool separator();
    // The menu the entry opens; null for a command or a separator.
    virtual std::shared_ptr<Menu> submenu();
    // The menu the item is in; null once it is removed.
    virtual std::shared_ptr<Menu> parentMenu();

    EventSlot<MenuClickEvent> onClick;
    // The user picked the item, from the menu or with its shortcut.
    virtual void handleClickEvent(MenuClickEvent& event);

    std::string fText;
    bool fEnabled = true;
    bool fChecked = false;
    bool fSeparator = false;
    Shortcut fShortcut;
    std::shared_ptr<Menu> fSubmenu;
    std::weak_ptr<Menu> fParentMenu;

protected:
    // Tells the window showing the item, if any.
    void changed(bool structure);
};

class Menu : public std::enable_shared_from_this<Menu> {
public:
    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    virtual ~Menu() = default;

    // A command at the end of the menu.
    virtual std::shared_ptr<MenuItem> addItem(const std::string& text, MenuClickHandler handler = {});
    // A line between groups of items.
    virtual std::shared_ptr<MenuItem> addSeparator();
    // An entry opening a new, empty menu, which is returned; in a menu bar,
    // one of the bar's menus. Menus nest at most 25 levels deep below the
    // bar or menu they are in; a deeper one is refused.
    virtual std::shared_ptr<Menu> addMenu(const std::string& text);
    // Raises for an index out of range, changing nothing.
    virtual void removeItem(int64_t index);
    virtual int64_t itemCount();
    virtual std::shared_ptr<MenuItem> item(int64_t index);
    // The entry that opens this menu; null for a menu bar or a menu of
    // its own.
    virtual std::shared_ptr<MenuItem> parentItem();
    // The window whose menu bar this menu, or the menu bar it is in, is;
    // null when it is in none.
    virtual std::shared_ptr<Window> window();

    std::vector<std::shared_ptr<MenuItem>> fItems;
    std::weak_ptr<MenuItem> fParentItem;
    // Set on a menu bar while a window shows it.
    std::weak_ptr<Window> fWindow;

protected:
    std::shared_ptr<MenuItem> append(std::shared_ptr<MenuItem> item);
    void checkItemIndex(int64_t index);
};

// A menu not yet in any other: a menu bar for Window::menuBar, or a menu of
// its own.
std::shared_ptr<Menu> newMenu();

// The menu bar or menu the item is finally in.
std::shared_ptr<Menu> rootMenu(MenuItem& item);

// The first enabled command with the shortcut in the menu or in a sub-menu
// whose entry is enabled; null for none.
std::shared_ptr<MenuItem> findShortcut(Menu& menu, const Shortcut& shortcut);

}  // namespace orvo
