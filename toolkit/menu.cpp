#include "menu.h"

#include <cstdio>
#include <utility>

#include "app.h"
#include "window.h"

namespace orvo {

namespace {

// The text a menu shows for a key: its letter, digit or F-key as printed on
// the key, else its name without the prefix.
std::string keyText(Key key) {
    if (key >= Key_A && key <= Key_Z) return std::string(1, static_cast<char>(key));
    if (key >= Key_Number0 && key <= Key_Number9) return std::string(1, static_cast<char>(key));
    char numbered[16];
    if (key >= Key_F1 && key <= Key_F24) {
        std::snprintf(numbered, sizeof numbered, "F%d", key - Key_F1 + 1);
        return numbered;
    }
    std::string_view named = name(key);
    if (named.empty()) {
        std::snprintf(numbered, sizeof numbered, "#%d", static_cast<int>(key));
        return numbered;
    }
    return std::string(named.substr(named.find('_') + 1));
}

bool isModifier(Key key) {
    return key == Key_ControlL || key == Key_ControlR || key == Key_AltL || key == Key_AltR || key == Key_ShiftL ||
           key == Key_ShiftR || key == Key_AltGr;
}

}  // namespace

std::string shortcutText(const Shortcut& shortcut) {
    if (shortcut.key == Key_None) return "";
    std::string text;
    if (shortcut.control) text += "Ctrl+";
    if (shortcut.shift) text += "Shift+";
    if (shortcut.alt) text += "Alt+";
    text += keyText(shortcut.key);
    return text;
}

std::string MenuItem::text() { return fText; }

void MenuItem::text(const std::string& value) {
    if (separator()) raiseError("A separator has no text.");
    // Refused by the window, the item keeps the text it shows.
    std::string before = std::exchange(fText, value);
    try {
        changed(true);
    } catch (...) {
        fText = std::move(before);
        throw;
    }
}

bool MenuItem::enabled() { return fEnabled; }

void MenuItem::enabled(bool value) {
    fEnabled = value;
    changed(false);
}

bool MenuItem::checked() { return fChecked; }

void MenuItem::checked(bool value) {
    if (separator() || submenu()) raiseError("Only a menu command can be checked.");
    fChecked = value;
    changed(false);
}

Shortcut MenuItem::shortcut() { return fShortcut; }

void MenuItem::shortcut(const Shortcut& value) {
    if (separator() || submenu()) raiseError("Only a menu command can have a shortcut.");
    if (isModifier(value.key)) raiseError("A shortcut needs a key besides Ctrl, Shift and Alt.");
    Shortcut before = std::exchange(fShortcut, value);
    try {
        changed(true);
    } catch (...) {
        fShortcut = before;
        throw;
    }
}

bool MenuItem::separator() { return fSeparator; }

std::shared_ptr<Menu> MenuItem::submenu() { return fSubmenu; }

std::shared_ptr<Menu> MenuItem::parentMenu() { return fParentMenu.lock(); }

void MenuItem::handleClickEvent(MenuClickEvent& event) {
    onClick.raise(event);
}

void MenuItem::changed(bool structure) {
    auto menu = parentMenu();
    if (auto window = menu ? menu->window() : nullptr) window->menuBarChanged(*this, structure);
}

std::shared_ptr<MenuItem> Menu::addItem(const std::string& text, MenuClickHandler handler) {
    auto item = std::make_shared<MenuItem>();
    item->fText = text;
    item->onClick(std::move(handler));
    return append(item);
}

std::shared_ptr<MenuItem> Menu::addSeparator() {
    auto item = std::make_shared<MenuItem>();
    item->fSeparator = true;
    return append(item);
}

namespace {

// Sub-menus nest at most this deep below the bar or menu they are finally
// in: Wine refuses to build sub-menus nested 30 deep, and a command further
// down than a few levels is one nobody finds.
constexpr int64_t maxMenuDepth = 25;

// How many entries open the way from the bar or menu the menu is finally
// in down to it: 0 for that bar or menu itself.
int64_t depthOf(Menu& menu) {
    int64_t depth = 0;
    for (auto opener = menu.parentItem(); opener; ++depth) {
        auto above = opener->parentMenu();
        opener = above ? above->parentItem() : nullptr;
    }
    return depth;
}

}  // namespace

std::shared_ptr<Menu> Menu::addMenu(const std::string& text) {
    if (depthOf(*this) >= maxMenuDepth)
        raiseError("Menus can be nested at most " + std::to_string(maxMenuDepth) + " levels deep.");
    auto item = std::make_shared<MenuItem>();
    item->fText = text;
    item->fSubmenu = newMenu();
    item->fSubmenu->fParentItem = item;
    append(item);
    return item->fSubmenu;
}

void Menu::removeItem(int64_t index) {
    checkItemIndex(index);
    auto item = fItems[static_cast<size_t>(index)];
    fItems.erase(fItems.begin() + index);
    item->fParentMenu.reset();
    try {
        if (auto shown = window()) shown->menuBarChanged(*item, true);
    } catch (...) {
        // Refused: the menu keeps the item, as the window still shows it.
        fItems.insert(fItems.begin() + index, item);
        item->fParentMenu = weak_from_this();
        throw;
    }
}

int64_t Menu::itemCount() { return static_cast<int64_t>(fItems.size()); }

std::shared_ptr<MenuItem> Menu::item(int64_t index) {
    checkItemIndex(index);
    return fItems[static_cast<size_t>(index)];
}

std::shared_ptr<MenuItem> Menu::parentItem() { return fParentItem.lock(); }

std::shared_ptr<Window> Menu::window() {
    if (auto opener = parentItem()) {
        auto root = rootMenu(*opener);
        return root ? root->window() : nullptr;
    }
    return fWindow.lock();
}

std::shared_ptr<MenuItem> Menu::append(std::shared_ptr<MenuItem> item) {
    item->fParentMenu = weak_from_this();
    fItems.push_back(item);
    try {
        if (auto shown = window()) shown->menuBarChanged(*item, true);
    } catch (...) {
        // Refused (a 65,536th command): the menu is as it was, so later
        // changes are not refused for it.
        fItems.pop_back();
        item->fParentMenu.reset();
        throw;
    }
    return item;
}

void Menu::checkItemIndex(int64_t index) {
    if (index < 0 || index >= itemCount())
        raiseError("Item index " + std::to_string(index) + " is out of range: the menu has " +
                   std::to_string(itemCount()) + " items.");
}

std::shared_ptr<Menu> newMenu() { return std::make_shared<Menu>(); }

std::shared_ptr<Menu> rootMenu(MenuItem& item) {
    auto menu = item.parentMenu();
    while (menu) {
        auto opener = menu->parentItem();
        if (!opener) return menu;
        menu = opener->parentMenu();
    }
    return nullptr;
}

std::shared_ptr<MenuItem> findShortcut(Menu& menu, const Shortcut& shortcut) {
    for (const auto& item : menu.fItems) {
        if (!item->enabled()) continue;
        if (auto submenu = item->submenu()) {
            if (auto found = findShortcut(*submenu, shortcut)) return found;
        } else if (!item->separator() && item->shortcut() == shortcut) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace orvo
