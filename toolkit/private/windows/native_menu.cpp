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
    if (given != fGivenIds.end() && given->second.item.lock() == item) return given->second.id;
    UINT id = 0;
    if (!fFreeIds.empty()) {
        id = fFreeIds.back();
        fFreeIds.pop_back();
    } else {
        if (fNextId > lastCommandId) raiseError("A menu bar holds at most 65535 commands.");
        id = fNextId++;
    }
    fGivenIds[item.get()] = GivenId{item, id};
    return id;
}

void NativeMenuBar::giveBack(UINT id) {
    std::erase_if(fGivenIds, [id](const auto& given) { return given.second.id == id; });
    fFreeIds.push_back(id);
}

void NativeMenuBar::retire(UINT id) { fRetired.push_back(RetiredId{id, fPosted}); }

void NativeMenuBar::postCommandsRead(HWND window) {
    if (fRetired.empty() || fReadPending || !window) return;
    // Refused (a full queue), the identifiers wait for the next change.
    if (!sys::PostMessageW(window, pMenuCommandsReadMessage, 0, 0)) return;
    fReadPending = true;
    ++fPosted;
}

void NativeMenuBar::commandsRead(HWND window) {
    fReadPending = false;
    ++fRead;
    std::erase_if(fRetired, [&](const RetiredId& retired) {
        if (fRead < retired.postedBefore + 2) return false;
        fFreeIds.push_back(retired.id);
        return true;
    });
    postCommandsRead(window);
}

void NativeMenuBar::appendItem(HMENU menu, const Menu& model, const std::shared_ptr<MenuItem>& item, UINT position) {
    if (item->separator()) {
        append(menu, MF_SEPARATOR, 0, "");
    } else if (auto submenu = item->submenu()) {
        OwnedMenu opened{build(*submenu, false)};
        append(menu, MF_POPUP | MF_STRING | stateFlags(*item), reinterpret_cast<UINT_PTR>(opened.get()), item->text());
        // The menu above now destroys it.
        opened.release();
    } else {
        UINT id = commandId(item);
        try {
            append(menu, MF_STRING | stateFlags(*item), id, shownText(*item));
        } catch (...) {
            // Refused on its first showing, no command carries it.
            if (!fCommands.contains(id)) giveBack(id);
            throw;
        }
        fCommands[id] = item;
    }
    fPlaces[item.get()] = Place{menu, position, &model};
}

HMENU NativeMenuBar::build(Menu& model, bool bar) {
    OwnedMenu menu{bar ? sys::CreateMenu() : sys::CreatePopupMenu()};
    if (!menu) pRaiseLastOSError();
    fMenus[&model] = menu.get();
    UINT position = 0;
    for (const auto& item : model.fItems) appendItem(menu.get(), model, item, position++);
    return menu.release();
}

void NativeMenuBar::show(HWND window, Menu& bar) {
    if (fOpen) {
        fChangedWhileOpen = true;
        return;
    }
    auto commands = std::move(fCommands);
    auto places = std::move(fPlaces);
    auto menus = std::move(fMenus);
    fCommands.clear();
    fPlaces.clear();
    fMenus.clear();
    // What the window keeps showing when the new bar is refused: the
    // identifiers given for it go back, the ones shown stay.
    auto keepShown = [&] {
        fCommands = std::move(commands);
        fPlaces = std::move(places);
        fMenus = std::move(menus);
        std::vector<UINT> unshown;
        for (const auto& [item, given] : fGivenIds)
            if (!fCommands.contains(given.id)) unshown.push_back(given.id);
        for (UINT id : unshown) giveBack(id);
    };
    OwnedMenu built;
    try {
        built.reset(build(bar, true));
    } catch (...) {
        keepShown();
        throw;
    }
    PCallErrors errors;
    try {
        if (!sys::SetMenu(window, built.get())) pRaiseLastOSError();
    } catch (...) {
        built.reset();
        keepShown();
        throw;
    }
    if (fHandle) sys::DestroyMenu(fHandle);
    fHandle = built.release();
    fWindow = window;
    // The commands no longer shown: their identifiers wait for the commands
    // queued before now to be read.
    for (const auto& [id, item] : commands)
        if (!fCommands.contains(id)) retire(id);
    std::erase_if(fGivenIds, [&](const auto& given) { return !fCommands.contains(given.second.id); });
    postCommandsRead(window);
    sys::DrawMenuBar(window);
    errors.rethrow();
}

void NativeMenuBar::showStructureOf(HWND window, Menu& bar, MenuItem& changed) {
    if (!fOpen && fHandle && fWindow == window) {
        auto place = fPlaces.find(&changed);
        if (place == fPlaces.end()) {
            if (appendShown(window, changed)) return;
        } else if (!changed.parentMenu()) {
            removeShown(window, changed, place->second);
            return;
        } else if (changed.parentMenu().get() == place->second.model) {
            retitleShown(window, changed, place->second);
            return;
        }
    }
    show(window, bar);
}

bool NativeMenuBar::appendShown(HWND window, MenuItem& item) {
    auto menu = item.parentMenu();
    auto native = menu ? fMenus.find(menu.get()) : fMenus.end();
    if (native == fMenus.end() || menu->fItems.back().get() != &item) return false;
    if (menu->fItems.size() > 1) {
        // The items before it are those shown, in their places.
        auto previous = fPlaces.find(menu->fItems[menu->fItems.size() - 2].get());
        if (previous == fPlaces.end() || previous->second.menu != native->second ||
            previous->second.position + 1 != menu->fItems.size() - 1)
            return false;
    }
    appendItem(native->second, *menu, menu->fItems.back(), static_cast<UINT>(menu->fItems.size() - 1));
    redrawIfBar(window, native->second);
    return true;
}

void NativeMenuBar::removeShown(HWND window, MenuItem& item, Place place) {
    // The system destroys the item's sub-menu with it.
    if (!sys::DeleteMenu(place.menu, place.position, MF_BYPOSITION)) pRaiseLastOSError();
    forgetShown(item);
    // The items after it, which the model has moved up already, move up
    // one place.
    const auto& items = place.model->fItems;
    for (size_t i = place.position; i < items.size(); ++i)
        if (auto after = fPlaces.find(items[i].get()); after != fPlaces.end())
            after->second.position = static_cast<UINT>(i);
    postCommandsRead(window);
    redrawIfBar(window, place.menu);
}

void NativeMenuBar::retitleShown(HWND window, MenuItem& item, const Place& place) {
    std::wstring text = pUtf8ToUtf16(item.submenu() ? item.text() : shownText(item));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    if (!sys::SetMenuItemInfoW(place.menu, place.position, TRUE, &info)) pRaiseLastOSError();
    redrawIfBar(window, place.menu);
}

void NativeMenuBar::forgetShown(MenuItem& item) {
    fPlaces.erase(&item);
    if (auto submenu = item.submenu()) {
        fMenus.erase(submenu.get());
        for (const auto& child : submenu->fItems) forgetShown(*child);
        return;
    }
    auto given = fGivenIds.find(&item);
    if (given == fGivenIds.end() || given->second.item.lock().get() != &item) return;
    UINT id = given->second.id;
    fGivenIds.erase(given);
    fCommands.erase(id);
    retire(id);
}

void NativeMenuBar::redrawIfBar(HWND window, HMENU menu) {
    if (menu != fHandle) return;
    PCallErrors errors;
    sys::DrawMenuBar(window);
    errors.rethrow();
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
    for (const auto& [id, item] : fCommands) retire(id);
    fCommands.clear();
    fGivenIds.clear();
    fPlaces.clear();
    fMenus.clear();
    postCommandsRead(window);
    errors.rethrow();
}

// No command reaches a window that is gone: every identifier is free.
void NativeMenuBar::forget() {
    fHandle = nullptr;
    fWindow = nullptr;
    fCommands.clear();
    fGivenIds.clear();
    fPlaces.clear();
    fMenus.clear();
    fOpen = false;
    fChangedWhileOpen = false;
    fNextId = 1;
    fFreeIds.clear();
    fRetired.clear();
    fReadPending = false;
}

void NativeMenuBar::updateState(MenuItem& item) {
    auto place = fPlaces.find(&item);
    if (place == fPlaces.end()) return;
    HMENU menu = place->second.menu;
    UINT position = place->second.position;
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
