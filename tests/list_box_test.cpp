/*
 * Drives a ListBox through its public methods or real keyboard and mouse input, then checks the
 * toolkit's answers against what the system list box itself reports by message. The fixture puts
 * the list between two buttons in a shown window and records selection changes and activations, so
 * a test can also prove that nothing was raised. Parameterized suites run one operation each on
 * the items "a", "b" and "c" with "b" selected, for accepted and for refused calls. Real input is
 * handled only as the message loop runs, so those tests pump until the outcome appears before they
 * compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "button.h"
#include "key_input.h"
#include "layout_container.h"
#include "list_box.h"
#include "native_list_box.h"
#include "native_window_test.h"
#include "widget_between_buttons.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;
using Indices = std::vector<int64_t>;

constexpr test::KeyStroke keyDown{VK_DOWN, 0x50, true};
const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
// The final "e" stands in a literal of its own because a hex escape takes as many hex digits as
// follow it: written together, \x9F and the e would be read as one number.
const std::string umlauts = "Gr\xC3\xBC\xC3\x9F" "e";     // Grüße

// Multiplies before dividing so that the integer division loses less than a pixel: 8 at 144 DPI
// gives 1152 / 96 = 12, while 8 / 96 first would give 0.
int64_t scaled(int64_t value) { return value * test::prefixDpi() / 96; }

LONG style(HWND handle) { return GetWindowLongW(handle, GWL_STYLE); }

// What the system list box holds: its items and, item by item, which are
// selected (LB_GETSEL, which answers in both selection kinds).
struct ListState {
    std::vector<std::string> items;
    Indices selected;

    friend bool operator==(const ListState&, const ListState&) = default;
};

// GoogleTest finds this overload through the namespace of ListState and uses it when a comparison
// fails, so it has to stay beside the type.
void PrintTo(const ListState& state, std::ostream* out) {
    *out << "[";
    for (const auto& item : state.items) *out << "\"" << item << "\" ";
    *out << "] selected";
    for (int64_t index : state.selected) *out << " " << index;
}

// Reads the native control with plain messages and never asks the ListBox, so a toolkit whose own
// records had drifted from the system's would show up in the comparison.
ListState listState(HWND handle) {
    ListState state;
    auto count = SendMessageW(handle, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence the one
        // extra character. An empty item still gets a buffer of one.
        std::wstring text(size_t(SendMessageW(handle, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
        // LB_GETTEXT answers the number of characters copied without the null, so the resize cuts
        // the terminator off again. Left in, it would make every text differ from the expected
        // one.
        text.resize(size_t(SendMessageW(handle, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
        state.items.push_back(pUtf16ToUtf8(text, false));
        // The answer is positive for a selected item, 0 for an unselected one and LB_ERR, which is
        // -1, for a failure; testing for non-zero would count a failure as selected. Walking
        // upwards leaves the indices in ascending order.
        if (SendMessageW(handle, LB_GETSEL, index, 0) > 0) state.selected.push_back(index);
    }
    return state;
}

// A shown window with a column holding a button, the list box and another
// button, every selection change and activation recorded.
class ListBoxes : public test::WidgetBetweenButtons<ListBox> {
protected:
    ListBoxes() : WidgetBetweenButtons(newListBox()) {}

    void SetUp() override {
        WidgetBetweenButtons::SetUp();
        // The selection is read inside the handler, not after it, so each entry in changes proves
        // that the new selection was already in place when the event was raised.
        listBox->onSelectionChange([this](SelectionChangeEvent& event) {
            EXPECT_EQ(event.control, listBox);
            changes.push_back(listBox->selectedIndices());
        });
        listBox->onActivate([this](ActivateEvent& event) {
            EXPECT_EQ(event.control, listBox);
            activations.push_back(event.index);
        });
    }

    HWND handleOf(const std::shared_ptr<Control>& control) { return test::handleOf(control); }
    void addItems(const std::vector<std::string>& items) {
        for (const auto& item : items) listBox->addItem(item);
    }

    // One entry per selection change event, each holding the whole selection at that moment; an
    // empty list means that no such event was raised.
    std::vector<Indices> changes;
    Indices activations;
    // Another name for the base class's member, not a second owner. The base is constructed first,
    // so the reference is bound to an existing object.
    std::shared_ptr<ListBox>& listBox = widget;
};

// What the list box hands the system while redrawing is held and let go:
// each WM_SETREDRAW and RedrawWindow call, in order.
struct RedrawCall {
    HWND handle;
    std::string call;  // "hold", "resume" or "redraw <flags>"
    friend bool operator==(const RedrawCall&, const RedrawCall&) = default;
};

void PrintTo(const RedrawCall& call, std::ostream* out) { *out << call.handle << " " << call.call; }

// Replaces two entries of the toolkit's table of system functions for its lifetime and forwards
// each call to the previous entry. Only one may live at a time: a second would save the first
// one's hook as the function to forward to, and the hook would then call itself without end.
class RedrawRecording {
public:
    RedrawRecording() {
        sCalls.clear();
        sSendMessage = sys::SendMessageW;
        sRedrawWindow = sys::RedrawWindow;
        // The hook must fit a plain function pointer, so the lambda can capture nothing. That is
        // why the recorded calls and the saved functions are static members.
        sys::SendMessageW = [](HWND handle, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // Noted before the call is forwarded, so anything the system triggers while handling
            // it is listed after it. Other messages pass through unrecorded.
            if (message == WM_SETREDRAW) sCalls.push_back({handle, wParam ? "resume" : "hold"});
            return sSendMessage(handle, message, wParam, lParam);
        };
        sys::RedrawWindow = [](HWND handle, const RECT* area, HRGN region, UINT flags) -> BOOL {
            sCalls.push_back({handle, "redraw " + std::to_string(flags)});
            return sRedrawWindow(handle, area, region, flags);
        };
    }
    RedrawRecording(const RedrawRecording&) = delete;
    RedrawRecording& operator=(const RedrawRecording&) = delete;
    // The real functions go back even when a failed assertion leaves the test early, so later
    // tests do not run through the hooks.
    ~RedrawRecording() {
        sys::SendMessageW = sSendMessage;
        sys::RedrawWindow = sRedrawWindow;
    }
    const std::vector<RedrawCall>& calls() const { return sCalls; }

private:
    static inline std::vector<RedrawCall> sCalls;
    static inline decltype(sys::SendMessageW) sSendMessage = nullptr;
    static inline decltype(sys::RedrawWindow) sRedrawWindow = nullptr;
};

// Each change that holds the list's drawing for a burst lets it go with the
// whole window redrawn, as Windows asks after WM_SETREDRAW TRUE; so does the
// window made again for a change of the selection kind.
TEST_F(ListBoxes, DrawingLetGoAfterABurstRedrawsTheWholeList) {
    // The flags are compared as the decimal text the recording builds, so exactly this combination
    // passes; an extra or missing flag fails.
    const std::string redrawn =
        "redraw " + std::to_string(RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    const std::pair<const char*, std::function<void(ListBox&)>> cases[] = {
        {"items added", [](ListBox& list) { list.addItems({"d", "e"}); }},
        {"an item removed", [](ListBox& list) { list.removeItem(0); }},
        {"the selection kind changed", [](ListBox& list) { list.multipleSelection(!list.multipleSelection()); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        listBox->clearItems();
        addItems({"a", "b", "c"});
        ASSERT_TRUE(pumpUntil([] { return true; }));
        // Recording begins only after the list has been cleared and filled, because the comparison
        // below is exact and calls made by that preparation could end up in it.
        RedrawRecording recording;
        change(*listBox);
        // Fetched after the change, since changing the selection kind destroys the old window. In
        // that case all three calls are expected on the new one.
        HWND handle = handleOf(listBox);
        // The redraw may come only with a later turn of the message loop, so this waits until it
        // is the latest call; the exact comparison then rules out anything before or between.
        ASSERT_TRUE(pumpUntil([&] { return !recording.calls().empty() && recording.calls().back().call == redrawn; }))
            << ::testing::PrintToString(recording.calls());
        EXPECT_EQ(recording.calls(),
                  (std::vector<RedrawCall>{{handle, "hold"}, {handle, "resume"}, {handle, redrawn}}));
    }
}

// A selection made before the list's first layout shows as one made after
// it: the first item stays at the top while the selected one is in view, and
// the least scroll brings one further down into view.
TEST_F(ListBoxes, ASelectionMadeBeforeTheFirstLayoutScrollsAsOneMadeAfter) {
    enum Moment { BeforeItIsAdded, BeforeTheLayout, AfterTheLayout };
    // Builds a fresh list of ten items, selects at the given moment and returns the index of the
    // topmost visible item. The list is taken out of the column again, so every call starts from
    // the same layout.
    auto topWith = [&](bool multiple, int64_t selected, Moment moment) {
        auto list = newListBox();
        list->multipleSelection(multiple);
        for (int i = 0; i < 10; ++i) list->addItem("item " + std::to_string(i));
        if (moment == BeforeItIsAdded) list->selectedIndex(selected);
        column->add(list);
        if (moment == BeforeTheLayout) list->selectedIndex(selected);
        // The layout happens while events are processed, which is what separates BeforeTheLayout
        // from AfterTheLayout. The second round lets a scroll asked for by the late selection take
        // effect.
        app.processEvents();
        if (moment == AfterTheLayout) list->selectedIndex(selected);
        app.processEvents();
        auto top = SendMessageW(handleOf(list), LB_GETTOPINDEX, 0, 0);
        column->remove(list);
        return top;
    };
    // Ten items in a list with room for five.
    for (bool multiple : {false, true}) {
        for (int64_t selected : {2, 7, 9}) {
            SCOPED_TRACE(::testing::Message() << (multiple ? "multiple" : "single") << ", item " << selected);
            auto after = topWith(multiple, selected, AfterTheLayout);
            // With five rows in view, item 2 needs no scroll. Item 7 has to be the last row shown,
            // so rows 3 to 7 are visible and the top is 7 - 4 = 3; for item 9 it is 5.
            EXPECT_EQ(after, selected < 5 ? 0 : selected - 4);
            EXPECT_EQ(topWith(multiple, selected, BeforeItIsAdded), after);
            EXPECT_EQ(topWith(multiple, selected, BeforeTheLayout), after);
        }
    }
}

TEST_F(ListBoxes, AreShownSingleSelectionListsWithTheDefaults) {
    EXPECT_EQ(test::className(handle()), L"ListBox");
    // The system shows the scroll bar (WS_VSCROLL) only while the items do
    // not fit.
    LONG kinds = WS_TABSTOP | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_SORT |
                 LBS_EXTENDEDSEL | LBS_MULTIPLESEL;
    // The mask names unwanted styles as well, so the check works both ways: the four listed bits
    // must be set, and sorting, both multiple selection styles and the scroll bar must be absent
    // from the empty list.
    EXPECT_EQ(style(handle()) & kinds, WS_TABSTOP | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
    EXPECT_TRUE(GetWindowLongW(handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(&test::attachedPeerOf(handle())->control(), listBox.get());
    COLORREF field = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(listBox->backgroundColor(), rgb(GetRValue(field), GetGValue(field), GetBValue(field)));
    EXPECT_EQ(listState(handle()), (ListState{}));
    EXPECT_EQ(SendMessageW(handle(), LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(listBox->itemCount(), 0);
    EXPECT_EQ(listBox->selectedIndex(), -1);
    EXPECT_EQ(listBox->selectedIndices(), Indices{});
    EXPECT_FALSE(listBox->multipleSelection());
    EXPECT_EQ(listBox->widthMode(), WidthMode_Auto);
    EXPECT_EQ(listBox->heightMode(), HeightMode_Auto);
    ASSERT_NE(test::peerOf(listBox).fFont, nullptr);
    // Compares the font handles themselves: the window must use the very font object its peer
    // holds, not merely one that looks the same.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)), test::peerOf(listBox).fFont.get());
    EXPECT_EQ(errorOf([&] { listBox->onDraw([](DrawEvent&) {}); }), "ListBox does not allow onDraw.");
}

// Item and selection operations on a list of three, "b" selected, in either
// selection kind; each result read back from the system. None raises an
// event.
struct ItemCase {
    const char* name;
    bool multiple;
    // Run after "b" has been selected. The expected state is the complete result, so it also
    // covers the items and selections that the change should have left alone.
    std::function<void(ListBox&)> change;
    ListState expected;
};

void PrintTo(const ItemCase& itemCase, std::ostream* out) { *out << itemCase.name; }

class ListItems : public ListBoxes, public ::testing::WithParamInterface<ItemCase> {};

// The kind is set first, so in the multiple cases items and selection go into the list already
// made for that kind. The final state is checked on the native side and through each getter, and
// the setters must have raised nothing.
TEST_P(ListItems, ReachTheSystemAndRaiseNoEvent) {
    listBox->multipleSelection(GetParam().multiple);
    addItems({"a", "b", "c"});
    listBox->selectedIndex(1);
    GetParam().change(*listBox);
    const ListState& expected = GetParam().expected;
    EXPECT_EQ(listState(handle()), expected);
    EXPECT_EQ(listBox->itemCount(), static_cast<int64_t>(expected.items.size()));
    for (size_t index = 0; index < expected.items.size(); ++index)
        EXPECT_EQ(listBox->item(static_cast<int64_t>(index)), expected.items[index]);
    EXPECT_EQ(listBox->selectedIndices(), expected.selected);
    // With several items selected, selectedIndex answers the lowest of them; with none it answers
    // -1.
    EXPECT_EQ(listBox->selectedIndex(), expected.selected.empty() ? -1 : expected.selected.front());
    // In a multiple selection list LB_GETCURSEL tells which item has the focus rectangle, selected
    // or not, so it can stand for the selection only in the single kind.
    if (!GetParam().multiple) {
        LRESULT cursor = expected.selected.empty() ? LB_ERR : expected.selected[0];
        EXPECT_EQ(SendMessageW(handle(), LB_GETCURSEL, 0, 0), cursor);
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(activations.empty());
}

// The expected indices follow the item, not the position: inserting before "b" moves its selection
// from 1 to 2, removing "a" moves it to 0, and removing "b" itself leaves nothing selected, with
// no neighbour taking over. Repeated indices count once, so {0, 0} is accepted even by a single
// selection list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListItems,
    ::testing::Values(
        ItemCase{"Nothing", false, [](ListBox&) {}, {{"a", "b", "c"}, {1}}},
        ItemCase{"AddUtf8", false, [](ListBox& l) { l.addItem(umlauts + " " + japanese); },
                 {{"a", "b", "c", umlauts + " " + japanese}, {1}}},
        ItemCase{"AddSeveral", false, [](ListBox& l) { l.addItems({"d", japanese}); },
                 {{"a", "b", "c", "d", japanese}, {1}}},
        ItemCase{"InsertFirstMovesTheSelection", false, [](ListBox& l) { l.insertItem(0, "z"); },
                 {{"z", "a", "b", "c"}, {2}}},
        ItemCase{"InsertAtTheEnd", false, [](ListBox& l) { l.insertItem(3, "z"); }, {{"a", "b", "c", "z"}, {1}}},
        ItemCase{"RemoveBefore", false, [](ListBox& l) { l.removeItem(0); }, {{"b", "c"}, {0}}},
        ItemCase{"RemoveAfter", false, [](ListBox& l) { l.removeItem(2); }, {{"a", "b"}, {1}}},
        ItemCase{"RemoveTheSelected", false, [](ListBox& l) { l.removeItem(1); }, {{"a", "c"}, {}}},
        ItemCase{"Clear", false, [](ListBox& l) { l.clearItems(); }, {{}, {}}},
        ItemCase{"Select", false, [](ListBox& l) { l.selectedIndex(2); }, {{"a", "b", "c"}, {2}}},
        ItemCase{"SelectNothing", false, [](ListBox& l) { l.selectedIndex(-1); }, {{"a", "b", "c"}, {}}},
        ItemCase{"SelectOneByIndices", false, [](ListBox& l) { l.selectedIndices({0, 0}); }, {{"a", "b", "c"}, {0}}},
        ItemCase{"SelectNoneByIndices", false, [](ListBox& l) { l.selectedIndices({}); }, {{"a", "b", "c"}, {}}},
        ItemCase{"MultipleKeepsTheOneSelected", true, [](ListBox&) {}, {{"a", "b", "c"}, {1}}},
        ItemCase{"MultipleSelectsInAnyOrder", true, [](ListBox& l) { l.selectedIndices({2, 0, 2}); },
                 {{"a", "b", "c"}, {0, 2}}},
        ItemCase{"MultipleSelectIndexSelectsOnlyThatOne", true,
                 [](ListBox& l) {
                     // Two items are selected first, so that the single index has something to
                     // clear besides its own item.
                     l.selectedIndices({0, 2});
                     l.selectedIndex(1);
                 },
                 {{"a", "b", "c"}, {1}}},
        ItemCase{"MultipleInsertMovesTheSelectedAfter", true,
                 [](ListBox& l) {
                     // Index 0 lies before the insertion and stays; index 2 lies behind it and
                     // becomes 3. The new item at 1 comes in unselected.
                     l.selectedIndices({0, 2});
                     l.insertItem(1, "z");
                 },
                 {{"a", "z", "b", "c"}, {0, 3}}},
        ItemCase{"MultipleRemoveASelected", true,
                 [](ListBox& l) {
                     // The removed item takes its own selection with it, and the other one moves
                     // from 2 to 1.
                     l.selectedIndices({0, 2});
                     l.removeItem(0);
                 },
                 {{"b", "c"}, {1}}},
        ItemCase{"MultipleSelectNothing", true, [](ListBox& l) { l.selectedIndex(-1); }, {{"a", "b", "c"}, {}}},
        ItemCase{"MultipleClear", true, [](ListBox& l) { l.clearItems(); }, {{}, {}}},
        ItemCase{"ReplaceTheSelectedInPlace", false, [](ListBox& l) { l.item(1, japanese); }, {{"a", japanese, "c"}, {1}}},
        ItemCase{"ReplaceAnother", false, [](ListBox& l) { l.item(2, "z"); }, {{"a", "b", "z"}, {1}}},
        ItemCase{"MultipleReplaceKeepsEverySelection", true,
                 [](ListBox& l) {
                     // The system list box has no message that changes an item's text, so
                     // replacing means deleting and inserting, which loses the native selection
                     // unless it is put back. Both selected items are replaced in turn to show
                     // that each keeps its own.
                     l.selectedIndices({0, 2});
                     l.item(0, "y");
                     l.item(2, "z");
                 },
                 {{"y", "b", "z"}, {0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused arguments raise and leave items and selection as they were.
struct RefusalCase {
    const char* name;
    std::function<void(ListBox&)> change;
    std::string error;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class ListRefusals : public ListBoxes, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ListRefusals, RaiseAndChangeNothing) {
    addItems({"a", "b", "c"});
    listBox->selectedIndex(1);
    // errorOf turns the raised error into its text, so the wording is checked exactly. The checks
    // that follow look at the system's list and at the toolkit's answers, since a refused call
    // must leave both untouched.
    EXPECT_EQ(errorOf([&] { GetParam().change(*listBox); }), GetParam().error);
    EXPECT_EQ(listState(handle()), (ListState{{"a", "b", "c"}, {1}}));
    EXPECT_EQ(listBox->itemCount(), 3);
    EXPECT_EQ(listBox->selectedIndices(), Indices{1});
}

// Takes the index as text so that values beyond 32 bits fit as well. The count is fixed because
// every refusal case starts with three items.
std::string outOfRange(const std::string& index) {
    return "Item index " + index + " is out of range: the list box has 3 items.";
}

// The limits differ by operation. Inserting accepts 3, the end, and is refused from 4 on, while
// selecting accepts -1 for nothing and is refused from -2 down. The index 1 << 40 has only zeros
// in its low 32 bits, so cut to an int it would pass as item 0. In {0, 3} a valid index comes
// first, and even that one may not be applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListRefusals,
    ::testing::Values(
        RefusalCase{"InsertBeforeTheStart", [](ListBox& l) { l.insertItem(-1, "x"); }, outOfRange("-1")},
        RefusalCase{"InsertAfterTheEnd", [](ListBox& l) { l.insertItem(4, "x"); }, outOfRange("4")},
        RefusalCase{"RemovePastTheEnd", [](ListBox& l) { l.removeItem(3); }, outOfRange("3")},
        RefusalCase{"RemoveNegative", [](ListBox& l) { l.removeItem(-1); }, outOfRange("-1")},
        RefusalCase{"ItemPastTheEnd", [](ListBox& l) { l.item(3); }, outOfRange("3")},
        RefusalCase{"ReplacePastTheEnd", [](ListBox& l) { l.item(3, "x"); }, outOfRange("3")},
        RefusalCase{"ValuePastTheEnd", [](ListBox& l) { l.itemValue(3, 7); }, outOfRange("3")},
        RefusalCase{"KeyBeforeTheStart", [](ListBox& l) { l.itemKey(-1); }, outOfRange("-1")},
        RefusalCase{"ScrollPastTheEnd", [](ListBox& l) { l.scrollToItem(3); }, outOfRange("3")},
        RefusalCase{"ValuesNotOnePerText", [](ListBox& l) { l.addItems({"d", "e"}, {1}); },
                    "addItems needs as many values as texts."},
        RefusalCase{"SelectPastTheEnd", [](ListBox& l) { l.selectedIndex(3); }, outOfRange("3")},
        RefusalCase{"SelectBelowNone", [](ListBox& l) { l.selectedIndex(-2); }, outOfRange("-2")},
        RefusalCase{"SelectFar", [](ListBox& l) { l.selectedIndex(int64_t{1} << 40); },
                    outOfRange(std::to_string(int64_t{1} << 40))},
        RefusalCase{"SelectIndicesWithOneOutOfRange", [](ListBox& l) { l.selectedIndices({0, 3}); }, outOfRange("3")},
        RefusalCase{"SelectIndicesWithNone", [](ListBox& l) { l.selectedIndices({-1}); }, outOfRange("-1")},
        RefusalCase{"SelectTwoInASingleSelectionList", [](ListBox& l) { l.selectedIndices({0, 2}); },
                    "A list box with single selection cannot select 2 items."}),
    [](const auto& info) { return std::string(info.param.name); });

// Each item keeps a value and a key of the program's through insertions,
// removals and a new text, so a filtered list maps back to its records; an
// item is found by its text and scrolled into view.
TEST_F(ListBoxes, ItemsKeepTheProgramsValuesAndAreFoundAndScrolledTo) {
    std::vector<std::string> texts;
    std::vector<int64_t> records;
    for (int i = 0; i < 100; ++i) {
        texts.push_back("Row " + std::to_string(i));
        // Each value differs from the item's index, so an answer that returned the position
        // instead of the stored value would be noticed.
        records.push_back(1000 + i);
    }
    listBox->addItems(texts, records);
    listBox->itemKey(5, "five");
    listBox->insertItem(0, "First");
    // After the insertion index 3 holds "Row 2", so that is the row removed. "Row 3" goes from 4
    // back to 3, which is why value 1003 is expected there.
    listBox->removeItem(3);
    listBox->item(5, "Renamed");
    EXPECT_EQ(listBox->itemValue(0), 0);
    EXPECT_EQ(listBox->itemKey(0), "");
    EXPECT_EQ(listBox->itemValue(1), 1000);
    EXPECT_EQ(listBox->itemValue(3), 1003);
    // Row 5, one place on after the insertion and one back after the removal.
    EXPECT_EQ(listBox->itemValue(5), 1005);
    EXPECT_EQ(listBox->itemKey(5), "five");
    EXPECT_EQ(listBox->item(5), "Renamed");
    EXPECT_EQ(listBox->findItem("Row 42"), 42);
    // The search starts at the given index and does not wrap round to the top: "Row 42" sits at
    // 42, just before the start, and is not found.
    EXPECT_EQ(listBox->findItem("Row 42", 43), -1);
    EXPECT_EQ(listBox->findItem("Missing"), -1);
    listBox->scrollToItem(80);
    auto top = SendMessageW(handle(), LB_GETTOPINDEX, 0, 0);
    RECT client{};
    GetClientRect(handle(), &client);
    // Integer division counts only the rows that fit whole, so the checks below require item 80 to
    // be fully visible, between top and top + rows - 1.
    auto rows = client.bottom / SendMessageW(handle(), LB_GETITEMHEIGHT, 0, 0);
    EXPECT_LE(top, 80);
    EXPECT_GT(top + rows, 80);
    EXPECT_GT(top, 0);
    listBox->scrollToItem(2);
    // Scrolling upwards goes only as far as needed, which puts the wanted item in the first row.
    EXPECT_EQ(SendMessageW(handle(), LB_GETTOPINDEX, 0, 0), 2);
    // Cleared, nothing of the values stays.
    listBox->clearItems();
    listBox->addItem("New");
    EXPECT_EQ(listBox->itemValue(0), 0);
    EXPECT_TRUE(changes.empty());
}

// Hidden, it stays hidden while many items go in at once.
TEST_F(ListBoxes, AddingItemsAtOnceLeavesVisibilityAlone) {
    // Letting drawing go with WM_SETREDRAW TRUE makes a hidden window visible by itself, so adding
    // items in one burst could show the list unasked.
    listBox->visible(false);
    listBox->addItems({"a", "b"});
    EXPECT_FALSE(IsWindowVisible(handle()));
    listBox->visible(true);
    listBox->addItems({"c"});
    EXPECT_TRUE(IsWindowVisible(handle()));
    EXPECT_EQ(listState(handle()), (ListState{{"a", "b", "c"}, {}}));
}

// The natural width is the widest item measured in the control's font, the
// scroll bar and the borders: a wider item makes it wider, removing the
// widest makes it narrower again, and a larger font measures every item
// anew.
TEST_F(ListBoxes, TheNaturalWidthFollowsTheWidestItem) {
    // An empty list has no text to measure, so its natural width is exactly this fixed part; every
    // later width is the widest text plus the same amount.
    int64_t barAndBorders = GetSystemMetrics(SM_CXVSCROLL) + scaled(8);
    EXPECT_EQ(listBox->naturalWidth(), barAndBorders);
    int64_t last = listBox->naturalWidth();
    const std::string longJapanese = japanese + japanese + japanese + japanese + japanese;
    // The texts come in order of growing width, so each one has to widen the list.
    for (const std::string& item : {std::string("ab"), std::string("a much wider item"), longJapanese}) {
        SCOPED_TRACE(item);
        listBox->addItem(item);
        EXPECT_GT(listBox->naturalWidth(), last);
        EXPECT_EQ(listBox->naturalWidth(), listBox->getTextLineWidth(item) + barAndBorders);
        last = listBox->naturalWidth();
    }
    listBox->addItem("a");
    EXPECT_EQ(listBox->naturalWidth(), last);
    EXPECT_EQ(listBox->width(), last);
    // Index 2 is the long Japanese text. The short "a" behind it was added last but must not
    // decide the width; the widest of the remaining items does.
    listBox->removeItem(2);
    EXPECT_EQ(listBox->naturalWidth(), listBox->getTextLineWidth("a much wider item") + barAndBorders);
    EXPECT_EQ(listBox->width(), listBox->naturalWidth());
    listBox->fontSize(scaled(30));
    EXPECT_EQ(listBox->naturalWidth(), listBox->getTextLineWidth("a much wider item") + barAndBorders);
    // last still holds the width from the Japanese item in the old font, so the larger font has to
    // push even the narrower text past it.
    EXPECT_GT(listBox->naturalWidth(), last);
}

// Five items and the sunken border, whatever the number of items, for the
// default font and a larger one.
TEST_F(ListBoxes, TheNaturalHeightShowsFiveItems) {
    addItems({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    int64_t last = 0;
    // 0 stands for leaving the default font alone; only the second round sets a size.
    for (double size : {0.0, 30.0}) {
        SCOPED_TRACE(size);
        if (size > 0) listBox->fontSize(scaled(static_cast<int64_t>(size)));
        int64_t itemHeight = SendMessageW(handle(), LB_GETITEMHEIGHT, 0, 0);
        EXPECT_GE(itemHeight, listBox->getTextLineHeight());
        // For example, items 16 pixels high and an edge of 2 give 5 * 16 + 2 * 2 = 84. The ten
        // items do not enter into it.
        EXPECT_EQ(listBox->naturalHeight(), 5 * itemHeight + 2 * GetSystemMetrics(SM_CYEDGE));
        EXPECT_GT(listBox->naturalHeight(), last);
        EXPECT_EQ(listBox->height(), listBox->naturalHeight());
        EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*listBox));
        RECT client{};
        GetClientRect(handle(), &client);
        // The client area leaves out the border, so exactly five whole rows remain.
        // LBS_NOINTEGRALHEIGHT keeps the system from rounding the height itself, so this has to
        // come from the toolkit.
        EXPECT_EQ(client.bottom, 5 * itemHeight);
        // The system list box draws, and shows its bar, at the loop's next turn.
        EXPECT_TRUE(pumpUntil([&] { return (style(handle()) & WS_VSCROLL) != 0; }));
        last = listBox->naturalHeight();
    }
}

TEST_F(ListBoxes, TheLayoutPlacesItBetweenItsSiblings) {
    addItems({"one", "two", "three"});
    EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*listBox));
    EXPECT_GT(listBox->y(), before->y());
    EXPECT_LT(listBox->y(), after->y());
    EXPECT_GE(after->y(), listBox->y() + listBox->height());
}

// Down selects the next item; each press raises one event, with the new
// selection already there.
TEST_F(ListBoxes, RealInputDownRaisesOneEventPerItem) {
    addItems({"a", "b", "c"});
    listBox->selectedIndex(0);
    focusForRealInput(handle());
    test::typeKeys({keyDown});
    // Each press is waited for before the next is sent, so the two changes are recorded one by
    // one. The exact comparison below then also catches an event raised twice.
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 1; }));
    test::typeKeys({keyDown});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }));
    EXPECT_EQ(changes, (std::vector<Indices>{{1}, {2}}));
    EXPECT_EQ(listState(handle()).selected, Indices{2});
    EXPECT_TRUE(activations.empty());
}

// Return activates the selected item instead of clicking the default
// button; with nothing selected it clicks the button as anywhere else.
TEST_F(ListBoxes, RealInputReturnActivatesTheSelectedItem) {
    int clicks = 0;
    after->onClick([&](ClickEvent&) { ++clicks; });
    window->defaultButton(after);
    addItems({"a", "b", "c"});
    listBox->selectedIndex(1);
    focusForRealInput(handle());
    test::typeKeys({test::keyReturn});
    ASSERT_TRUE(pumpUntil([&] { return !activations.empty(); }));
    EXPECT_EQ(activations, Indices{1});
    EXPECT_EQ(clicks, 0);

    // Clearing the selection raises no event, so the next Return has no item to activate and must
    // reach the default button instead.
    listBox->selectedIndex(-1);
    test::typeKeys({test::keyReturn});
    ASSERT_TRUE(pumpUntil([&] { return clicks == 1; }));
    EXPECT_EQ(activations, Indices{1});

    // With multiple selection, the item with the focus rectangle: the
    // setter puts it on the first item it selects.
    listBox->multipleSelection(true);
    // The change of kind replaced the window that had the focus. The new one must have taken it
    // over, or the next key would go elsewhere.
    ASSERT_EQ(GetFocus(), handle());
    // Item 0 gets the focus rectangle although 2 is named first: the lowest index counts, not the
    // order of the argument.
    listBox->selectedIndices({2, 0});
    test::typeKeys({test::keyReturn});
    ASSERT_TRUE(pumpUntil([&] { return activations.size() == 2; }));
    EXPECT_EQ(activations, (Indices{1, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(changes.empty());
}

// A double-click on an item selects it (one change, though the system
// reports each click) and activates it.
TEST_F(ListBoxes, RealInputDoubleClickActivatesTheItem) {
    addItems({"a", "b", "c", "d"});
    focusForRealInput(handle());
    RECT item{};
    ASSERT_NE(SendMessageW(handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_ERR);
    POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(handle(), &middle);
    ASSERT_EQ(WindowFromPoint(middle), handle()) << "another window is in the way";
    // Absolute mouse input counts the primary screen from 0 to 65535, whatever its resolution. On
    // a screen 1920 wide, x = 500 becomes 500 * 65535 / 1919 = 17075.
    LONG x = middle.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    LONG y = middle.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    // Down, up, down, up, all at the same point. They go out in a single SendInput call, so no
    // other input comes between them and the two clicks are close enough in time to make a
    // double-click.
    std::vector<INPUT> inputs(4);
    for (size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = x;
        inputs[i].mi.dy = y;
        inputs[i].mi.dwFlags =
            MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | (i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    ASSERT_TRUE(pumpUntil([&] { return !activations.empty(); }));
    EXPECT_EQ(activations, Indices{2});
    EXPECT_EQ(changes, std::vector<Indices>{{2}});
    EXPECT_EQ(listBox->selectedIndex(), 2);
}

TEST_F(ListBoxes, RealInputTabReachesItInChildOrder) {
    addItems({"a", "b"});
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "multiple" : "single");
        listBox->multipleSelection(multiple);
        focusForRealInput(handleOf(before));
        test::typeKeys({test::keyTab});
        // Waits for the focus to leave rather than to arrive at the expected window, so a wrong
        // tab order fails at the next check, which names the window reached, and not by running
        // out of time.
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handleOf(before); }));
        EXPECT_EQ(GetFocus(), handle());
        test::typeKeys({test::keyTab});
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handle(); }));
        EXPECT_EQ(GetFocus(), handleOf(after));
    }
}

// The system list box is made again with the other selection kind; items,
// what of the selection fits, the first item shown, place and its place
// among its siblings carry over.
TEST_F(ListBoxes, MultipleSelectionKeepsItemsSelectionPlaceAndTabOrder) {
    std::vector<std::string> items;
    for (int i = 0; i < 30; ++i) items.push_back("item " + std::to_string(i));
    listBox->addItems(items);
    listBox->selectedIndex(12);
    SendMessageW(handle(), LB_SETTOPINDEX, 10, 0);
    struct Step {
        bool multiple;
        Indices select;
        Indices kept;
    };
    // The steps build on each other. The first selects nothing new, so item 12 must survive the
    // change to multiple; the second starts from that multiple list with 11 and 13 selected, of
    // which a single selection can keep only the first.
    for (const Step& step : {Step{true, {}, {12}}, Step{false, {11, 13}, {11}}}) {
        SCOPED_TRACE(step.multiple ? "to multiple" : "to single");
        if (!step.select.empty()) listBox->selectedIndices(step.select);
        // Kept to prove that the window was really replaced: the old handle must be dead after the
        // change.
        HWND old = handle();
        listBox->multipleSelection(step.multiple);
        EXPECT_FALSE(IsWindow(old));
        EXPECT_EQ(listBox->multipleSelection(), step.multiple);
        EXPECT_EQ(style(handle()) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL), step.multiple ? LBS_EXTENDEDSEL : 0);
        EXPECT_EQ(listState(handle()), (ListState{items, step.kept}));
        EXPECT_EQ(listBox->selectedIndices(), step.kept);
        EXPECT_EQ(SendMessageW(handle(), LB_GETTOPINDEX, 0, 0), 10);
        EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*listBox));
        // The dialog manager walks sibling windows in their stacking order, so a window made anew
        // has to be put back behind the first button or Tab would reach it out of turn.
        EXPECT_EQ(GetNextDlgTabItem(test::handleOf(window), handleOf(before), FALSE), handle());
        EXPECT_TRUE(changes.empty());
    }
}

// The system asks the parent for the list box's colours; a combo box's
// open list is no toolkit control and keeps the system's.
TEST_F(ListBoxes, TheParentAnswersWithTheControlsColours) {
    listBox->textColor(rgb(200, 10, 20));
    listBox->backgroundColor(rgb(240, 250, 100));
    // A memory context is enough here: the parent sets the text and background colours on whatever
    // context comes with the message, and they can be read back from it.
    HDC context = CreateCompatibleDC(nullptr);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(handle()), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(context),
                     reinterpret_cast<LPARAM>(handle())));
    EXPECT_EQ(GetTextColor(context), RGB(200, 10, 20));
    EXPECT_EQ(GetBkColor(context), RGB(240, 250, 100));
    LOGBRUSH fill{};
    ASSERT_EQ(GetObjectW(brush, sizeof fill, &fill), static_cast<int>(sizeof fill));
    EXPECT_EQ(fill.lbColor, RGB(240, 250, 100));
    // Only the context belongs to the test. The brush stays with the side that answered the
    // message, so it is not deleted here.
    DeleteDC(context);
}

TEST_F(ListBoxes, DisposeDestroysTheSystemListBox) {
    // Taken out of the column first, so that it is the list's own dispose that destroys the window
    // and not the end of its container.
    column->remove(listBox);
    HWND old = handle();
    listBox->dispose();
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(test::handleOf(listBox), nullptr);
    EXPECT_EQ(errorOf([&] { listBox->addItem("x"); }),
              "The control has no native window: it was disposed, or went with the container it was in.");
    // Disposing a second time is allowed and does nothing, unlike other calls on a disposed list,
    // such as addItem above, which raise.
    EXPECT_EQ(errorOf([&] { listBox->dispose(); }), "no error");
}

}  // namespace
}  // namespace orvo
