/*
 * Runs a combo box between two buttons in a shown window and compares what the toolkit's object
 * reports with what the system's control holds. Changes made by the program go through the
 * ComboBox methods and must raise no event; changes made by the user come in as mouse clicks or
 * key strokes and must raise one per new selection. The fixture records the selected index at each
 * event, and comboState reads items and selection straight from the native window by messages.
 * Input is handled by the message loop, so tests with real input wait for its effect before the
 * next step.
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
#include "combo_box.h"
#include "key_input.h"
#include "layout_container.h"
#include "native_combo_box.h"
#include "native_window_test.h"
#include "widget_between_buttons.h"
#include "outside_driver.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

constexpr test::KeyStroke keyDown{VK_DOWN, 0x50, true};
const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本

// Converts a length at 96 DPI to the DPI of the tests, dropping any fraction: 8 stays 8 at 96 DPI
// and becomes 8 * 144 / 96 = 12 at 144.
int64_t scaled(int64_t value) { return value * test::prefixDpi() / 96; }

LONG style(HWND handle) { return GetWindowLongW(handle, GWL_STYLE); }

// What the system combo box holds: its items and the selected index.
struct ComboState {
    std::vector<std::string> items;
    // -1 when nothing is selected, which is both the system's CB_ERR and the toolkit's own value
    // for no selection.
    int64_t selected;

    friend bool operator==(const ComboState&, const ComboState&) = default;
};

// GoogleTest finds this by its name and argument type and uses it to show both states when a
// comparison fails.
void PrintTo(const ComboState& state, std::ostream* out) {
    *out << "[";
    for (const auto& item : state.items) *out << "\"" << item << "\" ";
    *out << "] selected " << state.selected;
}

// Asks the native window alone and never the ComboBox object, so a test can tell when the two
// disagree.
ComboState comboState(HWND handle) {
    ComboState state{{}, SendMessageW(handle, CB_GETCURSEL, 0, 0)};
    auto count = SendMessageW(handle, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the one
        // extra character. The resize to the returned length drops it again: "ab" needs a buffer
        // of 3 and ends as 2.
        std::wstring text(size_t(SendMessageW(handle, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        text.resize(size_t(SendMessageW(handle, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
        state.items.push_back(pUtf16ToUtf8(text, false));
    }
    return state;
}

// A shown window with a column holding a button, the combo box and another
// button, every selection change recorded.
class ComboBoxes : public test::WidgetBetweenButtons<ComboBox> {
protected:
    ComboBoxes() : WidgetBetweenButtons(newComboBox()) {}

    void SetUp() override {
        WidgetBetweenButtons::SetUp();
        // Reads the index inside the handler, so a recorded value also proves that the new
        // selection was in place when the event was raised.
        comboBox->onSelectionChange([this](SelectionChangeEvent& event) {
            EXPECT_EQ(event.control, comboBox);
            changes.push_back(comboBox->selectedIndex());
        });
    }

    HWND handleOf(const std::shared_ptr<Control>& control) { return test::handleOf(control); }
    void addItems(const std::vector<std::string>& items) {
        for (const auto& item : items) comboBox->addItem(item);
    }

    std::vector<int64_t> changes;
    // Another name for the base class's widget, not a second owner. The base is constructed first,
    // so the reference has something to bind to.
    std::shared_ptr<ComboBox>& comboBox = widget;
};

TEST_F(ComboBoxes, AreShownDropDownListsWithTheDefaults) {
    EXPECT_EQ(test::className(handle()), L"ComboBox");
    // CBS_DROPDOWNLIST (3) includes the bit of CBS_DROPDOWN (2), so testing for that bit alone
    // would accept both kinds. Masking with both and comparing the whole value tells a plain list
    // from an editable one.
    EXPECT_EQ(style(handle()) & (WS_TABSTOP | WS_VISIBLE | CBS_DROPDOWN | CBS_DROPDOWNLIST),
              WS_TABSTOP | WS_VISIBLE | CBS_DROPDOWNLIST);
    EXPECT_EQ(&test::attachedPeerOf(handle())->control(), comboBox.get());
    COLORREF field = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(comboBox->backgroundColor(), rgb(GetRValue(field), GetGValue(field), GetBValue(field)));
    EXPECT_EQ(comboState(handle()), (ComboState{{}, -1}));
    EXPECT_EQ(comboBox->itemCount(), 0);
    EXPECT_EQ(comboBox->selectedIndex(), -1);
    EXPECT_EQ(comboBox->selectedText(), "");
    EXPECT_FALSE(comboBox->editable());
    EXPECT_EQ(comboBox->widthMode(), WidthMode_Auto);
    EXPECT_EQ(comboBox->heightMode(), HeightMode_Auto);
    // Stops the test here when there is no font; otherwise a null handle on both sides of the next
    // comparison would pass as equal.
    ASSERT_NE(test::peerOf(comboBox).fFont, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)), test::peerOf(comboBox).fFont.get());
    EXPECT_EQ(errorOf([&] { comboBox->onDraw([](DrawEvent&) {}); }), "ComboBox does not allow onDraw.");
}

// Item and selection operations from a list of three, "b" selected; each
// result read back from the system. None raises an event.
struct ItemCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters and digits.
    const char* name;
    std::function<void(ComboBox&)> change;
    ComboState expected;
};

void PrintTo(const ItemCase& itemCase, std::ostream* out) { *out << itemCase.name; }

class ComboItems : public ComboBoxes, public ::testing::WithParamInterface<ItemCase> {};

// Checks each result twice, in the native window and through the ComboBox getters, so a change
// that reached only one of them fails.
TEST_P(ComboItems, ReachTheSystemAndRaiseNoEvent) {
    addItems({"a", "b", "c"});
    comboBox->selectedIndex(1);
    GetParam().change(*comboBox);
    const ComboState& expected = GetParam().expected;
    EXPECT_EQ(comboState(handle()), expected);
    EXPECT_EQ(comboBox->itemCount(), static_cast<int64_t>(expected.items.size()));
    for (size_t index = 0; index < expected.items.size(); ++index)
        EXPECT_EQ(comboBox->item(static_cast<int64_t>(index)), expected.items[index]);
    EXPECT_EQ(comboBox->selectedIndex(), expected.selected);
    // A selection of -1 reads as empty text; the test also keeps it from being used as an index.
    EXPECT_EQ(comboBox->selectedText(), expected.selected < 0 ? "" : expected.items[size_t(expected.selected)]);
    EXPECT_TRUE(changes.empty());
}

// The selection belongs to the item, not to the index: with "b" at 1, inserting at 0 moves it to 2
// and removing item 0 moves it to 0. Removing "b" itself leaves -1 rather than a neighbour, while
// replacing its text keeps it selected. The UTF-8 literal is split before "e" because e is a
// hexadecimal digit and would otherwise be read as part of the escape \x9F.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboItems,
    ::testing::Values(
        ItemCase{"Nothing", [](ComboBox&) {}, {{"a", "b", "c"}, 1}},
        ItemCase{"AddUtf8", [](ComboBox& c) { c.addItem("Gr\xC3\xBC\xC3\x9F" "e " + japanese); },
                 {{"a", "b", "c", "Gr\xC3\xBC\xC3\x9F" "e " + japanese}, 1}},
        ItemCase{"InsertFirstMovesTheSelection", [](ComboBox& c) { c.insertItem(0, "z"); }, {{"z", "a", "b", "c"}, 2}},
        ItemCase{"InsertAtTheEnd", [](ComboBox& c) { c.insertItem(3, "z"); }, {{"a", "b", "c", "z"}, 1}},
        ItemCase{"RemoveBefore", [](ComboBox& c) { c.removeItem(0); }, {{"b", "c"}, 0}},
        ItemCase{"RemoveTheSelected", [](ComboBox& c) { c.removeItem(1); }, {{"a", "c"}, -1}},
        ItemCase{"Clear", [](ComboBox& c) { c.clearItems(); }, {{}, -1}},
        ItemCase{"Select", [](ComboBox& c) { c.selectedIndex(2); }, {{"a", "b", "c"}, 2}},
        ItemCase{"SelectNothing", [](ComboBox& c) { c.selectedIndex(-1); }, {{"a", "b", "c"}, -1}},
        ItemCase{"ReplaceTheSelectedInPlace", [](ComboBox& c) { c.item(1, japanese); }, {{"a", japanese, "c"}, 1}},
        ItemCase{"ReplaceAnother", [](ComboBox& c) { c.item(0, "z"); }, {{"z", "b", "c"}, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Indices out of range raise and leave items and selection as they were.
struct RefusalCase {
    const char* name;
    std::function<void(ComboBox&)> change;
    // Goes into the expected message, so it has to be the same index that the change passes.
    int64_t index;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class ComboRefusals : public ComboBoxes, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ComboRefusals, RaiseAndChangeNothing) {
    addItems({"a", "b", "c"});
    comboBox->selectedIndex(1);
    EXPECT_EQ(errorOf([&] { GetParam().change(*comboBox); }),
              "Item index " + std::to_string(GetParam().index) + " is out of range: the combo box has 3 items.");
    EXPECT_EQ(comboState(handle()), (ComboState{{"a", "b", "c"}, 1}));
    EXPECT_EQ(comboBox->itemCount(), 3);
}

// The limits differ by operation. With three items an insertion may use 3, the place after the
// last, and is refused from 4 on, while removing, reading and selecting stop at 2. Selecting also
// takes -1 for no selection, so its first refused value below is -2. The lower 32 bits of 1 << 40
// are all zero: cut to an int it would be the valid index 0, so that case passes only if the full
// 64-bit value is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboRefusals,
    ::testing::Values(RefusalCase{"InsertBeforeTheStart", [](ComboBox& c) { c.insertItem(-1, "x"); }, -1},
                      RefusalCase{"InsertAfterTheEnd", [](ComboBox& c) { c.insertItem(4, "x"); }, 4},
                      RefusalCase{"RemovePastTheEnd", [](ComboBox& c) { c.removeItem(3); }, 3},
                      RefusalCase{"RemoveNegative", [](ComboBox& c) { c.removeItem(-1); }, -1},
                      RefusalCase{"ItemPastTheEnd", [](ComboBox& c) { c.item(3); }, 3},
                      RefusalCase{"SelectPastTheEnd", [](ComboBox& c) { c.selectedIndex(3); }, 3},
                      RefusalCase{"SelectBelowNone", [](ComboBox& c) { c.selectedIndex(-2); }, -2},
                      RefusalCase{"SelectFar", [](ComboBox& c) { c.selectedIndex(int64_t{1} << 40); },
                                  int64_t{1} << 40}),
    [](const auto& info) { return std::string(info.param.name); });

// The natural width is the widest item measured in the control's font, the
// arrow and the borders; a wider item makes it wider.
TEST_F(ComboBoxes, TheNaturalWidthFollowsTheWidestItem) {
    // What is left of the natural width when there are no items to measure: the system's scroll
    // bar width for the arrow, plus 8 scaled pixels.
    int64_t arrowAndBorders = GetSystemMetrics(SM_CXVSCROLL) + scaled(8);
    EXPECT_EQ(comboBox->naturalWidth(), arrowAndBorders);
    int64_t last = comboBox->naturalWidth();
    const std::string longJapanese = japanese + japanese + japanese + japanese + japanese;
    // The order matters: each item has to be wider than the one before it, or the natural width
    // would not grow.
    for (const std::string& item : {std::string("ab"), std::string("a much wider item"), longJapanese}) {
        SCOPED_TRACE(item);
        comboBox->addItem(item);
        EXPECT_GT(comboBox->naturalWidth(), last);
        EXPECT_EQ(comboBox->naturalWidth(), comboBox->getTextLineWidth(item) + arrowAndBorders);
        last = comboBox->naturalWidth();
    }
    // A narrower item changes nothing, and in Auto mode the laid out width is the natural one.
    comboBox->addItem("a");
    EXPECT_EQ(comboBox->naturalWidth(), last);
    EXPECT_EQ(comboBox->width(), last);
}

// The closed combo box is one line high, as the system makes it, for the
// default font and a larger one.
TEST_F(ComboBoxes, TheNaturalHeightIsTheSystemsClosedHeight) {
    // 0 stands for leaving the default font alone, so the first round measures the combo box as it
    // was created.
    for (double size : {0.0, 30.0}) {
        SCOPED_TRACE(size);
        if (size > 0) comboBox->fontSize(scaled(static_cast<int64_t>(size)));
        int64_t line = comboBox->getTextLineHeight();
        EXPECT_GT(comboBox->naturalHeight(), line);
        // More than the text line, for the borders, yet less than two lines: the height of the
        // opened list must not be counted in.
        EXPECT_LT(comboBox->naturalHeight(), 2 * line);
        EXPECT_EQ(comboBox->height(), comboBox->naturalHeight());
        EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*comboBox));
    }
}

TEST_F(ComboBoxes, TheLayoutPlacesItAndTheListShowsSeveralItems) {
    addItems({"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"});
    EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*comboBox));
    EXPECT_GT(comboBox->y(), before->y());
    EXPECT_LT(comboBox->y(), after->y());
    RECT dropped{};
    // This rectangle covers the opened control, so taking off the closed height leaves the list,
    // which must have room for at least five items.
    SendMessageW(handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    int64_t itemHeight = SendMessageW(handle(), CB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(dropped.bottom - dropped.top - comboBox->height(), 5 * itemHeight);
}

// Down on a closed drop-down list selects the next item; each press raises
// one event, with the new selection already there.
// The real pointer opens the list with the arrow and picks an item in it.
// Picking the item already chosen is no change: it raises nothing, and the
// next pick of another item raises one event.
TEST_F(ComboBoxes, RealInputClicksOpenTheListAndPickAnItem) {
    addItems({"Austria", "Belgium", "Denmark", "France"});
    // Opens the list, clicks the item at the index and returns once the list has closed again. The
    // ASSERT macros return without a value, so the lambda must return void; a failed one ends the
    // lambda and not the test around it.
    auto pick = [&](int index) {
        RECT box{};
        GetWindowRect(handle(), &box);
        LONG closedHeight = static_cast<LONG>(comboBox->height());
        // Aims at the arrow, 5 pixels in from the right edge and halfway down the closed control.
        test::xdotool({"mousemove", std::to_string(box.right - 5), std::to_string(box.top + closedHeight / 2), "click",
                       "1"});
        ASSERT_TRUE(pumpUntil([&] { return SendMessageW(handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }));
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // The opened list is a window of its own, and its handle is needed to ask where an item
        // lies.
        ASSERT_TRUE(GetComboBoxInfo(handle(), &info));
        RECT item{};
        ASSERT_NE(SendMessageW(info.hwndList, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)), LB_ERR);
        POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        // The item's rectangle is in the list's client coordinates, but the pointer is moved in
        // screen coordinates.
        ClientToScreen(info.hwndList, &middle);
        test::xdotool({"mousemove", std::to_string(middle.x), std::to_string(middle.y), "click", "1"});
        // Waits for the list to close, so that the next pick's click on the arrow opens it instead
        // of closing it.
        ASSERT_TRUE(pumpUntil([&] { return SendMessageW(handle(), CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    };
    pick(2);
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes, std::vector<int64_t>{2});
    EXPECT_EQ(comboState(handle()).selected, 2);
    EXPECT_EQ(comboBox->selectedText(), "Denmark");
    // An event that must not come cannot be waited for, so the pick of item 3 after this one marks
    // the end. Had picking 2 again raised an event, the record would begin 2, 2 instead of being
    // exactly 2, 3.
    pick(2);
    pick(3);
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }));
    EXPECT_EQ(changes, (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(comboBox->selectedText(), "France");
}

TEST_F(ComboBoxes, RealInputDownRaisesOneEventPerItem) {
    addItems({"a", "b", "c"});
    // Selecting from the program raises no event, so the record below starts with the first key
    // press.
    comboBox->selectedIndex(0);
    focusForRealInput(handle());
    test::typeKeys({keyDown});
    // Lets the first press take effect before the second is typed, so each press is seen to raise
    // an event of its own.
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 1; }));
    test::typeKeys({keyDown});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }));
    EXPECT_EQ(changes, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(comboState(handle()).selected, 2);
    EXPECT_EQ(comboBox->selectedText(), "c");
}

TEST_F(ComboBoxes, RealInputTabReachesItInChildOrder) {
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "list");
        comboBox->editable(editable);
        focusForRealInput(handleOf(before));
        test::typeKeys({test::keyTab});
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handleOf(before); }));
        HWND reached = GetFocus();
        // A plain list takes the focus itself, while an editable combo box passes it to its edit
        // field, a child window of the combo box.
        EXPECT_TRUE(reached == handle() || GetParent(reached) == handle());
        test::typeKeys({test::keyTab});
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() != reached; }));
        // A single Tab moves on to the second button in both forms, so the edit field and its
        // combo box count as one stop.
        EXPECT_EQ(GetFocus(), handleOf(after));
    }
}

// The system combo box is made again with or without its edit field; items,
// selection, place and its place among its siblings carry over.
TEST_F(ComboBoxes, EditableKeepsItemsSelectionPlaceAndTabOrder) {
    addItems({"a", "b", "c"});
    comboBox->selectedIndex(2);
    // The combo box starts as a plain list, so going to editable first makes both rounds a real
    // change with a new native window.
    for (bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "editable" : "list");
        // Taken before the switch, because handle() gives the new window afterwards.
        HWND old = handle();
        comboBox->editable(editable);
        EXPECT_FALSE(IsWindow(old));
        EXPECT_EQ(comboBox->editable(), editable);
        EXPECT_EQ(style(handle()) & (CBS_DROPDOWN | CBS_DROPDOWNLIST),
                  editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
        EXPECT_EQ(comboState(handle()), (ComboState{{"a", "b", "c"}, 2}));
        EXPECT_EQ(comboBox->selectedText(), "c");
        EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*comboBox));
        // The system finds the next tab stop by the order of the sibling windows, so this fails if
        // the new window does not take the old one's place after the first button.
        EXPECT_EQ(GetNextDlgTabItem(test::handleOf(window), handleOf(before), FALSE), handle());
        // Filling the new window and selecting its item again is not a change by the user, so no
        // event may come of it.
        EXPECT_TRUE(changes.empty());
    }
}

// An editable combo box's keys arrive in its edit field, and reach the
// combo box's onKeyDown before they are typed.
TEST_F(ComboBoxes, KeysTypedIntoTheEditFieldReachOnKeyDown) {
    comboBox->editable(true);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    SendMessageW(handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.hwndItem, nullptr);
    std::vector<Key> keys;
    comboBox->onKeyDown([&](KeyboardEvent& event) {
        EXPECT_EQ(event.control, comboBox);
        keys.push_back(event.key);
    });
    // Goes to the edit field's window, yet the event must name the combo box as its control.
    test::press(info.hwndItem, test::keyA);
    EXPECT_EQ(keys, (std::vector<Key>{Key_A}));
    // Here selectedText gives the typed text although the list has no items; typing selects
    // nothing, so no change is recorded either.
    EXPECT_EQ(comboBox->selectedText(), "a");
    EXPECT_TRUE(changes.empty());
}

// Typing past the width of a narrow editable field keeps every character:
// the field scrolls its text instead of refusing what does not fit.
TEST_F(ComboBoxes, AnEditableFieldKeepsTextTypedPastItsWidth) {
    comboBox->editable(true);
    comboBox->width(scaled(40));
    // Lets the layout give the field its narrow width before typing starts; otherwise the text
    // might be typed into a wider field.
    app.processEvents();
    EXPECT_TRUE(style(handle()) & CBS_AUTOHSCROLL);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    SendMessageW(handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.hwndItem, nullptr);
    const std::string typed = "ABCABCABCABCABCABCABC";
    // Each letter is one key press without Shift, so the 21 capitals arrive as the lower case text
    // expected below.
    for (char letter : typed)
        test::press(info.hwndItem, letter == 'A' ? test::keyA : letter == 'B' ? test::keyB : test::keyC);
    EXPECT_EQ(comboBox->selectedText(), "abcabcabcabcabcabcabc");
}

// Uses an editable combo box so that there is a child window to lose as well. Both native handles
// are saved before the disposal, since the control reports a null handle afterwards. From then on
// adding an item raises an error, but disposing again is allowed and does nothing.
TEST_F(ComboBoxes, DisposeDestroysTheSystemComboBoxAndItsEditField) {
    comboBox->editable(true);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    SendMessageW(handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(IsWindow(info.hwndItem));
    column->remove(comboBox);
    HWND old = handle();
    comboBox->dispose();
    EXPECT_FALSE(IsWindow(old));
    EXPECT_FALSE(IsWindow(info.hwndItem));
    EXPECT_EQ(test::handleOf(comboBox), nullptr);
    EXPECT_EQ(errorOf([&] { comboBox->addItem("x"); }),
              "The control has no native window: it was disposed, or went with the container it was in.");
    EXPECT_EQ(errorOf([&] { comboBox->dispose(); }), "no error");
}

}  // namespace
}  // namespace orvo
