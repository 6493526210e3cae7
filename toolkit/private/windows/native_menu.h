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
    // the window keeps what it showed. While one of the menus is open, the
    // change waits for it to close (menuLoopEnded): the menu the user is in
    // is not destroyed under them.
    void show(HWND window, Menu& bar);
    // An item appended at the end of a menu already shown is appended to
    // the native menu alone; any other structural change builds it all
    // again (show).
    void showStructureOf(HWND window, Menu& bar, MenuItem& changed);
    // The system's menu loop of the window started or ended; a change that
    // waited for its end is shown.
    void menuLoopStarted() { fOpen = true; }
    void menuLoopEnded(HWND window, Menu* bar);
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

    // A command's identifier: the one it was given when first shown, so
    // that a command still queued from before a rebuild reaches the same
    // item or none; a new one, never given before, for an item new here.
    UINT commandId(const std::shared_ptr<MenuItem>& item);
    // A native menu with the model's items; raises, destroying what it
    // made, when the system refuses one.
    HMENU build(Menu& model, bool bar);
    // Appends one item of the model to the native menu, at position.
    void appendItem(HMENU menu, const std::shared_ptr<MenuItem>& item, UINT position);

    struct GivenId {
        std::weak_ptr<MenuItem> item;
        UINT id;
    };

    HWND fWindow = nullptr;
    HMENU fHandle = nullptr;
    UINT fNextId = 1;
    std::unordered_map<const MenuItem*, GivenId> fGivenIds;
    std::unordered_map<UINT, std::weak_ptr<MenuItem>> fCommands;
    std::unordered_map<const MenuItem*, Place> fPlaces;
    std::unordered_map<const Menu*, HMENU> fMenus;
    bool fOpen = false;
    bool fChangedWhileOpen = false;
};

}  // namespace orvo
