#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "layout_container.h"
#include "button.h"
#include "clipboard.h"
#include "key_input.h"
#include "menu.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "text_box.h"
#include "text_conversion.h"
#include "system_intercept.h"
#include "system_functions.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

// One native menu item as the system reports it: "-" for a separator, the
// text otherwise, with "[x]" when checked, "(off)" when greyed and the
// sub-menu's items in braces.
std::string describe(HMENU menu) {
    std::string text;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (position) text += " | ";
        UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            text += "-";
            continue;
        }
        wchar_t buffer[256] = {};
        GetMenuStringW(menu, position, buffer, 256, MF_BYPOSITION);
        text += pUtf16ToUtf8(buffer, false);
        if (state & MF_CHECKED) text += " [x]";
        if (state & MF_GRAYED) text += " (off)";
        if (HMENU submenu = GetSubMenu(menu, position)) text += " {" + describe(submenu) + "}";
    }
    return text;
}

// A shown window holding a text box, with a File and a View menu; every
// pick of an item is recorded with the window it came from.
class MenuBars : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        window->add(textBox);
        auto file = bar->addMenu("&File");
        newItem = file->addItem("&New", record());
        newItem->shortcut({Key_N, true});
        file->addSeparator();
        recent = file->addMenu("Open &recent");
        recent->addItem("notes.txt", record());
        saveItem = file->addItem("&Save", record());
        saveItem->shortcut({Key_S, true});
        auto view = bar->addMenu("&View");
        wrapItem = view->addItem("Word &wrap", record());
        wrapItem->checked(true);
        window->menuBar(bar);
        window->onKeyDown([this](KeyboardEvent& event) { windowKeys.push_back(event.key); });
        window->show();
    }

    void TearDown() override {
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    MenuClickHandler record() {
        return [this](MenuClickEvent& event) {
            EXPECT_EQ(event.window, window);
            picked.push_back(event.item->text());
        };
    }

    HMENU nativeBar() { return GetMenu(test::handleOf(window)); }

    void focusForRealInput(HWND target) {
        ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), target));
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TextBox> textBox = newTextBox("");
    std::shared_ptr<Menu> bar = newMenu();
    std::shared_ptr<MenuItem> newItem;
    std::shared_ptr<Menu> recent;
    std::shared_ptr<MenuItem> saveItem;
    std::shared_ptr<MenuItem> wrapItem;
    std::vector<std::string> picked;
    std::vector<Key> windowKeys;
};

TEST_F(MenuBars, ShowTheModelInTheSystemMenu) {
    ASSERT_NE(nativeBar(), nullptr);
    EXPECT_EQ(describe(nativeBar()),
              "&File {&New\tCtrl+N | - | Open &recent {notes.txt} | &Save\tCtrl+S} | &View {Word &wrap [x]}");
    EXPECT_EQ(bar->window(), window);
    EXPECT_EQ(recent->window(), window);
    EXPECT_EQ(rootMenu(*saveItem), bar);
}

// The bar was given before the window was first shown: the system's move
// of the client area is no position, and the window opens centred.
TEST_F(MenuBars, AWindowGivenItsBarBeforeShowingIsCentredLikeAnyOther) {
    RECT outer{};
    GetWindowRect(test::handleOf(window), &outer);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(test::handleOf(window), MONITOR_DEFAULTTONEAREST), &info));
    const RECT& work = info.rcWork;
    EXPECT_EQ(outer.left, (work.right - work.left - window->width()) / 2 + work.left);
    EXPECT_EQ(outer.top, (work.bottom - work.top - window->height()) / 2 + work.top);
    EXPECT_EQ(window->x(), outer.left);
    EXPECT_EQ(window->y(), outer.top);
}

TEST_F(MenuBars, TheClientAreaMakesRoomForTheBar) {
    textBox->heightMode(HeightMode_Fill);
    window->menuBar(bar);
    RECT client{};
    GetClientRect(test::handleOf(window), &client);
    EXPECT_EQ(window->clientHeight(), client.bottom);
    EXPECT_EQ(textBox->height(), window->clientHeight());
    auto heightWithBar = window->clientHeight();
    window->menuBar(nullptr);
    EXPECT_EQ(GetMenu(test::handleOf(window)), nullptr);
    EXPECT_GT(window->clientHeight(), heightWithBar);
    GetClientRect(test::handleOf(window), &client);
    EXPECT_EQ(window->clientHeight(), client.bottom);
    EXPECT_EQ(textBox->height(), window->clientHeight());
}

TEST_F(MenuBars, StateChangesReachTheSameNativeMenu) {
    HMENU before = nativeBar();
    wrapItem->checked(false);
    saveItem->enabled(false);
    bar->item(1)->enabled(false);
    EXPECT_EQ(nativeBar(), before);
    EXPECT_EQ(describe(nativeBar()),
              "&File {&New\tCtrl+N | - | Open &recent {notes.txt} | &Save\tCtrl+S (off)} | &View (off) {Word &wrap}");
    wrapItem->checked(true);
    saveItem->enabled(true);
    EXPECT_EQ(describe(nativeBar()),
              "&File {&New\tCtrl+N | - | Open &recent {notes.txt} | &Save\tCtrl+S} | &View (off) {Word &wrap [x]}");
}

// Structure changes reach the native menus shown, which stay: nothing is
// built again for them.
TEST_F(MenuBars, StructureChangesReachTheSameNativeMenus) {
    HMENU before = nativeBar();
    HMENU recentBefore = GetSubMenu(GetSubMenu(before, 0), 2);
    recent->addItem("\xE6\x97\xA5\xE6\x9C\xAC.txt");  // 日本.txt
    saveItem->text("Save &all");
    saveItem->shortcut({Key_F12, true, true, true});
    bar->item(0)->submenu()->removeItem(1);
    EXPECT_EQ(nativeBar(), before);
    EXPECT_EQ(GetSubMenu(GetSubMenu(nativeBar(), 0), 1), recentBefore);
    EXPECT_EQ(describe(nativeBar()),
              "&File {&New\tCtrl+N | Open &recent {notes.txt | \xE6\x97\xA5\xE6\x9C\xAC.txt} | "
              "Save &all\tCtrl+Shift+Alt+F12} | &View {Word &wrap [x]}");
}

// A command keeps its identifier through rebuilds, and the identifier of an
// item gone is given to no other while a command queued before the change
// may carry it: such a command reaches its own item, or none when that
// went.
TEST_F(MenuBars, ACommandQueuedBeforeARebuildReachesItsOwnItemOrNone) {
    HMENU file = GetSubMenu(nativeBar(), 0);
    UINT newId = GetMenuItemID(file, 0);
    UINT saveId = GetMenuItemID(file, 3);
    HWND handle = test::handleOf(window);
    bar->item(0)->submenu()->removeItem(0);  // New goes
    auto print = bar->item(0)->submenu()->addItem("&Print", record());
    saveItem->text("&Save all");  // rebuilt
    file = GetSubMenu(nativeBar(), 0);
    EXPECT_EQ(GetMenuItemID(file, 2), saveId);
    EXPECT_NE(GetMenuItemID(file, 3), newId) << "Print does not take the identifier a queued command may carry";
    for (UINT queued : {newId, saveId}) PostMessageW(handle, WM_COMMAND, queued, 0);
    EXPECT_TRUE(pumpUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, std::vector<std::string>{"&Save all"});
}

// A menu rebuilt over and over, as a list of recent files is, takes the
// identifiers of the items gone once the commands queued before they went
// are read: 66,000 items over the window's life, more than the 65,535
// identifiers WM_COMMAND can carry, and the last ones picked as any.
TEST_F(MenuBars, ARebuiltMenuReusesTheIdentifiersOfItemsGone) {
    std::string error = "no error";
    for (int round = 0; round < 66 && error == "no error"; ++round) {
        error = errorOf([&] {
            if (round > 0) bar->removeItem(2);
            auto files = bar->addMenu("&Recent");
            for (int i = 0; i < 1000; ++i)
                files->addItem("file " + std::to_string(round) + "." + std::to_string(i), record());
        });
        app.processEvents();
    }
    EXPECT_EQ(error, "no error");
    HMENU shown = GetSubMenu(nativeBar(), 2);
    ASSERT_EQ(GetMenuItemCount(shown), 1000);
    PostMessageW(test::handleOf(window), WM_COMMAND, GetMenuItemID(shown, 999), 0);
    EXPECT_TRUE(pumpUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, std::vector<std::string>{"file 65.999"});
}

// The identifier of an item gone goes to another item only once a command
// queued before the item went has been read, and reached nothing.
TEST_F(MenuBars, AnIdentifierAQueuedCommandCarriesWaitsForIt) {
    HWND handle = test::handleOf(window);
    UINT notesId = GetMenuItemID(GetSubMenu(GetSubMenu(nativeBar(), 0), 2), 0);
    PostMessageW(handle, WM_COMMAND, notesId, 0);
    recent->removeItem(0);
    for (int i = 0; i < 100; ++i) recent->addItem("file " + std::to_string(i), record());
    auto identifiers = [&] {
        std::vector<UINT> ids;
        HMENU files = GetSubMenu(GetSubMenu(nativeBar(), 0), 2);
        for (int i = 0; i < GetMenuItemCount(files); ++i) ids.push_back(GetMenuItemID(files, i));
        return ids;
    };
    auto waiting = identifiers();
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), notesId), 0);
    app.processEvents();
    EXPECT_TRUE(picked.empty()) << "the queued command reached " << (picked.empty() ? "" : picked[0]);
    // Read, the identifier goes to the next item shown, which it reaches.
    recent->removeItem(0);
    recent->addItem("later.txt", record());
    auto later = identifiers();
    EXPECT_EQ(later.back(), notesId);
    PostMessageW(handle, WM_COMMAND, notesId, 0);
    EXPECT_TRUE(pumpUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, std::vector<std::string>{"later.txt"});
}

// A change of one item costs one native call, however many items the bar
// shows: no menu is made again, no item appended again, and the commands
// keep their identifiers.
TEST_F(MenuBars, AChangeOfOneItemReachesItsNativeItemAlone) {
    auto many = bar->addMenu("&Many");
    for (int i = 0; i < 500; ++i) many->addItem("Item " + std::to_string(i), record());
    HMENU file = GetSubMenu(nativeBar(), 0);
    UINT saveId = GetMenuItemID(file, 3);
    struct Change {
        const char* name;
        std::function<void()> make;
        std::string file;  // the File menu afterwards
        int deleted;
        int retitled;
    };
    const std::vector<Change> changes = {
        {"a command's text", [&] { saveItem->text("Save &as"); },
         "&New\tCtrl+N | - | Open &recent {notes.txt} | Save &as\tCtrl+S", 0, 1},
        {"a command's shortcut", [&] { saveItem->shortcut({Key_F12, false}); },
         "&New\tCtrl+N | - | Open &recent {notes.txt} | Save &as\tF12", 0, 1},
        {"a sub-menu entry's text", [&] { bar->item(0)->submenu()->item(2)->text("&Lately"); },
         "&New\tCtrl+N | - | &Lately {notes.txt} | Save &as\tF12", 0, 1},
        {"a command removed", [&] { bar->item(0)->submenu()->removeItem(0); },
         "- | &Lately {notes.txt} | Save &as\tF12", 1, 0},
        {"a sub-menu entry removed", [&] { bar->item(0)->submenu()->removeItem(1); }, "- | Save &as\tF12", 1, 0},
    };
    HMENU before = nativeBar();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        test::Intercept<sys::CreateMenu> bars;
        test::Intercept<sys::CreatePopupMenu> popups;
        test::Intercept<sys::AppendMenuW> appended;
        test::Intercept<sys::DeleteMenu> deleted;
        test::Intercept<sys::SetMenuItemInfoW> retitled;
        change.make();
        EXPECT_EQ(bars.calls() + popups.calls() + appended.calls(), 0);
        EXPECT_EQ(deleted.calls(), change.deleted);
        EXPECT_EQ(retitled.calls(), change.retitled);
        EXPECT_EQ(nativeBar(), before);
        EXPECT_EQ(describe(GetSubMenu(nativeBar(), 0)), change.file);
        EXPECT_EQ(GetMenuItemCount(GetSubMenu(nativeBar(), 2)), 500);
    }
    // The bar's own entries too.
    test::Intercept<sys::CreateMenu> bars;
    test::Intercept<sys::AppendMenuW> appended;
    bar->removeItem(1);
    EXPECT_EQ(bars.calls() + appended.calls(), 0);
    EXPECT_EQ(GetMenuItemCount(nativeBar()), 2);
    // Picks reach the items where they are now.
    HMENU shown = GetSubMenu(nativeBar(), 1);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(nativeBar(), 0), 1), saveId);
    PostMessageW(test::handleOf(window), WM_COMMAND, saveId, 0);
    PostMessageW(test::handleOf(window), WM_COMMAND, GetMenuItemID(shown, 499), 0);
    EXPECT_TRUE(pumpUntil([&] { return picked.size() == 2; }));
    EXPECT_EQ(picked, (std::vector<std::string>{"Save &as", "Item 499"}));
}

// Items appended one by one to a shown menu are appended to the native menu
// alone: 2,000 of them build no menu again.
TEST_F(MenuBars, ItemsAppendedToAShownMenuBuildNothingAgain) {
    HMENU before = nativeBar();
    test::Intercept<sys::CreatePopupMenu> popups;
    test::Intercept<sys::AppendMenuW> appended;
    auto many = bar->addMenu("&Many");
    for (int i = 0; i < 2000; ++i) many->addItem("Item " + std::to_string(i), record());
    EXPECT_EQ(popups.calls(), 1) << "the new menu's own";
    EXPECT_EQ(appended.calls(), 2001);
    EXPECT_EQ(nativeBar(), before);
    HMENU shown = GetSubMenu(nativeBar(), 2);
    ASSERT_EQ(GetMenuItemCount(shown), 2000);
    PostMessageW(test::handleOf(window), WM_COMMAND, GetMenuItemID(shown, 1999), 0);
    EXPECT_TRUE(pumpUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, std::vector<std::string>{"Item 1999"});
}

TEST_F(MenuBars, GoWithTheirWindowOrWhenReplaced) {
    HMENU first = nativeBar();
    auto other = newMenu();
    other->addItem("&Quit");
    window->menuBar(other);
    EXPECT_FALSE(IsMenu(first));
    EXPECT_EQ(describe(nativeBar()), "&Quit");
    EXPECT_EQ(bar->window(), nullptr);
    // The bar let go of can go to another window.
    auto second = makeWindow();
    second->menuBar(bar);
    EXPECT_EQ(bar->window(), second);
    HMENU secondBar = GetMenu(test::handleOf(second));
    HMENU shown = nativeBar();
    window->dispose();
    EXPECT_FALSE(IsMenu(shown));
    EXPECT_EQ(other->window(), nullptr);
    second->dispose();
    EXPECT_FALSE(IsMenu(secondBar));
    // Changes after the window has gone reach no system menu.
    saveItem->checked(true);
    bar->addItem("Later");
}

TEST_F(MenuBars, RefuseWhatCannotBeShown) {
    auto second = makeWindow();
    auto separator = bar->item(0)->submenu()->item(1);
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string error;
    };
    std::vector<Case> cases{
        {"a sub-menu as a bar", [&] { second->menuBar(recent); }, "A sub-menu cannot be a menu bar."},
        {"another window's bar", [&] { second->menuBar(bar); },
         "The menu is already the menu bar of another window."},
        {"a separator checked", [&] { separator->checked(true); }, "Only a menu command can be checked."},
        {"a sub-menu entry checked", [&] { bar->item(0)->checked(true); }, "Only a menu command can be checked."},
        {"a separator's text", [&] { separator->text("x"); }, "A separator has no text."},
        {"a sub-menu entry's shortcut", [&] { bar->item(1)->shortcut({Key_V, true}); },
         "Only a menu command can have a shortcut."},
        {"a modifier as shortcut", [&] { saveItem->shortcut({Key_ShiftL, true}); },
         "A shortcut needs a key besides Ctrl, Shift and Alt."},
        {"an index past the end", [&] { bar->removeItem(2); }, "Item index 2 is out of range: the menu has 2 items."},
        {"a negative index", [&] { bar->item(-1); }, "Item index -1 is out of range: the menu has 2 items."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.operation), c.error) << c.what;
        EXPECT_EQ(describe(nativeBar()),
                  "&File {&New\tCtrl+N | - | Open &recent {notes.txt} | &Save\tCtrl+S} | &View {Word &wrap [x]}")
            << c.what;
        EXPECT_EQ(GetMenu(test::handleOf(second)), nullptr) << c.what;
    }
    EXPECT_EQ(saveItem->shortcut(), (Shortcut{Key_S, true}));
    second->dispose();
    EXPECT_EQ(errorOf([&] { second->menuBar(newMenu()); }), "The window has been disposed.");
}

BOOL WINAPI refusingAppendMenuW(HMENU, UINT, UINT_PTR, LPCWSTR) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

BOOL WINAPI refusingDeleteMenu(HMENU, UINT, UINT) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

BOOL WINAPI refusingSetMenuItemInfoW(HMENU, UINT, BOOL, LPCMENUITEMINFOW) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

BOOL WINAPI refusingSetMenu(HWND, HMENU) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

// What the system refuses changes nothing: the model stays what the window
// shows, and later changes go through.
TEST_F(MenuBars, AChangeTheSystemRefusesLeavesTheModelAsItWas) {
    const std::string shown = "&File {&New\tCtrl+N | - | Open &recent {notes.txt} | &Save\tCtrl+S} | &View {Word &wrap [x]}";
    auto file = bar->item(0)->submenu();
    auto realAppend = sys::AppendMenuW;
    sys::AppendMenuW = refusingAppendMenuW;
    std::string appendError = errorOf([&] { file->addItem("&Print", record()); });
    sys::AppendMenuW = realAppend;
    auto realDelete = sys::DeleteMenu;
    sys::DeleteMenu = refusingDeleteMenu;
    std::string removeError = errorOf([&] { file->removeItem(0); });
    sys::DeleteMenu = realDelete;
    auto realSetInfo = sys::SetMenuItemInfoW;
    sys::SetMenuItemInfoW = refusingSetMenuItemInfoW;
    std::string textError = errorOf([&] { newItem->text("&Fresh"); });
    std::string shortcutError = errorOf([&] { newItem->shortcut({Key_F, true}); });
    sys::SetMenuItemInfoW = realSetInfo;
    EXPECT_NE(textError, "no error");
    EXPECT_NE(shortcutError, "no error");
    EXPECT_EQ(newItem->text(), "&New");
    EXPECT_EQ(newItem->shortcut(), (Shortcut{Key_N, true}));
    EXPECT_NE(appendError, "no error");
    EXPECT_NE(removeError, "no error");
    EXPECT_EQ(file->itemCount(), 4) << "neither the refused item added nor the item removed";
    EXPECT_EQ(file->item(0), newItem);
    EXPECT_EQ(newItem->parentMenu(), file);
    EXPECT_EQ(describe(nativeBar()), shown);
    EXPECT_EQ(errorOf([&] { saveItem->text("&Save all"); }), "no error") << "later changes go through";

    auto other = newMenu();
    other->addItem("&Quit", record());
    auto realSetMenu = sys::SetMenu;
    sys::SetMenu = refusingSetMenu;
    std::string barError = errorOf([&] { window->menuBar(other); });
    sys::SetMenu = realSetMenu;
    EXPECT_NE(barError, "no error");
    EXPECT_EQ(window->menuBar(), bar);
    EXPECT_EQ(bar->window(), window);
    EXPECT_EQ(other->window(), nullptr);
    EXPECT_EQ(errorOf([&] { makeWindow()->menuBar(other); }), "no error") << "the refused bar is no window's";
}

TEST(ShortcutTexts, NameTheModifiersAndTheKey) {
    struct Case {
        Shortcut shortcut;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{{Key_S, true}, "Ctrl+S"},
                                           {{Key_Z, true, true}, "Ctrl+Shift+Z"},
                                           {{Key_F4, false, false, true}, "Alt+F4"},
                                           {{Key_Number1, true}, "Ctrl+1"},
                                           {{Key_Delete}, "Delete"},
                                           {{Key_PageDown, true}, "Ctrl+PageDown"},
                                           {{Key_F24}, "F24"},
                                           {{Key_None, true}, ""}})
        EXPECT_EQ(shortcutText(c.shortcut), c.text);
}

// The popup menu the system opened; null while none is shown.
HWND openPopupMenu() {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

// Clicks the middle of the screen rectangle with the real pointer.
void clickAt(const RECT& rect) {
    test::xdotool({"mousemove", std::to_string((rect.left + rect.right) / 2),
                   std::to_string((rect.top + rect.bottom) / 2), "click", "1"});
}

// Opens the bar's first menu with a real click, from a thread other than
// the window's, whose thread then runs the menu's loop; raises when it does
// not open.
void openFileMenu(HWND window) {
    RECT rect{};
    test::require(GetMenuItemRect(window, GetMenu(window), 0, &rect), "no place for File");
    clickAt(rect);
    test::require(test::waitFor([] { return openPopupMenu() != nullptr; }), "the File menu did not open");
}

// Menus nest as deep as the system shows them, no deeper: a 26th level is
// refused and adds nothing; the 25 levels show in a window's bar.
TEST_F(MenuBars, MenusNestAtMost25LevelsDeep) {
    auto top = newMenu();
    auto menu = top;
    for (int level = 1; level <= 25; ++level) menu = menu->addMenu("Level " + std::to_string(level));
    EXPECT_EQ(errorOf([&] { menu->addMenu("Level 26"); }), "Menus can be nested at most 25 levels deep.");
    EXPECT_EQ(menu->itemCount(), 0);
    menu->addItem("At the bottom");

    auto deep = makeWindow();
    EXPECT_EQ(errorOf([&] { deep->menuBar(top); }), "no error");
    HMENU native = GetMenu(test::handleOf(deep));
    for (int level = 1; level <= 25 && native; ++level) native = GetSubMenu(native, 0);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(describe(native), "At the bottom");
    EXPECT_EQ(errorOf([&] { menu->addMenu("Level 26"); }), "Menus can be nested at most 25 levels deep.")
        << "also in a shown bar";
    EXPECT_EQ(describe(native), "At the bottom");
}

TEST_F(MenuBars, RealInputClicksPickTheItem) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        saveItem->enabled(enabled);
        picked.clear();
        HWND handle = test::handleOf(window);
        HMENU fileMenu = GetSubMenu(nativeBar(), 0);
        std::atomic<bool> driven = false;
        std::string failure;
        // The first click opens the menu in the system's own loop, which
        // this thread runs until the menu closes.
        std::thread driver([&] {
            try {
                openFileMenu(handle);
                RECT rect{};
                test::require(GetMenuItemRect(handle, fileMenu, 3, &rect), "no place for Save");
                clickAt(rect);
                // A disabled item leaves the menu open: a click elsewhere
                // closes it.
                if (!test::waitFor([] { return openPopupMenu() == nullptr; }, std::chrono::seconds(2))) {
                    GetWindowRect(handle, &rect);
                    rect.top = rect.bottom - 20;
                    clickAt(rect);
                }
            } catch (const std::exception& error) {
                failure = error.what();
            }
            driven = true;
        });
        bool sawPick = pumpUntil([&] { return !picked.empty(); }, std::chrono::seconds(enabled ? 10 : 2));
        EXPECT_TRUE(pumpUntil([&] { return driven && !openPopupMenu(); }, std::chrono::seconds(10)));
        driver.join();
        EXPECT_EQ(failure, "");
        EXPECT_EQ(sawPick, enabled);
        EXPECT_EQ(picked, enabled ? std::vector<std::string>{"&Save"} : std::vector<std::string>{});
    }
}

// The program changes the menu the user has open (a timer, a queued call):
// the open menu stays whole, and the change shows once it closes.
TEST_F(MenuBars, RealInputAChangeWhileAMenuIsOpenWaitsForItToClose) {
    HWND handle = test::handleOf(window);
    HMENU openFile = GetSubMenu(nativeBar(), 0);
    std::atomic<bool> driven = false;
    std::string failure;
    std::atomic<bool> changed = false;
    std::atomic<bool> stillAMenu = false;
    std::thread driver([&] {
        try {
            openFileMenu(handle);
            app.queue([&] {
                bar->item(0)->submenu()->removeItem(0);
                bar->item(0)->submenu()->addItem("&Print", record());
                stillAMenu = IsMenu(openFile) != FALSE;
                changed = true;
            });
            test::require(test::waitFor([&] { return changed.load(); }), "the change did not run");
            test::xdotool({"key", "Escape", "Escape"});
        } catch (const std::exception& error) {
            failure = error.what();
        }
        driven = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return driven && !openPopupMenu(); }, std::chrono::seconds(10)));
    driver.join();
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(stillAMenu) << "the open menu was destroyed under the user";
    EXPECT_EQ(describe(nativeBar()), "&File {- | Open &recent {notes.txt} | &Save\tCtrl+S | &Print} | &View {Word &wrap [x]}");
}

// With the focus in a text box, Alt+letter opens a menu of the bar, as in
// any program with menus.
TEST_F(MenuBars, RealInputAltLetterReachesTheMenuBarFromATextBox) {
    // The keys that open a menu, then the one that picks in it.
    const std::vector<std::vector<std::string>> ways{
        {"alt+f", "n"},
        {"alt+v", "w"},
        {"alt", "Down", "n"},
    };
    for (const auto& keys : ways) {
        SCOPED_TRACE(keys.front());
        picked.clear();
        focusForRealInput(test::handleOf(textBox));
        std::atomic<bool> driven = false;
        std::string failure;
        // The menu runs the system's own loop in this thread until it closes.
        std::thread driver([&] {
            try {
                for (size_t i = 0; i + 1 < keys.size(); ++i) test::xdotool({"key", keys[i]});
                test::require(test::waitFor([] { return openPopupMenu() != nullptr; }), "the menu did not open");
                test::xdotool({"key", keys.back()});
            } catch (const std::exception& error) {
                failure = error.what();
                test::xdotool({"key", "Escape", "Escape"});
            }
            driven = true;
        });
        pumpUntil([&] { return driven && !picked.empty(); }, std::chrono::seconds(10));
        EXPECT_TRUE(pumpUntil([&] { return driven && !openPopupMenu(); }, std::chrono::seconds(10)));
        driver.join();
        EXPECT_EQ(failure, "");
        EXPECT_EQ(picked, std::vector<std::string>{keys.front() == "alt+v" ? "Word &wrap" : "&New"});
    }
}

TEST_F(MenuBars, RealInputShortcutsPickTheItemBeforeTheWindowsKeys) {
    focusForRealInput(GetWindow(test::handleOf(window), GW_CHILD));
    test::typeWith(test::keyLeftControl, test::keyS);
    ASSERT_TRUE(pumpUntil([&] { return picked.size() == 1; }));
    EXPECT_EQ(picked, std::vector<std::string>{"&Save"});
    // Other keys keep their way to the window and the text box.
    test::typeKeys({test::keyA});
    ASSERT_TRUE(pumpUntil([&] { return textBox->text() == "a"; }));
    // A disabled command's shortcut is an ordinary key again.
    saveItem->enabled(false);
    test::typeWith(test::keyLeftControl, test::keyS);
    ASSERT_TRUE(pumpUntil([&] { return windowKeys.size() >= 3; }));
    test::typeWith(test::keyLeftControl, test::keyN);
    ASSERT_TRUE(pumpUntil([&] { return picked.size() == 2; }));
    EXPECT_EQ(picked, (std::vector<std::string>{"&Save", "&New"}));
    EXPECT_EQ(textBox->text(), "a");
    // Ctrl went down before each shortcut and reached the window; of the
    // letters only A and the disabled shortcut's S did.
    std::vector<Key> letters;
    for (Key key : windowKeys)
        if (key != Key_ControlL) letters.push_back(key);
    EXPECT_EQ(letters, (std::vector<Key>{Key_A, Key_S}));
}

// A text box keeps its editing keys while it has the focus, though the menu
// bar has the same shortcut; the other shortcuts still work there, and
// the same key elsewhere is the menu's.
TEST_F(MenuBars, RealInputATextBoxKeepsItsEditingKeysFromTheShortcuts) {
    auto edit = bar->addMenu("&Edit");
    edit->addItem("&Copy", record())->shortcut({Key_C, true});
    edit->addItem("Select &all", record())->shortcut({Key_A, true});
    edit->addItem("&Top", record())->shortcut({Key_Home});
    // The text box beside a button.
    auto column = newLayoutContainer(Layout_Vertical);
    auto button = newButton("Elsewhere");
    window->control(column);
    column->add(textBox);
    column->add(button);
    textBox->text("secret");
    clipboardText("before");
    focusForRealInput(test::handleOf(textBox));
    textBox->selectionStart(0);
    textBox->selectionEnd(6);
    test::typeWith(test::keyLeftControl, test::keyC);
    ASSERT_TRUE(pumpUntil([&] { return clipboardText() == "secret"; })) << clipboardText();
    // Home goes to the text's start; Ctrl+A selects it all.
    test::typeKeys({test::KeyStroke{VK_END, 0x4F, true}, test::KeyStroke{VK_HOME, 0x47, true}});
    ASSERT_TRUE(pumpUntil([&] { return textBox->cursorPos() == 0 && textBox->selectionEnd() == 0; }));
    test::typeWith(test::keyLeftControl, test::keyA);
    ASSERT_TRUE(pumpUntil([&] { return textBox->selectionEnd() == 6; }));
    test::typeWith(test::keyLeftControl, test::keyS);
    ASSERT_TRUE(pumpUntil([&] { return picked.size() == 1; }));
    // Elsewhere the same keys are the menu's.
    focusForRealInput(test::handleOf(button));
    test::typeWith(test::keyLeftControl, test::keyC);
    ASSERT_TRUE(pumpUntil([&] { return picked.size() == 2; }));
    test::typeKeys({test::KeyStroke{VK_HOME, 0x47, true}});
    ASSERT_TRUE(pumpUntil([&] { return picked.size() == 3; }));
    EXPECT_EQ(picked, (std::vector<std::string>{"&Save", "&Copy", "&Top"}));
    EXPECT_EQ(clipboardText(), "secret");
}

}  // namespace
}  // namespace orvo
