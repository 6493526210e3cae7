// A window's menu bar as the system shows it: native menus built from the
// model, and the identifiers the system reports the commands by.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "menu.h"
#include "win32.h"

namespace orvo {

// Posted to the window after command identifiers were retired; its
// arrival tells the menu bar that the commands queued before it are read.
constexpr UINT pMenuCommandsReadMessage = WM_APP + 16;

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
    // A change of one shown item reaches its native item alone: an item
    // appended at the end of a menu is appended, a removed one deleted
    // (with its sub-menu), a new text or shortcut set in place. Anything
    // else (a change while a menu is open, a bar not shown) builds it all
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
    // The window read a message this bar posted (pMenuCommandsReadMessage).
    void commandsRead(HWND window);

private:
    // Where a shown item is: the native menu and its position there, and
    // the model menu it was shown for.
    struct Place {
        HMENU menu;
        UINT position;
        const Menu* model;
    };

    // A command's identifier: the one it was given when first shown, so
    // that a command still queued from before a rebuild reaches the same
    // item or none. An item new here takes one of an item gone, once no
    // command queued can carry it any more (retire), else one never given.
    UINT commandId(const std::shared_ptr<MenuItem>& item);
    // The identifier shown no more goes to another item only after two
    // messages posted to the window since have come back: the first may
    // have been posted as a menu loop ended, before the loop posted the
    // command the user picked; the second, posted when the first is read,
    // comes after that command.
    void retire(UINT id);
    void postCommandsRead(HWND window);
    // An identifier given for an item that never showed goes back at once.
    void giveBack(UINT id);
    // A native menu with the model's items; raises, destroying what it
    // made, when the system refuses one.
    HMENU build(Menu& model, bool bar);
    // Appends one item of the model menu to its native menu, at position.
    void appendItem(HMENU menu, const Menu& model, const std::shared_ptr<MenuItem>& item, UINT position);
    // The single-item changes of showStructureOf; appendShown answers
    // false when the item is not the next of a menu shown in order.
    bool appendShown(HWND window, MenuItem& item);
    void removeShown(HWND window, MenuItem& item, Place place);
    void retitleShown(HWND window, MenuItem& item, const Place& place);
    // The item, and what its sub-menu holds, are shown no more.
    void forgetShown(MenuItem& item);
    // The bar's own entries are drawn with the window's frame.
    void redrawIfBar(HWND window, HMENU menu);

    struct GivenId {
        std::weak_ptr<MenuItem> item;
        UINT id;
    };

    struct RetiredId {
        UINT id;
        // Of the messages posted to the window, how many were posted before
        // the identifier was retired.
        uint64_t postedBefore;
    };

    HWND fWindow = nullptr;
    HMENU fHandle = nullptr;
    UINT fNextId = 1;
    std::vector<UINT> fFreeIds;
    std::vector<RetiredId> fRetired;
    uint64_t fPosted = 0;
    uint64_t fRead = 0;
    bool fReadPending = false;
    std::unordered_map<const MenuItem*, GivenId> fGivenIds;
    std::unordered_map<UINT, std::weak_ptr<MenuItem>> fCommands;
    std::unordered_map<const MenuItem*, Place> fPlaces;
    std::unordered_map<const Menu*, HMENU> fMenus;
    bool fOpen = false;
    bool fChangedWhileOpen = false;
};

}  // namespace orvo
