// A window's menu bar as the system shows it: native menus built from the
// model, and the identifiers the system reports the commands by.
#pragma once

#include <memory>
#include <unordered_map>

#include "menu.h"
#include "win32.h"

namespace orvo {

class NativeMenuBar {
public:
    NativeMenuBar() = default;
    NativeMenuBar(const NativeMenuBar&) = delete;
    NativeMenuBar& operator=(const NativeMenuBar&) = delete;
    // A menu bar still held is destroyed; the window must no longer show it.
    ~NativeMenuBar();

    // Builds native menus for the model and shows them in the window in
    // place of the ones before, which are destroyed. When building fails,
    // the window keeps what it showed.
    void show(HWND window, Menu& bar);
    // Takes the menu bar off the window and destroys it.
    void remove(HWND window);
    // The window was destroyed, and the system destroyed its menu with it.
    void forget();
    // Applies the item's enabled and checked states to the native item.
    void updateState(MenuItem& item);
    // The command the system reported by its identifier; null when it is
    // not one shown now.
    std::shared_ptr<MenuItem> command(UINT id);

private:
    // Where a shown item is: the native menu and its position there.
    struct Place {
        HMENU menu;
        UINT position;
    };

    // A native menu with the model's items; raises, destroying what it
    // made, when the system refuses one.
    HMENU build(Menu& model, bool bar);

    HWND fWindow = nullptr;
    HMENU fHandle = nullptr;
    UINT fNextId = 1;
    std::unordered_map<UINT, std::weak_ptr<MenuItem>> fCommands;
    std::unordered_map<const MenuItem*, Place> fPlaces;
};

}  // namespace orvo
