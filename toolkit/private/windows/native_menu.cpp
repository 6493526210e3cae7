/*
 * Builds native menus from the menu model, shows them as a window's menu bar and maps the
 * identifiers the system reports back to the model's items. build and appendItem call each other
 * down the submenus and fill the maps as they go: fCommands for identifiers, fPlaces for item
 * states, fMenus for later appends. These maps describe the native menus of fHandle, so they are
 * emptied whenever those are replaced or go. While a menu is open, show and remove only note that
 * something changed, and menuLoopEnded carries it out.
 */
#include "native_menu.h"

#include <string>
#include <unordered_map>
#include <type_traits>
#include <utility>

#include "app.h"
#include "error_bridge.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// DestroyMenu takes the submenus along, so a menu must have one owner: either this or the menu or
// window it was given to.
struct MenuRelease {
    void operator()(HMENU menu) const { sys::DestroyMenu(menu); }
};

// A native menu not yet given to a window or to a menu above it.
using OwnedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuRelease>;

// WM_COMMAND carries a menu command's identifier in 16 bits.
constexpr UINT lastCommandId = 0xFFFF;

UINT stateFlags(MenuItem& item) {
    return (item.enabled() ? MF_ENABLED : MF_GRAYED) | (item.checked() ? MF_CHECKED : MF_UNCHECKED);
}

void append(HMENU menu, UINT flags, UINT_PTR id, const std::string& text) {
    std::wstring wide = pUtf8ToUtf16(text);
    if (!sys::AppendMenuW(menu, flags, id, (flags & MF_SEPARATOR) ? nullptr : wide.c_str())) pRaiseLastOSError();
}

// The item's text with its shortcut after a tab, where menus align them.
std::string shownText(MenuItem& item) {
    std::string shortcut = shortcutText(item.shortcut());
    return shortcut.empty() ? item.text() : item.text() + "\t" + shortcut;
}

}  // namespace

NativeMenuBar::~NativeMenuBar() {
    if (fHandle) sys::DestroyMenu(fHandle);
}

UINT NativeMenuBar::commandId(const std::shared_ptr<MenuItem>& item) {
    auto given = fGivenIds.find(item.get());
    // A new item can have the address of one that is gone. The weak pointer tells them apart, and
    // the new item gets an identifier of its own.
    if (given != fGivenIds.end() && given->second.item.lock() == item) return given->second.id;
    // Identifiers run from 1 to 65535, and fNextId is not set back when the bar is rebuilt or
    // removed.
    if (fNextId > lastCommandId) raiseError("A menu bar holds at most 65535 commands.");
    UINT id = fNextId++;
    fGivenIds[item.get()] = GivenId{item, id};
    return id;
}

void NativeMenuBar::appendItem(HMENU menu, const std::shared_ptr<MenuItem>& item, UINT position) {
    if (item->separator()) {
        append(menu, MF_SEPARATOR, 0, "");
    } else if (auto submenu = item->submenu()) {
        // Until the append succeeds, the submenu is owned here, and a failure destroys it with all
        // it holds.
        OwnedMenu opened{build(*submenu, false)};
        append(menu, MF_POPUP | MF_STRING | stateFlags(*item), reinterpret_cast<UINT_PTR>(opened.get()), item->text());
        // The menu above now destroys it.
        opened.release();
    } else {
        UINT id = commandId(item);
        append(menu, MF_STRING | stateFlags(*item), id, shownText(*item));
        fCommands[id] = item;
    }
    // Submenus and separators have no identifier, so states are set by position.
    fPlaces[item.get()] = Place{menu, position};
}

HMENU NativeMenuBar::build(Menu& model, bool bar) {
    OwnedMenu menu{bar ? sys::CreateMenu() : sys::CreatePopupMenu()};
    if (!menu) pRaiseLastOSError();
    fMenus[&model] = menu.get();
    UINT position = 0;
    for (const auto& item : model.fItems) appendItem(menu.get(), item, position++);
    return menu.release();
}

void NativeMenuBar::show(HWND window, Menu& bar) {
    if (fOpen) {
        fChangedWhileOpen = true;
        return;
    }
    // The old maps are kept aside to be put back if building fails, as the window then still shows
    // the old menus. A moved-from map has no certain content, hence the clearing.
    auto commands = std::move(fCommands);
    auto places = std::move(fPlaces);
    auto menus = std::move(fMenus);
    fCommands.clear();
    fPlaces.clear();
    fMenus.clear();
    // Only items that no longer exist lose their entry; a live one keeps its identifier even while
    // it is not in the bar.
    std::erase_if(fGivenIds, [](const auto& given) { return given.second.item.expired(); });
    OwnedMenu built;
    try {
        built.reset(build(bar, true));
    } catch (...) {
        fCommands = std::move(commands);
        fPlaces = std::move(places);
        fMenus = std::move(menus);
        throw;
    }
    PCallErrors errors;
    // SetMenu does not destroy the menu it replaces. The old one is destroyed after the window has
    // let go of it.
    if (!sys::SetMenu(window, built.get())) pRaiseLastOSError();
    if (fHandle) sys::DestroyMenu(fHandle);
    fHandle = built.release();
    fWindow = window;
    sys::DrawMenuBar(window);
    errors.rethrow();
}

void NativeMenuBar::showStructureOf(HWND window, Menu& bar, MenuItem& changed) {
    auto menu = changed.parentMenu();
    auto native = menu ? fMenus.find(menu.get()) : fMenus.end();
    // Appending alone is right only if changed is new here and last in a menu that is shown.
    bool appended = !fOpen && fHandle && fWindow == window && native != fMenus.end() && !fPlaces.contains(&changed) &&
                    menu->fItems.back().get() == &changed;
    if (appended && menu->fItems.size() > 1) {
        // The items before it are those shown, in their places.
        auto previous = fPlaces.find(menu->fItems[menu->fItems.size() - 2].get());
        // With two items shown at 0 and 1, a third makes the size 3: the one before it is at 1,
        // and 1 + 1 is the new item's position 2. Any other result means the native menu differs
        // from the model, and all is built again.
        appended = previous != fPlaces.end() && previous->second.menu == native->second &&
                   previous->second.position + 1 == menu->fItems.size() - 1;
    }
    if (!appended) {
        show(window, bar);
        return;
    }
    appendItem(native->second, menu->fItems.back(), static_cast<UINT>(menu->fItems.size() - 1));
    // The bar's own entries are drawn with the window's frame.
    if (native->second == fHandle) {
        PCallErrors errors;
        sys::DrawMenuBar(window);
        errors.rethrow();
    }
}

void NativeMenuBar::menuLoopEnded(HWND window, Menu* bar) {
    // Cleared first, or show and remove would put the change off again.
    fOpen = false;
    if (!fChangedWhileOpen) return;
    fChangedWhileOpen = false;
    // With no bar in the model any more, the change that waited is a removal.
    if (bar)
        show(window, *bar);
    else
        remove(window);
}

void NativeMenuBar::remove(HWND window) {
    if (!fHandle) return;
    if (fOpen) {
        fChangedWhileOpen = true;
        return;
    }
    PCallErrors errors;
    sys::SetMenu(window, nullptr);
    sys::DestroyMenu(fHandle);
    fHandle = nullptr;
    fWindow = nullptr;
    fCommands.clear();
    fPlaces.clear();
    fMenus.clear();
    errors.rethrow();
}

// fGivenIds and fNextId stay, so items shown again in a later window keep their identifiers.
void NativeMenuBar::forget() {
    fHandle = nullptr;
    fWindow = nullptr;
    fCommands.clear();
    fPlaces.clear();
    fMenus.clear();
    fOpen = false;
    fChangedWhileOpen = false;
}

void NativeMenuBar::updateState(MenuItem& item) {
    auto place = fPlaces.find(&item);
    // An item not shown takes its state when it is appended.
    if (place == fPlaces.end()) return;
    auto [menu, position] = place->second;
    sys::EnableMenuItem(menu, position, MF_BYPOSITION | (item.enabled() ? MF_ENABLED : MF_GRAYED));
    if (!item.separator() && !item.submenu())
        sys::CheckMenuItem(menu, position, MF_BYPOSITION | (item.checked() ? MF_CHECKED : MF_UNCHECKED));
    // The bar's own entries are drawn with the window's frame.
    if (menu == fHandle) {
        PCallErrors errors;
        sys::DrawMenuBar(fWindow);
        errors.rethrow();
    }
}

std::shared_ptr<MenuItem> NativeMenuBar::command(UINT id) {
    auto found = fCommands.find(id);
    // Null also when the item has been destroyed since it was shown, as the map does not keep it
    // alive.
    return found == fCommands.end() ? nullptr : found->second.lock();
}

}  // namespace orvo
