#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combo_box.h"
#include "app.h"
#include "button.h"
#include "checkbox.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "system_functions.h"
#include "table_view.h"
#include "text_area.h"
#include "text_box.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "tooltips.h"
#include "top_level_window_peer.h"
#include "tree_view.h"

namespace orvo {
namespace {

using test::errorOf;
using test::hintOf;
using test::pumpUntil;

const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本

HWND handleOf(const std::shared_ptr<Control>& control) {
    return test::handleOf(control);
}

// The system's tooltip windows of this thread.
std::vector<HWND> tooltipWindows() {
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) {
            if (test::className(window) == L"tooltips_class32")
                reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int toolCount() {
    HWND tooltip = pTooltipWindow();
    return tooltip ? static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

// The control and hint the shown tooltip is for; null and "" while none is
// shown.
struct ShownHint {
    HWND control = nullptr;
    std::string text;
};

ShownHint shownHint() {
    for (HWND tooltip : tooltipWindows()) {
        if (!IsWindowVisible(tooltip)) continue;
        wchar_t text[256] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        if (SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
            return {reinterpret_cast<HWND>(tool.uId), pUtf16ToUtf8(text, false)};
    }
    return {};
}

// A shown window with a column of widgets.
class Tooltips : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        window->add(column);
        for (const auto& control : widgets) column->add(control);
        window->show();
    }

    // The real pointer to the middle of the native window; first somewhere
    // else, so that it moves onto the control.
    void hover(HWND target) {
        RECT rect{};
        GetWindowRect(test::handleOf(window), &rect);
        test::xdotool({"mousemove", std::to_string(rect.right + 40), std::to_string(rect.bottom + 40)});
        GetWindowRect(target, &rect);
        test::xdotool({"mousemove", std::to_string((rect.left + rect.right) / 2),
                       std::to_string((rect.top + rect.bottom) / 2)});
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<Button> button = newButton("Save");
    std::shared_ptr<Label> label = newLabel("Name");
    std::shared_ptr<Checkbox> checkbox = newCheckbox("Remember me");
    std::shared_ptr<TextBox> textBox = newTextBox("text");
    std::vector<std::shared_ptr<Control>> widgets{button, label, checkbox, textBox};
};

TEST_F(Tooltips, AreToolsOfTheSystemTooltipThatFollowTheText) {
    for (const auto& control : widgets) {
        HWND handle = handleOf(control);
        EXPECT_EQ(control->tooltip(), "");
        control->tooltip("Hint " + japanese);
        EXPECT_EQ(hintOf(handle), "Hint " + japanese);
        EXPECT_EQ(control->tooltip(), "Hint " + japanese);
        control->tooltip("Another hint");
        EXPECT_EQ(hintOf(handle), "Another hint");
    }
    EXPECT_EQ(toolCount(), 4);
    // One tooltip window serves them all, kept on top.
    ASSERT_EQ(tooltipWindows().size(), 1u);
    EXPECT_TRUE(GetWindowLongW(tooltipWindows()[0], GWL_EXSTYLE) & WS_EX_TOPMOST);
    label->tooltip("");
    EXPECT_EQ(hintOf(handleOf(label)), "(none)");
    EXPECT_EQ(label->tooltip(), "");
    EXPECT_EQ(toolCount(), 3);
}

TEST_F(Tooltips, GoWithTheirControl) {
    button->tooltip("Saves");
    textBox->tooltip("Type here");
    auto nested = newLayoutContainer(Layout_Horizontal);
    auto inner = newLabel("Inner");
    nested->add(inner);
    column->add(nested);
    inner->tooltip("Inside");
    EXPECT_EQ(toolCount(), 3);
    button->dispose();
    EXPECT_EQ(toolCount(), 2);
    nested->dispose();
    EXPECT_EQ(toolCount(), 1);
    window->dispose();
    EXPECT_EQ(toolCount(), 0);
    EXPECT_EQ(errorOf([&] { button->tooltip("Again"); }),
              "The control has no native window: it was disposed, or went with the container it was in.");
}

// A control the program lets go of without disposing it takes its hint
// along: the tooltip kept every tool, and a copy of every text.
// Windows's common controls 5 refuse a tool structure of version 6's size
// (Wine's take it): a program whose own manifest leaves it version 5 still
// gets its hints.
UINT largestRefusedToolSize = 0;
LRESULT WINAPI commonControls5SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool takesATool = message == TTM_ADDTOOLW || message == TTM_GETTOOLINFOW || message == TTM_DELTOOLW ||
                      message == TTM_UPDATETIPTEXTW;
    if (takesATool && reinterpret_cast<TOOLINFOW*>(lParam)->cbSize > TTTOOLINFOW_V2_SIZE) {
        largestRefusedToolSize = std::max(largestRefusedToolSize, reinterpret_cast<TOOLINFOW*>(lParam)->cbSize);
        return FALSE;
    }
    return SendMessageW(window, message, wParam, lParam);
}

TEST_F(Tooltips, TakeTheToolSizeOfTheCommonControls5) {
    auto real = sys::SendMessageW;
    sys::SendMessageW = commonControls5SendMessageW;
    std::string error = errorOf([&] {
        button->tooltip("Saves the file");
        label->tooltip("Your name");
        label->tooltip("Your full name");
    });
    std::string hints = hintOf(handleOf(button)) + ", " + hintOf(handleOf(label));
    std::string cleared = errorOf([&] { button->tooltip(""); });
    sys::SendMessageW = real;
    EXPECT_EQ(largestRefusedToolSize, sizeof(TOOLINFOW)) << "offered in version 6's size first";
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(hints, "Saves the file, Your full name");
    EXPECT_EQ(cleared, "no error");
    EXPECT_EQ(hintOf(handleOf(button)), "(none)");
}

TEST_F(Tooltips, GoWithAControlDroppedWithoutDispose) {
    int before = toolCount();
    std::string hint(10000, 'h');
    for (int i = 0; i < 30; ++i) {
        auto dropped = newButton("Dropped");
        column->add(dropped);
        dropped->tooltip(hint);
        EXPECT_EQ(toolCount(), before + 1);
        column->remove(dropped);
    }
    EXPECT_EQ(toolCount(), before);
}

TEST_F(Tooltips, MoveToAControlsNewNativeWindow) {
    auto area = newTextArea("area");
    column->add(area);
    area->tooltip("Notes");
    HWND old = handleOf(area);
    area->wrap(!area->wrap());
    ASSERT_NE(handleOf(area), old);
    EXPECT_EQ(hintOf(handleOf(area)), "Notes");
    EXPECT_EQ(hintOf(old), "(none)");
    EXPECT_EQ(toolCount(), 1);
}

TEST_F(Tooltips, RealInputHoverShowsTheHintAndAClearedOneIsGone) {
    for (const auto& control : widgets) {
        SCOPED_TRACE(handleOf(control) == handleOf(label) ? "label" : "widget");
        control->tooltip("Hint for this one");
        HWND handle = handleOf(control);
        hover(handle);
        ASSERT_TRUE(pumpUntil([&] { return shownHint().control == handle; }, std::chrono::seconds(5)));
        EXPECT_EQ(shownHint().text, "Hint for this one");
        control->tooltip("");
        EXPECT_TRUE(pumpUntil([&] { return shownHint().control == nullptr; }));
    }
    // Hovering a control whose hint was cleared shows nothing, while one
    // with a hint still shows it.
    textBox->tooltip("Still here");
    hover(handleOf(button));
    hover(handleOf(textBox));
    ASSERT_TRUE(pumpUntil([&] { return shownHint().control == handleOf(textBox); }, std::chrono::seconds(5)));
    hover(handleOf(button));
    EXPECT_FALSE(pumpUntil([&] { return shownHint().control == handleOf(button); }, std::chrono::seconds(2)));
}

// Over a container's inside the pointer is over its inner windows, and over
// an editable combo box's field over the field's own window: the hint shows
// there too, and goes with the control.
TEST_F(Tooltips, RealInputHoverOverAContainerOrAnEditableComboBoxShowsItsHint) {
    auto box = newLayoutContainer(Layout_Vertical);
    box->width(scaleToDpi(int64_t{200}));
    box->height(scaleToDpi(int64_t{80}));
    auto combo = newComboBox();
    combo->editable(true);
    combo->addItem("First");
    combo->width(scaleToDpi(int64_t{200}));
    column->add(box);
    column->add(combo);
    int before = toolCount();
    box->tooltip("The box");
    combo->tooltip("Pick or type");
    for (const auto& [control, hint] : {std::pair<std::shared_ptr<Control>, std::string>{box, "The box"},
                                        {combo, "Pick or type"}}) {
        SCOPED_TRACE(hint);
        hover(handleOf(control));
        EXPECT_TRUE(pumpUntil([&] { return shownHint().text == hint; }, std::chrono::seconds(5)))
            << shownHint().text;
    }
    // Made again with the field, while the pointer is over another control
    // (under Wine, a box made again under a shown hint shows none until the
    // pointer has been over another tool).
    hover(handleOf(box));
    ASSERT_TRUE(pumpUntil([&] { return shownHint().text == "The box"; }, std::chrono::seconds(5)));
    combo->editable(false);
    combo->editable(true);
    hover(handleOf(combo));
    EXPECT_TRUE(pumpUntil([&] { return shownHint().text == "Pick or type"; }, std::chrono::seconds(5)))
        << "the combo box's new field: " << shownHint().text;
    column->remove(box);
    column->remove(combo);
    box.reset();
    combo.reset();
    EXPECT_EQ(toolCount(), before) << "the tools went with the controls";
}

// The system's list and tree views keep tooltips of their own (for texts
// cut short); the control's hint shows over them all the same.
TEST_F(Tooltips, RealInputHoverOverATableOrATreeShowsItsHint) {
    auto table = newTableView();
    table->addColumn("Name", scaleToDpi(int64_t{120}));
    table->rowCount(3);
    auto tree = newTreeView();
    tree->addNode("top")->addChild("under");
    column->add(table);
    column->add(tree);
    table->tooltip("The table");
    tree->tooltip("The tree");
    for (const auto& [control, hint] : {std::pair<std::shared_ptr<Control>, std::string>{table, "The table"},
                                        {tree, "The tree"}}) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(hintOf(handleOf(control)), hint);
        hover(handleOf(control));
        EXPECT_TRUE(pumpUntil([&] { return shownHint().text == hint; }, std::chrono::seconds(5)))
            << shownHint().text;
    }
}

}  // namespace
}  // namespace orvo
