#include "native_menu.h"

#include <string>
#include <type_traits>
#include <utility>

#include "app.h"
#include "error_bridge.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

namespace {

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

HMENU NativeMenuBar::build(Menu& model, bool bar) {
    OwnedMenu menu{bar ? sys::CreateMenu() : sys::CreatePopupMenu()};
    if (!menu) pRaiseLastOSError();
    UINT position = 0;
    for (const auto& item : model.fItems) {
        if (item->separator()) {
            append(menu.get(), MF_SEPARATOR, 0, "");
        } else if (auto submenu = item->submenu()) {
            OwnedMenu opened{build(*submenu, false)};
            append(menu.get(), MF_POPUP | MF_STRING | stateFlags(*item), reinterpret_cast<UINT_PTR>(opened.get()),
                   item->text());
            // The menu above now destroys it.
            opened.release();
        } else {
            if (fNextId > lastCommandId) raiseError("A menu bar holds at most 65535 commands.");
            append(menu.get(), MF_STRING | stateFlags(*item), fNextId, shownText(*item));
            fCommands[fNextId++] = item;
        }
        fPlaces[item.get()] = Place{menu.get(), position++};
    }
    return menu.release();
}

void NativeMenuBar::show(HWND window, Menu& bar) {
    auto commands = std::move(fCommands);
    auto places = std::move(fPlaces);
    fCommands.clear();
    fPlaces.clear();
    fNextId = 1;
    OwnedMenu built;
    try {
        built.reset(build(bar, true));
    } catch (...) {
        fCommands = std::move(commands);
        fPlaces = std::move(places);
        throw;
    }
    PCallErrors errors;
    if (!sys::SetMenu(window, built.get())) pRaiseLastOSError();
    if (fHandle) sys::DestroyMenu(fHandle);
    fHandle = built.release();
    fWindow = window;
    sys::DrawMenuBar(window);
    errors.rethrow();
}

void NativeMenuBar::remove(HWND window) {
    if (!fHandle) return;
    PCallErrors errors;
    sys::SetMenu(window, nullptr);
    sys::DestroyMenu(fHandle);
    fHandle = nullptr;
    fWindow = nullptr;
    fCommands.clear();
    fPlaces.clear();
    errors.rethrow();
}

void NativeMenuBar::forget() {
    fHandle = nullptr;
    fWindow = nullptr;
    fCommands.clear();
    fPlaces.clear();
}

void NativeMenuBar::updateState(MenuItem& item) {
    auto place = fPlaces.find(&item);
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
    return found == fCommands.end() ? nullptr : found->second.lock();
}

}  // namespace orvo
