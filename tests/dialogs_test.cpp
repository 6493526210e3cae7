#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <windows.h>

#include <colordlg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app.h"
#include "dialogs.h"
#include "error_bridge.h"
#include "file_list.h"
#include "native_window_test.h"
#include "system_functions.h"
#include "toolkit_session.h"
#include "window.h"
#include "win32.h"

namespace orvo {
namespace {

using namespace std::literals;
using test::className;
using test::windowText;

// The tests' own conversions, straight from the system, so expectations do
// not depend on the toolkit's converter.
std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    result.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), int(result.size())));
    return result;
}

std::string narrow(const std::wstring& text) {
    std::string result(text.size() * 3, '\0');
    result.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), int(result.size()),
                                      nullptr, nullptr));
    return result;
}

// The visible dialog windows (#32770) of this thread, never another
// process's: ctest runs test programs side by side.
std::vector<HWND> dialogWindowsOfThisThread() {
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            if (IsWindowVisible(window) && className(window) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The common dialog is owned by a program window or by none; a box it
// raises is owned by the dialog.
HWND findDialog(bool box) {
    for (HWND window : dialogWindowsOfThisThread()) {
        HWND owner = GetWindow(window, GW_OWNER);
        if ((owner && className(owner) == L"#32770") == box) return window;
    }
    return nullptr;
}

std::wstring boxText(HWND box) {
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    return text;
}

std::vector<HWND> descendantsOfClass(HWND parent, const wchar_t* name) {
    struct Search {
        const wchar_t* name;
        std::vector<HWND> found;
    } search{name, {}};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) {
            auto* search = reinterpret_cast<Search*>(data);
            if (className(window) == search->name) search->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One step of a script, run inside the dialog's modal loop: true when done,
// false to be asked again at the next tick.
using Step = std::function<bool(HWND dialog)>;

// Runs a script in the dialog that the code under test shows, from a thread
// timer, which fires inside the dialog's modal loop. Boxes the dialog raises
// unasked are written down and closed. A stuck dialog fails the test instead
// of hanging it: after 3,000 ticks without the script moving on (a minute on
// an idle machine) every dialog of the thread is cancelled. Ticks, not time:
// the timer fires only when the dialog's loop is idle, so the dialog's own
// work holds the ticks back instead of using them up. Selecting 400 files
// at once, which the dialog answers by naming every selected file again for
// each one selected, took 2 s alone here and 57 s on a core shared with 30
// busy programs, all within one tick: a limit in time failed a slow dialog
// on a loaded machine, where one in ticks waits for it.
class DialogDriver {
public:
    explicit DialogDriver(std::vector<Step> steps) : steps(std::move(steps)) {
        active = this;
        timer = SetTimer(nullptr, 0, 20, tick);
    }
    ~DialogDriver() {
        KillTimer(nullptr, timer);
        active = nullptr;
    }

    bool finished() const { return next == steps.size(); }

    bool timedOut = false;
    std::vector<std::wstring> unexpectedBoxes;

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (active) active->step();
    }

    void step() {
        if (idleTicks >= stuckTicks) {
            timedOut = true;
            for (HWND window : dialogWindowsOfThisThread()) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        ++idleTicks;
        HWND dialog = findDialog(false);
        if (!dialog) return;
        if (next < steps.size() && steps[next](dialog)) {
            ++next;
            idleTicks = 0;
            return;
        }
        if (HWND box = findDialog(true)) {
            unexpectedBoxes.push_back(boxText(box));
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        }
    }

    static constexpr int stuckTicks = 3000;
    static inline DialogDriver* active = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    int idleTicks = 0;
    UINT_PTR timer = 0;
};

// The text of the toolkit error the body raises; empty when it raises none.
std::string errorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const Exception& error) {
        return error.what();
    }
    return {};
}

// Runs a dialog with a script and checks the script ran to its end alone.
template <class Record>
void runScripted(Record& record, std::vector<Step> steps) {
    DialogDriver driver(std::move(steps));
    run(record);
    EXPECT_FALSE(driver.timedOut) << "the dialog did not close in time";
    EXPECT_TRUE(driver.finished()) << "the dialog closed before the script ended";
    for (const auto& text : driver.unexpectedBoxes) ADD_FAILURE() << "unexpected box: " << narrow(text);
}

// --- Reading the dialogs

std::vector<std::wstring> comboEntries(HWND combo) {
    std::vector<std::wstring> entries;
    auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < WPARAM(std::max<LRESULT>(count, 0)); ++i) {
        std::wstring text(size_t(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        text.resize(size_t(SendMessageW(combo, CB_GETLBTEXT, i, LPARAM(text.data()))));
        entries.push_back(text);
    }
    return entries;
}

// The names the dialog's file list shows, sorted.
std::vector<std::wstring> listedFiles(HWND dialog) {
    std::vector<std::wstring> names;
    for (HWND list : descendantsOfClass(dialog, L"SysListView32")) {
        auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (WPARAM i = 0; i < WPARAM(count); ++i) {
            wchar_t text[MAX_PATH] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            SendMessageW(list, LVM_GETITEMTEXTW, i, LPARAM(&item));
            names.push_back(text);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folder dialog's selected tree item.
std::wstring selectedFolderName(HWND dialog) {
    for (HWND tree : descendantsOfClass(dialog, L"SysTreeView32")) {
        auto item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (!item) continue;
        wchar_t text[MAX_PATH] = {};
        TVITEMW request{};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = text;
        request.cchTextMax = MAX_PATH;
        SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(&request));
        return text;
    }
    return {};
}

bool showsStaticText(HWND dialog, const std::wstring& text) {
    for (HWND label : descendantsOfClass(dialog, L"Static"))
        if (windowText(label) == text) return true;
    return false;
}

// --- Steps

// The file name box (cmb13, a combo box in the explorer-style dialog).
HWND fileNameBox(HWND dialog) { return GetDlgItem(dialog, 0x47c); }

Step typeFileName(std::wstring name) {
    return [name](HWND dialog) {
        HWND box = fileNameBox(dialog);
        return box && SetWindowTextW(box, name.c_str());
    };
}

// OK and Cancel, as Enter and Escape give them.
Step press(int button) {
    return [button](HWND dialog) { return PostMessageW(dialog, WM_COMMAND, button, 0) != 0; };
}

Step look(std::function<void(HWND dialog)> body) {
    return [body](HWND dialog) {
        body(dialog);
        return true;
    };
}

Step waitUntil(std::function<bool(HWND dialog)> condition) { return condition; }

// Answers the box the dialog raises and keeps its text.
Step answerBox(int button, std::wstring* text) {
    return [=](HWND) {
        HWND box = findDialog(true);
        if (!box) return false;
        *text = boxText(box);
        return PostMessageW(box, WM_COMMAND, button, 0) != 0;
    };
}

// Selects a folder in the folder dialog, again at each tick until the
// tree shows it (the dialog fills its tree after it becomes visible).
Step selectFolder(WPARAM isPath, LPARAM folder, std::wstring name) {
    return [=](HWND dialog) {
        if (selectedFolderName(dialog) == name) return true;
        SendMessageW(dialog, BFFM_SETSELECTIONW, isPath, folder);
        return false;
    };
}

// --- The fixture: a folder of real files, only read.

constexpr const char* unicodeName = "一Ā.txt";  // both characters have a zero low byte
constexpr const char* unicodeFolder = "一Ā";

class Dialogs : public ::testing::Test {
protected:
    // One folder for every test program, made once and never changed, away
    // from the temporary folder: Wine's folder dialog at times cannot open a
    // branch of its tree whose folders change while it is shown (as the
    // temporary folder does while other programs run).
    static void SetUpTestSuite() {
        test::startToolkit();
        wchar_t drive[8] = {};
        GetEnvironmentVariableW(L"SystemDrive", drive, 8);
        folderPath = std::filesystem::path(std::wstring(drive) + L"\\orvo-dialogs");
        std::filesystem::create_directories(folderPath / std::filesystem::path(wide(unicodeFolder)));
        for (const char* name : {"a.txt", "b.txt", "c.dat", unicodeName}) {
            auto file = folderPath / std::filesystem::path(wide(name));
            if (!std::filesystem::exists(file)) std::ofstream(file) << name;
        }
        folder = narrow(folderPath);
    }

    std::string inFolder(const std::string& name) const { return folder + "\\" + name; }

    static inline std::filesystem::path folderPath;
    static inline std::string folder;
};

// --- Open

TEST_F(Dialogs, OpenGivesTheFullPathOfEachChosenFile) {
    struct Case {
        const char* what;
        bool multiple;
        std::string typed;
        std::vector<std::string> chosen;
    };
    const std::string quotedUnicode = "\""s + unicodeName + "\"";
    for (const auto& [what, multiple, typed, chosen] : {
             Case{"one file", false, "a.txt", {"a.txt"}},
             Case{"one name with U+4E00 and U+0100", false, unicodeName, {unicodeName}},
             Case{"two files in one folder", true, "\"a.txt\" \"b.txt\"", {"a.txt", "b.txt"}},
             Case{"two names, one with U+4E00 and U+0100", true, quotedUnicode + " \"c.dat\"", {unicodeName, "c.dat"}},
             Case{"one file where several may be chosen", true, "b.txt", {"b.txt"}},
         }) {
        SCOPED_TRACE(what);
        OpenFileDialog dialog{"Open 一Ā", folder, multiple, {}};
        std::wstring title;
        HWND owner = HWND(1);
        std::vector<bool> singleSelection;
        runScripted(dialog, {look([&](HWND window) {
                                 title = windowText(window);
                                 owner = GetWindow(window, GW_OWNER);
                                 for (HWND list : descendantsOfClass(window, L"SysListView32"))
                                     singleSelection.push_back(GetWindowLongW(list, GWL_STYLE) & LVS_SINGLESEL);
                             }),
                             typeFileName(wide(typed)), press(IDOK)});
        std::vector<std::string> expected;
        for (const auto& name : chosen) expected.push_back(inFolder(name));
        EXPECT_EQ(dialog.files, expected);
        EXPECT_EQ(title, L"Open 一Ā");
        EXPECT_EQ(owner, nullptr);
        // Wine takes several quoted names even without the multiple-choice
        // flag; its file list shows whether the flag was given.
        EXPECT_EQ(singleSelection, std::vector<bool>{!multiple});
    }
}

// Many files chosen at once: their names take far more than the 5,000
// units the dialog's buffer once had ("CommDlg Error Code: 12291").
TEST_F(Dialogs, OpenGivesEveryOneOfManyChosenFiles) {
    // A folder of its own: the others' tests list the shared folder.
    auto many = std::filesystem::path(folderPath.wstring() + L"-many");
    std::filesystem::create_directories(many);
    std::vector<std::string> expected;
    for (int i = 0; i < 400; ++i) {
        std::string name = "a file chosen among many others, number " + std::to_string(1000 + i) + ".txt";
        auto file = many / std::filesystem::path(wide(name));
        if (!std::filesystem::exists(file)) std::ofstream(file) << name;
        expected.push_back(narrow(many) + "\\" + name);
    }
    OpenFileDialog dialog{"", narrow(many), true, {}};
    runScripted(dialog, {
                            waitUntil([](HWND window) { return listedFiles(window).size() == 400; }),
                            look([](HWND window) {
                                // What Ctrl+A in the file list does.
                                for (HWND list : descendantsOfClass(window, L"SysListView32")) {
                                    LVITEMW state{};
                                    state.stateMask = LVIS_SELECTED;
                                    state.state = LVIS_SELECTED;
                                    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&state));
                                }
                            }),
                            waitUntil([](HWND window) { return windowText(fileNameBox(window)).size() > 5000; }),
                            press(IDOK),
                        });
    std::vector<std::string> chosen = dialog.files;
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, expected);
}

TEST_F(Dialogs, OpenRefusesAMissingFile) {
    OpenFileDialog dialog{"", folder, false, {}};
    std::wstring refusal;
    runScripted(dialog, {typeFileName(L"missing.txt"), press(IDOK), answerBox(IDOK, &refusal), press(IDCANCEL)});
    EXPECT_FALSE(refusal.empty()) << "the system's file-must-exist check";
    EXPECT_TRUE(dialog.files.empty());
}

// Puts a function of the test's into a slot of the system function table
// for one scope.
template <class Function>
class SlotOverride {
public:
    SlotOverride(Function& slot, Function replacement) : slot(slot), saved(slot) { slot = replacement; }
    ~SlotOverride() { slot = saved; }

private:
    Function& slot;
    Function saved;
};

// The real dialogs, told that the file buffer holds 10 units: the chosen
// path does not fit and the system fails with FNERR_BUFFERTOOSMALL. (Names
// that really overflow the 5000 units cannot be used: Wine writes them past
// the buffer's end instead of failing.)
decltype(sys::GetOpenFileNameW) realFileDialog = nullptr;

BOOL WINAPI withTenUnitBuffer(LPOPENFILENAMEW request) {
    request->nMaxFile = 10;
    return realFileDialog(request);
}

TEST_F(Dialogs, AFailureOtherThanCancelRaisesTheExtendedErrorCode) {
    const std::string expected = "CommDlg Error Code: 12291";  // FNERR_BUFFERTOOSMALL
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "open several" : "open one");
        realFileDialog = sys::GetOpenFileNameW;
        SlotOverride tiny(sys::GetOpenFileNameW, withTenUnitBuffer);
        OpenFileDialog dialog{"", folder, multiple, {"stale"}};
        DialogDriver driver({typeFileName(L"a.txt"), press(IDOK)});
        EXPECT_EQ(errorOf([&] { run(dialog); }), expected);
        EXPECT_TRUE(driver.finished());
        EXPECT_TRUE(dialog.files.empty());
    }
    {
        SCOPED_TRACE("save");
        realFileDialog = sys::GetSaveFileNameW;
        SlotOverride tiny(sys::GetSaveFileNameW, withTenUnitBuffer);
        SaveFileDialog dialog{"", folder, "txt", "", "stale"};
        DialogDriver driver({typeFileName(L"new"), press(IDOK)});
        EXPECT_EQ(errorOf([&] { run(dialog); }), expected);
        EXPECT_TRUE(driver.finished());
        EXPECT_TRUE(dialog.file.empty());
    }
}

// A dialog belongs to the window that opened it: the record's owner, or
// the program's window with the focus. The window stays disabled behind it
// while it is open (no shortcut of its opens a second dialog).
TEST_F(Dialogs, ADialogBelongsToItsOwnerWindowWhichItKeepsDisabled) {
    auto window = newWindow("Owner");
    window->show();
    HWND handle = test::handleOf(window);
    ASSERT_TRUE(test::pumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    struct Seen {
        HWND owner = HWND(1);
        bool ownerEnabled = true;
    };
    auto seeing = [handle](Seen& seen) {
        return look([&seen, handle](HWND dialog) {
            seen.owner = GetWindow(dialog, GW_OWNER);
            seen.ownerEnabled = IsWindowEnabled(handle) != FALSE;
        });
    };
    for (bool given : {true, false}) {
        SCOPED_TRACE(given ? "the owner given" : "the window with the focus");
        std::shared_ptr<Window> owner = given ? window : nullptr;
        auto focus = [&] { SetFocus(given ? nullptr : handle); };
        Seen open, save, browse;
        OpenFileDialog openDialog{"", folder, false, {}, owner};
        focus();
        runScripted(openDialog, {seeing(open), press(IDCANCEL)});
        SaveFileDialog saveDialog{"", folder, "txt", "", {}, owner};
        focus();
        runScripted(saveDialog, {seeing(save), press(IDCANCEL)});
        SelectDirectoryDialog folderDialog{"", "", {}, owner};
        focus();
        runScripted(folderDialog, {seeing(browse), press(IDCANCEL)});
        for (const auto& [what, seen] : {std::pair<const char*, Seen>{"open", open}, {"save", save}, {"folder", browse}}) {
            SCOPED_TRACE(what);
            EXPECT_EQ(seen.owner, handle);
            EXPECT_FALSE(seen.ownerEnabled);
        }
        EXPECT_TRUE(IsWindowEnabled(handle)) << "enabled again once the dialog closed";
    }
    window->dispose();
    OpenFileDialog afterDispose{"", folder, false, {}, window};
    EXPECT_EQ(errorOf([&] { run(afterDispose); }), "The dialog's owner window has been disposed.");
}

// --- Save

TEST_F(Dialogs, SaveOffersTheDefaultExtensionAndAppendsIt) {
    struct Case {
        const char* what;
        std::string extension;
        std::string defaultName;
        std::string typed;  // empty: keep the proposed name
        std::vector<std::wstring> fileTypes;
        std::string chosen;
    };
    for (const auto& [what, extension, defaultName, typed, fileTypes, chosen] : {
             Case{"typed name without extension", "txt", "", "report", {L"TXT files (*.txt)", L"All files (*.*)"},
                  "report.txt"},
             Case{"proposed name", "txt", "一Ā new.txt", "", {L"TXT files (*.txt)", L"All files (*.*)"}, "一Ā new.txt"},
             Case{"proposed name without extension", "txt", "一Ā new", "", {L"TXT files (*.txt)", L"All files (*.*)"},
                  "一Ā new.txt"},
             Case{"no default extension", "", "", "plain", {}, "plain"},
         }) {
        SCOPED_TRACE(what);
        SaveFileDialog dialog{"Save 一Ā", folder, extension, defaultName, {}};
        std::wstring title, proposed;
        std::vector<std::wstring> types;
        std::vector<Step> steps{look([&](HWND window) {
            title = windowText(window);
            proposed = windowText(fileNameBox(window));
            types = comboEntries(GetDlgItem(window, 0x470));
        })};
        if (!typed.empty()) steps.push_back(typeFileName(wide(typed)));
        steps.push_back(press(IDOK));
        runScripted(dialog, steps);
        EXPECT_EQ(dialog.file, inFolder(chosen));
        EXPECT_EQ(title, L"Save 一Ā");
        EXPECT_EQ(proposed, wide(defaultName));
        EXPECT_EQ(types, fileTypes);
    }
}

TEST_F(Dialogs, SaveFiltersListFirstTheExtensionsFilesThenAllFiles) {
    // Folders are listed whatever the filter.
    std::vector<std::wstring> txtFiles{L"a.txt", L"b.txt", wide(unicodeName), wide(unicodeFolder)};
    std::vector<std::wstring> allFiles = txtFiles;
    allFiles.push_back(L"c.dat");
    std::sort(txtFiles.begin(), txtFiles.end());
    std::sort(allFiles.begin(), allFiles.end());

    SaveFileDialog dialog{"", folder, "txt", "", {}};
    std::vector<std::wstring> first, second;
    runScripted(dialog, {
                            waitUntil([&](HWND window) { return (first = listedFiles(window)) == txtFiles; }),
                            look([&](HWND window) {
                                // What choosing "All files" in the drop-down list sends.
                                HWND fileTypes = GetDlgItem(window, 0x470);
                                SendMessageW(fileTypes, CB_SETCURSEL, 1, 0);
                                for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
                                    SendMessageW(window, WM_COMMAND, MAKEWPARAM(0x470, code), LPARAM(fileTypes));
                            }),
                            waitUntil([&](HWND window) { return (second = listedFiles(window)) == allFiles; }),
                            press(IDCANCEL),
                        });
    EXPECT_EQ(first, txtFiles);
    EXPECT_EQ(second, allFiles);
}

// The program's own file types, with several patterns in one, on both
// dialogs: the list shows their descriptions, and each lists its files.
TEST_F(Dialogs, FileTypesOfTheProgramsOwnListTheirFiles) {
    std::vector<FileFilter> filters{{"Data files (*.dat)", {"*.dat"}}, {"Text and data (*.txt, *.dat)", {"*.txt", "*.dat"}}};
    std::vector<std::wstring> descriptions{L"Data files (*.dat)", L"Text and data (*.txt, *.dat)"};
    // Folders are listed whatever the filter.
    std::vector<std::wstring> dataFiles{L"c.dat", wide(unicodeFolder)};
    std::vector<std::wstring> allFiles{L"a.txt", L"b.txt", L"c.dat", wide(unicodeName), wide(unicodeFolder)};
    std::sort(dataFiles.begin(), dataFiles.end());
    std::sort(allFiles.begin(), allFiles.end());
    auto chooseSecond = look([](HWND window) {
        HWND fileTypes = GetDlgItem(window, 0x470);
        SendMessageW(fileTypes, CB_SETCURSEL, 1, 0);
        for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(0x470, code), LPARAM(fileTypes));
    });
    OpenFileDialog open{"", folder, false, {}, nullptr, filters};
    SaveFileDialog save{"", folder, "txt", "", {}, nullptr, filters};
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "open" : "save");
        std::vector<std::wstring> types, first, second;
        std::vector<Step> steps{look([&](HWND window) { types = comboEntries(GetDlgItem(window, 0x470)); }),
                                waitUntil([&](HWND window) { return (first = listedFiles(window)) == dataFiles; }),
                                chooseSecond,
                                waitUntil([&](HWND window) { return (second = listedFiles(window)) == allFiles; }),
                                press(IDCANCEL)};
        if (opening)
            runScripted(open, steps);
        else
            runScripted(save, steps);
        EXPECT_EQ(types, descriptions);
        EXPECT_EQ(first, dataFiles);
        EXPECT_EQ(second, allFiles);
    }
    // Filters the system could not take are refused before the dialog opens.
    struct Refusal {
        FileFilter filter;
        std::string error;
    };
    for (const auto& [filter, error] : {
             Refusal{{"None", {}}, "The file filter 'None' has no pattern."},
             Refusal{{"Two", {"*.a;*.b"}}, "The file pattern '*.a;*.b' is empty or holds a ';' or a zero byte."},
             Refusal{{"Empty", {""}}, "The file pattern '' is empty or holds a ';' or a zero byte."},
             Refusal{{std::string("Zero\0byte", 9), {"*.z"}}, "A file filter's description contains a zero byte."},
             // Bytes that would end or garble the message are shown escaped.
             Refusal{{"Zero", {std::string("*.t\0xt", 6)}},
                     "The file pattern '*.t\\x00xt' is empty or holds a ';' or a zero byte."},
             Refusal{{"Tab\tand line\n", {}}, "The file filter 'Tab\\x09and line\\x0A' has no pattern."},
         }) {
        SCOPED_TRACE(error);
        open.filters = {filter};
        save.filters = {filter};
        EXPECT_EQ(errorOf([&] { run(open); }), error);
        EXPECT_EQ(errorOf([&] { run(save); }), error);
    }
    // So is a default extension that would end the list or add a pattern.
    save.filters.clear();
    for (const auto& [extension, error] : {
             std::pair{std::string("t\0xt", 4), "The default extension 't\\x00xt' holds a ';' or a zero byte."},
             std::pair{std::string("txt;*"), "The default extension 'txt;*' holds a ';' or a zero byte."},
         }) {
        SCOPED_TRACE(error);
        save.defaultExtension = extension;
        EXPECT_EQ(errorOf([&] { run(save); }), error);
    }
}

// The system ends its list of file types at an empty description: an entry
// without one is described by its patterns, and the entries after it stay.
TEST_F(Dialogs, AFileTypeWithoutADescriptionIsNamedByItsPatterns) {
    // Folders are listed whatever the filter.
    std::vector<std::wstring> dataFiles{L"c.dat", wide(unicodeFolder)};
    std::vector<std::wstring> textFiles{L"a.txt", L"b.txt", wide(unicodeName), wide(unicodeFolder)};
    std::sort(dataFiles.begin(), dataFiles.end());
    std::sort(textFiles.begin(), textFiles.end());
    struct Case {
        const char* what;
        std::vector<FileFilter> filters;
        std::vector<std::wstring> fileTypes;
        std::vector<std::wstring> firstListed;
    };
    for (const auto& [what, filters, fileTypes, firstListed] : {
             Case{"between two described",
                  {{"Text", {"*.txt"}}, {"", {"*.dat"}}, {"Images", {"*.png"}}},
                  {L"Text", L"*.dat", L"Images"},
                  textFiles},
             Case{"first, with two patterns",
                  {{"", {"*.dat", "*.png"}}, {"Text", {"*.txt"}}},
                  {L"*.dat, *.png", L"Text"},
                  dataFiles},
             Case{"alone", {{"", {"*.txt"}}}, {L"*.txt"}, textFiles},
         }) {
        for (bool opening : {true, false}) {
            SCOPED_TRACE(std::string(what) + (opening ? ", open" : ", save"));
            std::vector<std::wstring> types, listed;
            std::vector<Step> steps{
                look([&](HWND window) { types = comboEntries(GetDlgItem(window, 0x470)); }),
                waitUntil([&](HWND window) { return (listed = listedFiles(window)) == firstListed; }),
                press(IDCANCEL)};
            if (opening) {
                OpenFileDialog open{"", folder, false, {}, nullptr, filters};
                runScripted(open, steps);
            } else {
                SaveFileDialog save{"", folder, "", "", {}, nullptr, filters};
                runScripted(save, steps);
            }
            EXPECT_EQ(types, fileTypes);
            EXPECT_EQ(listed, firstListed);
        }
    }
}

TEST_F(Dialogs, SaveAsksBeforeReplacingAFile) {
    SaveFileDialog dialog{"", folder, "txt", "", {}};
    std::wstring question;
    runScripted(dialog, {typeFileName(L"a.txt"), press(IDOK), answerBox(IDYES, &question)});
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(dialog.file, inFolder("a.txt"));
}

TEST_F(Dialogs, SaveProposesADefaultNameLongerThanItsUsualBuffer) {
    // 600 units where the buffer usually holds 500: the whole name reaches the dialog.
    std::string longName = std::string(598, 'n') + "一Ā";
    SaveFileDialog dialog{"", folder, "txt", longName, {}};
    std::wstring proposed;
    runScripted(dialog, {look([&](HWND window) { proposed = windowText(fileNameBox(window)); }),
                         typeFileName(L"short"), press(IDOK)});
    EXPECT_EQ(proposed.size(), 600u);
    EXPECT_EQ(proposed, wide(longName));
    EXPECT_EQ(dialog.file, inFolder("short.txt"));
}

// --- Select directory

// The item identifier list the folder dialog returned, and what was released.
decltype(sys::SHBrowseForFolderW) realBrowse = nullptr;
decltype(sys::CoTaskMemFree) realFree = nullptr;
PIDLIST_ABSOLUTE browsed = nullptr;
std::vector<void*> released;

PIDLIST_ABSOLUTE WINAPI recordingBrowse(LPBROWSEINFOW request) { return browsed = realBrowse(request); }

void WINAPI recordingFree(void* memory) {
    released.push_back(memory);
    realFree(memory);
}

TEST_F(Dialogs, SelectDirectoryGivesTheChosenFolderAndReleasesItsIdentifier) {
    realBrowse = sys::SHBrowseForFolderW;
    realFree = sys::CoTaskMemFree;
    SlotOverride browse(sys::SHBrowseForFolderW, recordingBrowse);
    SlotOverride release(sys::CoTaskMemFree, recordingFree);
    SelectDirectoryDialog dialog{"Choose 一Ā", "", {}};
    std::wstring target = (folderPath / std::filesystem::path(wide(unicodeFolder))).wstring();
    bool instruction = false;
    HWND owner = HWND(1);
    runScripted(dialog, {
                            look([&](HWND window) {
                                instruction = showsStaticText(window, L"Choose 一Ā");
                                owner = GetWindow(window, GW_OWNER);
                            }),
                            selectFolder(TRUE, LPARAM(target.c_str()), wide(unicodeFolder)),
                            press(IDOK),
                        });
    EXPECT_EQ(dialog.selectedDirectory, narrow(target));
    EXPECT_TRUE(instruction);
    EXPECT_EQ(owner, nullptr);
    ASSERT_NE(browsed, nullptr);
    EXPECT_EQ(released, std::vector<void*>{browsed});
}

int fileDialogsShown = 0;

BOOL WINAPI cancelledFileDialog(LPOPENFILENAMEW) {
    ++fileDialogsShown;
    return FALSE;
}

// The system's file dialogs end the process with a start folder of MAX_PATH
// units or more (a stack overflow from 5,000 on).
TEST_F(Dialogs, AStartDirectoryLongerThanTheDialogsTakeIsRefusedBeforeItOpens) {
    SlotOverride open(sys::GetOpenFileNameW, cancelledFileDialog);
    SlotOverride save(sys::GetSaveFileNameW, cancelledFileDialog);
    for (size_t length : {259u, 260u, 1000u, 5000u}) {
        SCOPED_TRACE(length);
        std::string directory = "C:\\" + std::string(length - 3, 'd');
        // Quoted whole up to 512 bytes, by its first and last 200 beyond.
        std::string quoted = length <= 512 ? directory
                                           : directory.substr(0, 200) + "[... " + std::to_string(length - 400) +
                                                 " bytes ...]" + directory.substr(length - 200);
        std::string expected =
            length < MAX_PATH ? "" : "The directory '" + quoted + "' is longer than the dialog accepts (259 characters).";
        fileDialogsShown = 0;
        OpenFileDialog openRecord{"", directory, false, {"stale"}};
        EXPECT_EQ(errorOf([&] { run(openRecord); }), expected);
        SaveFileDialog saveRecord{};
        saveRecord.directory = directory;
        EXPECT_EQ(errorOf([&] { run(saveRecord); }), expected);
        EXPECT_EQ(fileDialogsShown, length < MAX_PATH ? 2 : 0);
        EXPECT_TRUE(openRecord.files.empty());
    }
}

// The calling thread's COM apartment, without changing it: asking for a
// single-threaded one gives S_FALSE when the thread is in one already and
// RPC_E_CHANGED_MODE when it is in the multithreaded one.
enum class Apartment { None, SingleThreaded, MultiThreaded };

std::ostream& operator<<(std::ostream& out, Apartment apartment) {
    constexpr const char* names[] = {"no COM", "a single-threaded apartment", "the multithreaded apartment"};
    return out << names[static_cast<int>(apartment)];
}

Apartment threadApartment() {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(result)) CoUninitialize();
    if (result == S_OK) return Apartment::None;
    return result == RPC_E_CHANGED_MODE ? Apartment::MultiThreaded : Apartment::SingleThreaded;
}

std::optional<Apartment> apartmentWhileShown;

BOOL WINAPI cancelledNoticingCom(LPOPENFILENAMEW) {
    apartmentWhileShown = threadApartment();
    return FALSE;
}

PIDLIST_ABSOLUTE WINAPI cancellingBrowse(LPBROWSEINFOW) {
    apartmentWhileShown = threadApartment();
    return nullptr;
}

// The shell's dialogs (and the shell extensions the file dialogs load) run
// in a single-threaded COM apartment: a thread without COM gets one for the
// dialog's time; a thread's own COM, in either mode, stays as it was.
TEST_F(Dialogs, EachFileAndFolderDialogHasCOMWhileShownAndUndoesOnlyWhatItDid) {
    SlotOverride open(sys::GetOpenFileNameW, cancelledNoticingCom);
    SlotOverride save(sys::GetSaveFileNameW, cancelledNoticingCom);
    SlotOverride browse(sys::SHBrowseForFolderW, cancellingBrowse);
    struct Dialog {
        const char* what;
        std::function<void()> run;
    };
    struct ThreadCom {
        const char* what;
        std::optional<DWORD> mode;  // the program's own CoInitializeEx, or none
        Apartment whileShown;
    };
    for (const auto& [dialogName, runDialog] : {
             Dialog{"open", [] { OpenFileDialog dialog; run(dialog); }},
             Dialog{"save", [] { SaveFileDialog dialog; run(dialog); }},
             Dialog{"select directory", [] { SelectDirectoryDialog dialog; run(dialog); }},
         }) {
        for (const auto& [comName, mode, whileShown] : {
                 ThreadCom{"the thread had none: the dialog makes it", std::nullopt, Apartment::SingleThreaded},
                 ThreadCom{"the program's own", DWORD{COINIT_APARTMENTTHREADED}, Apartment::SingleThreaded},
                 ThreadCom{"another mode", DWORD{COINIT_MULTITHREADED}, Apartment::MultiThreaded},
             }) {
            SCOPED_TRACE(std::string(dialogName) + ", " + comName);
            ASSERT_EQ(threadApartment(), Apartment::None);
            if (mode) ASSERT_EQ(CoInitializeEx(nullptr, *mode), S_OK);
            Apartment before = threadApartment();
            apartmentWhileShown.reset();
            EXPECT_EQ(errorOf(runDialog), "");
            EXPECT_EQ(apartmentWhileShown, whileShown);
            EXPECT_EQ(threadApartment(), before) << "the thread's COM as it was";
            if (mode) CoUninitialize();
            EXPECT_EQ(threadApartment(), Apartment::None) << "nothing left counted";
        }
    }
}

// The folder dialog opens on the program's start folder, its branch of the
// tree opened down to it: OK alone chooses it.
TEST_F(Dialogs, SelectDirectoryStartsInTheFolderTheProgramGives) {
    struct Case {
        const char* what;
        std::filesystem::path start;
    };
    for (const auto& [what, start] : {
             Case{"a folder with U+4E00 and U+0100", folderPath / std::filesystem::path(wide(unicodeFolder))},
             Case{"a folder at the root of the drive", folderPath},
         }) {
        SCOPED_TRACE(what);
        SelectDirectoryDialog dialog{"", narrow(start.wstring()), {}};
        std::wstring name = start.filename().wstring();
        runScripted(dialog, {waitUntil([&](HWND window) { return selectedFolderName(window) == name; }),
                             press(IDOK)});
        EXPECT_EQ(dialog.selectedDirectory, narrow(start.wstring()));
    }
    {
        SCOPED_TRACE("a folder that does not exist");
        SelectDirectoryDialog dialog{"", folder + "\\no such folder", {}};
        std::wstring selected = L"not read";
        runScripted(dialog, {look([&](HWND window) { selected = selectedFolderName(window); }), press(IDCANCEL)});
        EXPECT_NE(selected, L"no such folder");
        EXPECT_TRUE(dialog.selectedDirectory.empty());
    }
    // A path the system could not be given is refused before the dialog opens.
    SlotOverride browse(sys::SHBrowseForFolderW, cancellingBrowse);
    for (const auto& [start, error] : {
             std::pair<std::string, std::string>{"C:\\bad\xFF", "The path 'C:\\bad\\xFF' is not valid UTF-8."},
             {std::string("C:\\a\0b", 6), "The path 'C:\\a\\x00b' contains a zero byte."},
             {"C:\\" + std::string(257, 'd'),
              "The directory 'C:\\" + std::string(257, 'd') + "' is longer than the dialog accepts (259 characters)."},
         }) {
        SelectDirectoryDialog dialog{"", start, {}};
        apartmentWhileShown.reset();
        EXPECT_EQ(errorOf([&] { run(dialog); }), error);
        EXPECT_FALSE(apartmentWhileShown.has_value()) << "the dialog was not shown";
    }
}

TEST_F(Dialogs, SelectDirectoryTakesOnlyFileSystemFoldersInAResizableDialog) {
    PIDLIST_ABSOLUTE computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    SHFILEINFOW computerInfo{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(computer), 0, &computerInfo, sizeof computerInfo,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME);
    std::wstring target = folderPath.wstring();
    auto okEnabled = [](HWND window) { return IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE; };
    SelectDirectoryDialog dialog{};
    LONG style = 0;
    runScripted(dialog, {
                            look([&](HWND window) { style = GetWindowLongW(window, GWL_STYLE); }),
                            selectFolder(FALSE, LPARAM(computer), computerInfo.szDisplayName),
                            waitUntil([&](HWND window) { return !okEnabled(window); }),
                            selectFolder(TRUE, LPARAM(target.c_str()), folderPath.filename().wstring()),
                            waitUntil(okEnabled),
                            press(IDCANCEL),
                        });
    CoTaskMemFree(computer);
    EXPECT_TRUE(style & WS_THICKFRAME) << "the new, resizable dialog";
    EXPECT_TRUE(dialog.selectedDirectory.empty());
}

// --- All three

// Runs a record twice: the first run chooses, the second is cancelled. The
// second must clear the first result before its dialog shows, and leave it
// empty without raising.
template <class Record, class Result>
void chooseThenCancel(Record& record, Result Record::*result, std::vector<Step> choose) {
    runScripted(record, std::move(choose));
    EXPECT_FALSE((record.*result).empty()) << "the first run chooses";
    bool clearedWhileShown = false;
    EXPECT_NO_THROW(runScripted(record, {look([&](HWND) { clearedWhileShown = (record.*result).empty(); }),
                                         press(IDCANCEL)}));
    EXPECT_TRUE(clearedWhileShown);
    EXPECT_TRUE((record.*result).empty());
}

TEST_F(Dialogs, CancelLeavesTheResultEmptyAfterAnEarlierChoice) {
    {
        SCOPED_TRACE("open");
        OpenFileDialog dialog{"", folder, true, {}};
        chooseThenCancel(dialog, &OpenFileDialog::files, {typeFileName(L"a.txt"), press(IDOK)});
    }
    {
        SCOPED_TRACE("save");
        SaveFileDialog dialog{"", folder, "txt", "new", {}};
        chooseThenCancel(dialog, &SaveFileDialog::file, {press(IDOK)});
    }
    {
        SCOPED_TRACE("select directory");
        SelectDirectoryDialog dialog{};
        std::wstring target = folderPath.wstring();
        chooseThenCancel(dialog, &SelectDirectoryDialog::selectedDirectory,
                         {selectFolder(TRUE, LPARAM(target.c_str()), folderPath.filename().wstring()), press(IDOK)});
    }
}

// --- Colour

// OK gives the colour selected, the initial one unless the user picked
// another; a cancel gives none, also after an earlier choice. The dialog
// belongs to its owner, which it keeps disabled.
TEST_F(Dialogs, AColourDialogGivesTheColourChosenOrNone) {
    auto window = newWindow("Owner");
    window->show();
    HWND handle = test::handleOf(window);
    ASSERT_TRUE(test::pumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    ColorDialog dialog{rgb(20, 140, 220, 0), std::nullopt, window};
    HWND owner = nullptr;
    bool ownerEnabled = true;
    runScripted(dialog, {look([&](HWND shown) {
                             owner = GetWindow(shown, GW_OWNER);
                             ownerEnabled = IsWindowEnabled(handle) != FALSE;
                         }),
                         press(IDOK)});
    ASSERT_TRUE(dialog.chosen.has_value());
    EXPECT_EQ(*dialog.chosen, rgb(20, 140, 220, 255)) << "the initial colour, opaque";
    EXPECT_EQ(owner, handle);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(handle));

    // Another red typed into the dialog's red field (COLOR_RED).
    runScripted(dialog, {look([](HWND shown) { SetDlgItemTextW(shown, COLOR_RED, L"200"); }), press(IDOK)});
    ASSERT_TRUE(dialog.chosen.has_value());
    EXPECT_EQ(*dialog.chosen, rgb(200, 140, 220, 255));

    bool clearedWhileShown = false;
    runScripted(dialog, {look([&](HWND) { clearedWhileShown = !dialog.chosen.has_value(); }), press(IDCANCEL)});
    EXPECT_TRUE(clearedWhileShown);
    EXPECT_FALSE(dialog.chosen.has_value());
    window->dispose();
}

// The font's line height, as the toolkit counts a size, for a height in the
// system's terms (negative: an em).
int64_t lineHeightFor(const wchar_t* family, LONG height) {
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, family);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return metrics.tmHeight;
}

// The dialog shows points; the choice comes back as a line's height in
// pixels, which a control's fontSize takes as it is.
TEST_F(Dialogs, AFontDialogGivesTheFontChosenAsTheToolkitsSizeOrNone) {
    auto window = newWindow("Owner");
    window->show();
    HWND handle = test::handleOf(window);
    ASSERT_TRUE(test::pumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    // Tahoma: a family Wine brings, so the dialog lists it.
    FontDialog dialog{{"Tahoma", 40, true}, std::nullopt, window};
    HWND owner = nullptr;
    runScripted(dialog, {look([&](HWND shown) { owner = GetWindow(shown, GW_OWNER); }), press(IDOK)});
    ASSERT_TRUE(dialog.chosen.has_value());
    EXPECT_EQ(dialog.chosen->family, "Tahoma");
    EXPECT_TRUE(dialog.chosen->bold);
    // 40 pixels a line are shown as whole points, which come back a pixel
    // or so apart.
    EXPECT_NEAR(dialog.chosen->size, 40, 2);
    EXPECT_EQ(owner, handle);

    // 20 points typed into the size box (cmb3): the line of a 20-point em.
    int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSY);
    runScripted(dialog, {look([](HWND shown) { SetDlgItemTextW(shown, cmb3, L"20"); }), press(IDOK)});
    ASSERT_TRUE(dialog.chosen.has_value());
    EXPECT_EQ(dialog.chosen->size, lineHeightFor(L"Tahoma", -MulDiv(20, dpi, 72)));

    runScripted(dialog, {press(IDCANCEL)});
    EXPECT_FALSE(dialog.chosen.has_value());
    // A size no font takes is refused before the dialog opens.
    dialog.initial.size = 0;
    EXPECT_FALSE(test::errorOf([&] { run(dialog); }).empty());
    window->dispose();
}

// A window procedure that raises while a dialog's modal loop dispatches to it.
LRESULT CALLBACK raisingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_APP) raiseError("raised while a dialog was shown");
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

TEST_F(Dialogs, AnErrorRaisedDuringTheDialogSurfacesFromRun) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = raisingProcedure;
    windowClass.lpszClassName = L"orvo-test-raising";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND window = CreateWindowExW(0, L"orvo-test-raising", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    for (const auto& [what, runDialog] : {
             Case{"open", [] { OpenFileDialog dialog; run(dialog); }},
             Case{"save", [] { SaveFileDialog dialog; run(dialog); }},
             Case{"select directory", [] { SelectDirectoryDialog dialog; run(dialog); }},
         }) {
        SCOPED_TRACE(what);
        DialogDriver driver({look([&](HWND) { PostMessageW(window, WM_APP, 0, 0); }), press(IDCANCEL)});
        EXPECT_EQ(errorOf(runDialog), "raised while a dialog was shown");
        EXPECT_TRUE(driver.finished());
    }
    DestroyWindow(window);
}

// --- The open dialog's buffer

TEST(OpenFileList, SplitsIntoFullPaths) {
    test::startToolkit();
    struct Case {
        const char* what;
        std::wstring_view buffer;
        std::vector<std::string> files;
    };
    for (const auto& [what, buffer, files] : {
             Case{"one path", L"C:\\data\\a.txt\0\0\0"sv, {"C:\\data\\a.txt"}},
             Case{"folder and names", L"C:\\data\0a.txt\0b.txt\0\0\0"sv, {"C:\\data\\a.txt", "C:\\data\\b.txt"}},
             Case{"root folder ends with the separator", L"C:\\\0a.txt\0b.txt\0\0"sv, {"C:\\a.txt", "C:\\b.txt"}},
             Case{"zero low bytes", L"C:\\\u4e00\0\u0100.txt\0\0"sv, {"C:\\一\\Ā.txt"}},
             Case{"no zero unit at all", L"C:\\data\\a.txt"sv, {"C:\\data\\a.txt"}},
         }) {
        EXPECT_EQ(pSplitFileList(buffer), files) << what;
    }
}

}  // namespace
}  // namespace orvo
