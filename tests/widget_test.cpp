#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "button.h"
#include "checkbox.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "native_button.h"
#include "native_checkbox.h"
#include "native_frame.h"
#include "native_window.h"
#include "progress_bar.h"
#include "radio_button.h"
#include "text_area.h"
#include "text_box.h"
#include "text_controls.h"
#include "native_subclass.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::Intercept;
using test::prefixDpi;
using test::pumpUntil;
using test::ScreenPixels;
using test::windowRect;
using test::windowText;

using Widgets = test::NativeWindowTest;

std::shared_ptr<Button> makeButton(const std::string& text) {
    return newButton(text);
}

std::shared_ptr<Control> makeLabel(const std::string& text) {
    return std::dynamic_pointer_cast<Control>(newLabel(text));
}

// A margin given for 96 DPI, at the DPI of the prefix the test runs in.
int64_t scaled(int64_t value) { return value * prefixDpi() / 96; }

LONG style(HWND handle) { return GetWindowLongW(handle, GWL_STYLE); }

// The two widgets side by side, for the cases where they behave alike.
struct WidgetKind {
    const char* name;
    std::function<std::shared_ptr<Control>(const std::string&)> make;
    std::function<std::string(Control&)> getText;
    std::function<void(Control&, const std::string&)> setText;
    const wchar_t* className;
    LONG style;
    int64_t minimumAt96;
    int64_t widthMarginAt96;
    int64_t heightMarginAt96;
    const char* onDrawRefusal;
};

void PrintTo(const WidgetKind& kind, std::ostream* out) { *out << kind.name; }

const WidgetKind buttonKind{
    "Button",
    [](const std::string& text) -> std::shared_ptr<Control> { return newButton(text); },
    [](Control& control) { return dynamic_cast<Button&>(control).text(); },
    [](Control& control, const std::string& text) { dynamic_cast<Button&>(control).text(text); },
    L"Button",
    WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
    15,
    20,
    12,
    "Button does not allow onDraw.",
};

const WidgetKind labelKind{
    "Label",
    [](const std::string& text) -> std::shared_ptr<Control> { return newLabel(text); },
    [](Control& control) { return dynamic_cast<Label&>(control).text(); },
    [](Control& control, const std::string& text) { dynamic_cast<Label&>(control).text(text); },
    L"Static",
    WS_CHILD | SS_LEFT | SS_NOPREFIX,
    10,
    0,
    0,
    "Label does not allow onDraw.",
};

const WidgetKind checkboxKind{
    "Checkbox",
    [](const std::string& text) -> std::shared_ptr<Control> { return newCheckbox(text); },
    [](Control& control) { return dynamic_cast<Checkbox&>(control).text(); },
    [](Control& control, const std::string& text) { dynamic_cast<Checkbox&>(control).text(text); },
    L"Button",
    WS_CHILD | WS_TABSTOP | BS_CHECKBOX | BS_MULTILINE,
    15,
    20,
    12,
    "Checkbox does not allow onDraw.",
};

class EachWidget : public Widgets, public ::testing::WithParamInterface<WidgetKind> {};

TEST_P(EachWidget, IsASystemControlWithTheWidgetDefaults) {
    const WidgetKind& kind = GetParam();
    auto widget = kind.make("Caption");
    ASSERT_NE(test::handleOf(widget), nullptr);
    EXPECT_EQ(test::className(test::handleOf(widget)), kind.className);
    EXPECT_EQ(style(test::handleOf(widget)), kind.style) << "hidden until a layout places it";
    EXPECT_EQ(GetWindowLongW(test::handleOf(widget), GWL_EXSTYLE), 0);
    EXPECT_EQ(GetParent(test::handleOf(widget)), pDefaultParentWindow);
    EXPECT_EQ(&test::attachedPeerOf(test::handleOf(widget))->control(), widget.get());
    EXPECT_EQ(windowText(test::handleOf(widget)), L"Caption");
    EXPECT_EQ(kind.getText(*widget), "Caption");
    EXPECT_EQ(widget->tag, "Caption");
    EXPECT_EQ(widget->widthMode(), WidthMode_Auto);
    EXPECT_EQ(widget->heightMode(), HeightMode_Auto);
    EXPECT_EQ(widget->minWidth(), scaled(kind.minimumAt96));
    EXPECT_EQ(widget->minHeight(), scaled(kind.minimumAt96));
    // The control defaults underneath: 50 x 50 until the first layout.
    EXPECT_EQ(widget->width(), scaled(50));
    ASSERT_NE(test::peerOf(widget).fFont, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(test::handleOf(widget), WM_GETFONT, 0, 0)), test::peerOf(widget).fFont.get());
}

// A widget set up before it is placed has its window made once, in the
// container it joins, with everything it was given: no window is moved
// between parents.
TEST_P(EachWidget, SetUpBeforeItIsPlacedIsMadeInItsContainerWithAllItWasGiven) {
    const WidgetKind& kind = GetParam();
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    // The tooltip window is made with the first hint.
    column->tooltip("The column");
    window->add(column);
    window->show();
    auto widget = kind.make("Given & kept");
    widget->fontSize(scaled(22));
    widget->tooltip("A hint");
    auto button = std::dynamic_pointer_cast<ButtonBase>(widget);
    if (button) button->enabled(false);
    if (auto checkbox = std::dynamic_pointer_cast<Checkbox>(widget)) checkbox->checked(true);
    auto label = std::dynamic_pointer_cast<Label>(widget);
    if (label) label->textAlign(TextAlign_Right);

    Intercept<sys::CreateWindowExW> made;
    Intercept<sys::SetParent> reparented;
    column->add(widget);
    EXPECT_EQ(made.calls(), 1);
    EXPECT_EQ(reparented.calls(), 0);
    HWND handle = test::handleOf(widget);
    EXPECT_EQ(GetParent(handle), test::windowsOf(column).fInnerHandle);
    EXPECT_EQ(windowText(handle), label ? L"Given & kept" : L"Given && kept");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)), test::peerOf(widget).fFont.get());
    EXPECT_EQ(test::hintOf(handle), "A hint");
    if (button) {
        EXPECT_FALSE(IsWindowEnabled(handle));
    }
    if (std::dynamic_pointer_cast<Checkbox>(widget)) {
        EXPECT_EQ(SendMessageW(handle, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    if (label) {
        EXPECT_EQ(style(handle) & SS_TYPEMASK, SS_RIGHT);
    }
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    EXPECT_EQ(test::nativePlace(handle), test::modelPlace(*widget));
}

TEST_P(EachWidget, RefusesADrawHandler) {
    const WidgetKind& kind = GetParam();
    auto widget = kind.make("x");
    EXPECT_EQ(errorOf([&] { widget->onDraw([](DrawEvent&) {}); }), kind.onDrawRefusal);
    EXPECT_FALSE(widget->onDraw());
}

TEST_P(EachWidget, TheTextSetterWritesTheSystemControlsText) {
    const WidgetKind& kind = GetParam();
    auto widget = kind.make("");
    EXPECT_EQ(windowText(test::handleOf(widget)), L"");
    kind.setText(*widget, "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(windowText(test::handleOf(widget)), L"Gr\u00FC\u00DFe \u65E5\u672C");
    EXPECT_EQ(kind.getText(*widget), "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(widget->tag, kind.getText(*widget));
}

BOOL WINAPI failingSetWindowTextW(HWND, LPCWSTR) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

TEST_P(EachWidget, ATextTheSystemRefusesStaysInTheModel) {
    const WidgetKind& kind = GetParam();
    auto widget = kind.make("before");
    // Its window made, as it is once placed.
    ASSERT_NE(test::handleOf(widget), nullptr);
    auto original = sys::SetWindowTextW;
    sys::SetWindowTextW = failingSetWindowTextW;
    std::string error = errorOf([&] { kind.setText(*widget, "after"); });
    sys::SetWindowTextW = original;
    EXPECT_TRUE(error.ends_with("(OS Error Code: 5)")) << error;
    EXPECT_EQ(kind.getText(*widget), "after");
    EXPECT_EQ(widget->tag, "after");
    EXPECT_EQ(windowText(test::handleOf(widget)), L"before");
}

TEST_P(EachWidget, ALongerTextRelaysOutOnlyWhenSizedAutomatically) {
    const WidgetKind& kind = GetParam();
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "Auto" : "Static");
        auto window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        auto widget = kind.make("Short");
        window->add(column);
        column->add(widget);
        if (!automatic) {
            widget->widthMode(WidthMode_Static);
            widget->heightMode(HeightMode_Static);
        }
        SetWindowPos(test::handleOf(window), nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
        int64_t before = widget->width();
        ASSERT_EQ(windowRect(test::handleOf(widget)).right - windowRect(test::handleOf(widget)).left, before);

        Intercept<sys::SetWindowPos> moves;
        kind.setText(*widget, "A much longer text than before");
        EXPECT_EQ(windowText(test::handleOf(widget)), L"A much longer text than before");
        RECT native = windowRect(test::handleOf(widget));
        if (automatic) {
            EXPECT_GT(moves.calls(), 0);
            EXPECT_EQ(widget->width(), widget->naturalWidth());
            EXPECT_GT(widget->width(), before);
            EXPECT_EQ(native.right - native.left, widget->width());
        } else {
            EXPECT_EQ(moves.calls(), 0) << "nothing was laid out again";
            EXPECT_EQ(widget->width(), before);
            EXPECT_EQ(native.right - native.left, before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachWidget, ::testing::Values(buttonKind, labelKind, checkboxKind),
                         [](const auto& info) { return std::string(info.param.name); });

// Natural sizes, measured against the widget's own font.
struct NaturalSizeCase {
    const char* name;
    std::string text;
    std::vector<std::wstring> lines;  // as the widget should see them
};

void PrintTo(const NaturalSizeCase& row, std::ostream* out) { *out << row.name; }

class NaturalSize : public Widgets,
                    public ::testing::WithParamInterface<std::tuple<WidgetKind, NaturalSizeCase>> {};

// A text's extent in the widget's own font, measured here independently.
SIZE extentIn(Control& widget, const std::wstring& text) {
    HDC deviceContext = GetDC(test::handleOf(widget));
    HGDIOBJ previous = SelectObject(deviceContext, test::peerOf(widget).fFont.get());
    SIZE size{};
    GetTextExtentPoint32W(deviceContext, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(deviceContext, previous);
    ReleaseDC(test::handleOf(widget), deviceContext);
    return size;
}

int64_t lineHeightIn(Control& widget) { return extentIn(widget, L"a").cy; }

TEST_P(NaturalSize, IsTheWidestLineAndEveryLineWithTheMargins) {
    const auto& [kind, row] = GetParam();
    auto widget = kind.make(row.text);
    int64_t widest = 0;
    for (const auto& line : row.lines) widest = std::max<int64_t>(widest, extentIn(*widget, line).cx);
    int64_t lineHeight = lineHeightIn(*widget);

    EXPECT_EQ(widget->naturalWidth(), widest + scaled(kind.widthMarginAt96));
    EXPECT_EQ(widget->naturalHeight(), lineHeight * static_cast<int64_t>(row.lines.size()) +
                                           scaled(kind.heightMarginAt96));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NaturalSize,
    ::testing::Combine(
        ::testing::Values(buttonKind, labelKind, checkboxKind),
        ::testing::Values(NaturalSizeCase{"Empty", "", {L""}},
                          NaturalSizeCase{"OneLine", "Hello", {L"Hello"}},
                          NaturalSizeCase{"TwoLines", "a\r\nb", {L"a", L"b"}},
                          NaturalSizeCase{"TrailingBreak", "a\r\n", {L"a", L""}},
                          NaturalSizeCase{"LoneCarriageReturns", "a\r\r", {L"a", L"", L""}},
                          NaturalSizeCase{"LoneLineFeeds", "ab\nc\n", {L"ab", L"c", L""}},
                          NaturalSizeCase{"WidestLineInTheMiddle", "ab\r\nWide line\rabc",
                                          {L"ab", L"Wide line", L"abc"}})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_F(Widgets, TheNaturalWidthOfSeveralLinesIsNotTheWholeText) {
    auto label = makeLabel("Wide line\r\nab");
    EXPECT_LT(label->naturalWidth(), label->getTextLineWidth("Wide line\r\nab"));
    EXPECT_EQ(label->naturalWidth(), label->getTextLineWidth("Wide line"));
}

// The largest font size taken is measured as the system draws it: as tall
// as it is, not collapsed to a pixel as the system measures far larger
// ones, which are refused.
TEST_F(Widgets, TheLargestFontSizeIsMeasuredAsTallAsItIs) {
    auto label = makeLabel("Tall");
    label->fontSize(32767);
    EXPECT_GE(label->naturalHeight(), 32767);
    EXPECT_GT(label->naturalWidth(), 32767);
    EXPECT_EQ(errorOf([&] { label->fontSize(32768); }),
              "Invalid font size: 32768. A font size is a number of pixels greater than 0 and at most 32767.");
    EXPECT_EQ(label->fontSize(), 32767);
}

// Return and Space click a button; nothing reaches its key handler.
struct KeyCase {
    const char* name;
    Key key;
    int clicksOnDown;     // once the key went down, and again after repeats
    int clicksOnRelease;  // once it went up
};

// A key's down, four repeats and its release, through the widget's handlers.
void pressAndHold(Control& widget, Key key, const std::function<void(KeyboardEvent&, int)>& afterDown) {
    for (int down = 0; down < 5; ++down) {
        KeyboardEvent event;
        event.control = widget.shared_from_this();
        event.key = key;
        event.repeat = down > 0;
        widget.handleKeyDownEvent(event);
        afterDown(event, down);
    }
    KeyboardEvent release;
    release.control = widget.shared_from_this();
    release.key = key;
    widget.handleKeyUpEvent(release);
}

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

class ButtonKeys : public Widgets, public ::testing::WithParamInterface<KeyCase> {};

// Return clicks when it goes down, Space when it is released, as the
// system's buttons do; repeats click nothing, and the key stays unhandled.
TEST_P(ButtonKeys, ReturnAndSpaceClickOnceAndLeaveTheKeyUnhandled) {
    const KeyCase& row = GetParam();
    auto button = makeButton("OK");
    int clicks = 0;
    int keyHandlerCalls = 0;
    button->onClick([&](ClickEvent& event) {
        EXPECT_EQ(event.control, button);
        ++clicks;
    });
    button->onKeyDown([&](KeyboardEvent&) { ++keyHandlerCalls; });
    pressAndHold(*button, row.key, [&](KeyboardEvent& event, int down) {
        EXPECT_EQ(clicks, row.clicksOnDown) << "after key down " << down;
        EXPECT_FALSE(event.handled);
    });
    EXPECT_EQ(clicks, row.clicksOnRelease);
    EXPECT_EQ(keyHandlerCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeys,
                         ::testing::Values(KeyCase{"Return", Key_Return, 1, 1}, KeyCase{"Space", Key_Space, 0, 1},
                                           KeyCase{"Tab", Key_Tab, 0, 0}, KeyCase{"Letter", Key_A, 0, 0},
                                           KeyCase{"NumpadEnter", Key_NumpadEnter, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Widgets, AKeyWithoutClickHandlerIsHarmless) {
    auto button = makeButton("OK");
    KeyboardEvent event;
    event.key = Key_Return;
    button->handleKeyDownEvent(event);
    EXPECT_FALSE(event.handled);
}

TEST_F(Widgets, TheButtonIsSubclassedAndPassesOnToTheSystems) {
    auto button = makeButton("OK");
    EXPECT_EQ(test::toolkitProcedureOf(test::handleOf(button)), &pButtonWndProc);
    // Answered by the system's procedure behind the toolkit's.
    EXPECT_EQ(SendMessageW(test::handleOf(button), WM_GETTEXTLENGTH, 0, 0), 2);
    // A label takes no input of its own: the toolkit's procedure for it
    // hands every message to the system's.
    auto label = makeLabel("x");
    EXPECT_EQ(test::toolkitProcedureOf(test::handleOf(label)), &pCallSystemProcedure);
    EXPECT_EQ(SendMessageW(test::handleOf(label), WM_GETTEXTLENGTH, 0, 0), 1);
}

TEST_F(Widgets, AButtonIsClickedByTheToolkitsPressAndReleaseALabelIsNot) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    auto button = makeButton("OK");
    auto label = makeLabel("Text");
    window->add(column);
    column->add(button);
    column->add(label);
    SetWindowPos(test::handleOf(window), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    std::vector<std::string> events;
    for (auto control : std::vector<std::shared_ptr<Control>>{button, label}) {
        std::string name = control == button ? "button" : "label";
        control->onMouseButtonDown([&events, name](MouseEvent&) { events.push_back("down " + name); });
        control->onMouseButtonUp([&events, name](MouseEvent&) { events.push_back("up " + name); });
        control->onClick([&events, name](ClickEvent&) { events.push_back("click " + name); });
        SendMessageW(test::handleOf(control), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(test::handleOf(control), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"down button", "up button", "click button"}));
}

TEST_F(Widgets, EnabledIsStoredAndAppliedToTheSystemButton) {
    auto button = makeButton("OK");
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(button)));
    button->enabled(false);
    EXPECT_FALSE(button->fEnabled);
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(button)));
    EXPECT_TRUE(style(test::handleOf(button)) & WS_DISABLED);
    button->enabled(true);
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(button)));
}

// click() does for a program what the user's click does: a button raises
// onClick, a check box toggles and a radio button is chosen, each with
// onClick; the system control shows the new state. A disabled one is not
// clicked.
TEST_F(Widgets, ClickDoesWhatTheUsersClickDoes) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    auto button = newButton("OK");
    auto box = newCheckbox("Remember");
    auto first = newRadioButton("First");
    auto second = newRadioButton("Second");
    for (const auto& control : std::vector<std::shared_ptr<Control>>{button, box, first, second}) column->add(control);
    first->checked(true);
    std::vector<std::string> events;
    for (const auto& control : std::vector<std::shared_ptr<ButtonBase>>{button, box, first, second})
        control->onClick([&events, control](ClickEvent& event) {
            EXPECT_EQ(event.control, control);
            events.push_back("click " + control->text());
        });
    box->onToggle([&](ToggleEvent&) { events.push_back("toggle"); });
    second->onChange([&](ValueChangeEvent&) { events.push_back("change"); });

    button->click();
    box->click();
    second->click();
    EXPECT_EQ(events, (std::vector<std::string>{"click OK", "toggle", "click Remember", "change", "click Second"}));
    EXPECT_TRUE(box->checked());
    EXPECT_EQ(SendMessageW(test::handleOf(box), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(second->checked());
    EXPECT_FALSE(first->checked());
    EXPECT_EQ(SendMessageW(test::handleOf(first), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    events.clear();
    for (const auto& control : std::vector<std::shared_ptr<ButtonBase>>{button, box, first}) {
        control->enabled(false);
        control->click();
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(box->checked());
    EXPECT_FALSE(first->checked());
}

// An event gives its control as the kind the handler knows it is, and
// refuses a kind it is not.
TEST_F(Widgets, AnEventGivesItsControlAsTheKindTheHandlerKnows) {
    auto window = makeWindow();
    auto box = newCheckbox("Remember");
    window->add(box);
    std::shared_ptr<Checkbox> given;
    std::string refused;
    box->onToggle([&](ToggleEvent& event) {
        given = event.as<Checkbox>();
        refused = test::errorOf([&] { event.as<Button>(); });
    });
    box->click();
    EXPECT_EQ(given, box);
    EXPECT_EQ(refused, "The event's control is not of the kind the handler asked for.");
    // A control's base kind serves too.
    ClickEvent event{box};
    EXPECT_EQ(event.as<Control>(), box);
    EXPECT_EQ((ClickEvent{}).as<Button>(), nullptr);
}

// Clicks on a shown button, as real input at its place on the screen and as
// messages sent to its window.
class ButtonClicks : public Widgets {
protected:
    void SetUp() override {
        window = makeWindow();
        column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        column->add(button);
        column->add(checkbox);
        window->show();
        // In a corner that the centred windows of other tests do not reach,
        // above all of them.
        SetWindowPos(test::handleOf(window), HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) - 320,
                     GetSystemMetrics(SM_CYSCREEN) - 220, 300, 200, 0);
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(button)) && button->width() > 20; }));
        checkbox->onToggle([this](ToggleEvent&) { ++toggles; });
        button->onClick([this](ClickEvent&) { ++clicks; });
        button->onMouseButtonUp([this](MouseEvent&) { ++buttonReleases; });
        column->onMouseButtonUp([this](MouseEvent&) { ++columnReleases; });
    }

    // A left press and release by the system's input, in the button's
    // middle. Each carries its own position: another test program may move
    // the pointer of the shared X display at any time.
    void clickOnScreen() { clickOnScreen(test::handleOf(button)); }

    // Clicks given in one go: two make a double click.
    void clickOnScreen(HWND target, int clicks = 1) {
        RECT area{};
        GetWindowRect(target, &area);
        POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        ASSERT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), test::handleOf(window)) << "another window is in the way";
        LONG x = middle.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        LONG y = middle.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        std::vector<INPUT> inputs(2 * clicks);
        for (size_t i = 0; i < inputs.size(); ++i) {
            inputs[i].type = INPUT_MOUSE;
            inputs[i].mi.dx = x;
            inputs[i].mi.dy = y;
            inputs[i].mi.dwFlags =
                MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | (i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
        }
        ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::shared_ptr<Button> button = makeButton("Press me");
    std::shared_ptr<Checkbox> checkbox = newCheckbox("Check me");
    int clicks = 0;
    int toggles = 0;
    int buttonReleases = 0;
    int columnReleases = 0;
};

// One test case: two programs clicking at the same place of one Wine
// desktop at once would take each other's clicks.
TEST_F(ButtonClicks, RealInputClicksAnEnabledButtonAndGoesPastADisabledOneAndTogglesACheckbox) {
    clickOnScreen();
    EXPECT_TRUE(pumpUntil([&] { return clicks == 1; }));
    EXPECT_EQ(buttonReleases, 1);
    EXPECT_EQ(columnReleases, 0);

    button->enabled(false);
    clickOnScreen();
    // The system hands the input to the container underneath instead.
    EXPECT_TRUE(pumpUntil([&] { return columnReleases == 1; }));
    EXPECT_EQ(buttonReleases, 1);
    EXPECT_EQ(clicks, 1);

    // A click on the check box toggles it once; the system control, which
    // is not automatic, adds no toggle of its own.
    clickOnScreen(test::handleOf(checkbox));
    EXPECT_TRUE(pumpUntil([&] { return toggles == 1; }));
    EXPECT_TRUE(checkbox->checked());
    clickOnScreen(test::handleOf(checkbox));
    EXPECT_TRUE(pumpUntil([&] { return toggles == 2; }));
    EXPECT_FALSE(checkbox->checked());
}

TEST_F(ButtonClicks, RealInputDoubleClickWhoseFirstClickDisablesTheButtonClicksItOnce) {
    button->onClick([this](ClickEvent&) {
        ++clicks;
        button->enabled(false);
    });
    clickOnScreen(test::handleOf(button), 2);
    EXPECT_TRUE(pumpUntil([&] { return buttonReleases + columnReleases == 2; }));
    EXPECT_EQ(clicks, 1);
    button->enabled(true);
    clickOnScreen(test::handleOf(button), 2);
    EXPECT_TRUE(pumpUntil([&] { return buttonReleases + columnReleases == 4; }));
    EXPECT_EQ(clicks, 2);
}

// The system keeps input away from a disabled window by where it delivers
// the input, not by filtering the window's messages: a press and release
// sent or posted straight to the button reach the toolkit's handling, which
// makes them no click while the button is disabled.
TEST_F(ButtonClicks, MessagesSentOrPostedToADisabledButtonOrCheckBoxDoNotClickIt) {
    button->enabled(false);
    SendMessageW(test::handleOf(button), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(test::handleOf(button), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(buttonReleases, 1);
    PostMessageW(test::handleOf(button), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(test::handleOf(button), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(pumpUntil([&] { return buttonReleases == 2; }));
    EXPECT_EQ(clicks, 0);
    button->enabled(true);
    SendMessageW(test::handleOf(button), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(test::handleOf(button), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(clicks, 1);

    // The check box's toggle follows the same rule.
    checkbox->enabled(false);
    SendMessageW(test::handleOf(checkbox), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(test::handleOf(checkbox), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(checkbox->checked());
}

// Two buttons in a shown window; the focused one is drawn as the default.
class DefaultButton : public Widgets {
protected:
    void SetUp() override {
        window = makeWindow();
        auto row = newLayoutContainer(Layout_Horizontal);
        window->add(row);
        row->add(first);
        row->add(second);
        row->add(textBox);
        window->show();
    }

    static bool isDefault(const std::shared_ptr<Button>& button) {
        return (style(test::handleOf(button)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Button> first = makeButton("First");
    std::shared_ptr<Button> second = makeButton("Second");
    std::shared_ptr<TextBox> textBox = newTextBox("");
};

TEST_F(DefaultButton, TheDefaultStyleFollowsTheFocus) {
    EXPECT_FALSE(isDefault(first));
    EXPECT_FALSE(isDefault(second));
    first->focus();
    ASSERT_EQ(GetFocus(), test::handleOf(first));
    EXPECT_TRUE(isDefault(first));
    EXPECT_FALSE(isDefault(second));
    EXPECT_EQ(window->focusedControl(), first) << "the common control handling saw the focus too";
    second->focus();
    ASSERT_EQ(GetFocus(), test::handleOf(second));
    EXPECT_FALSE(isDefault(first));
    EXPECT_TRUE(isDefault(second));
    EXPECT_EQ(window->focusedControl(), second);
    SetFocus(test::handleOf(window));  // hands the focus back to the remembered button
    EXPECT_TRUE(isDefault(second));
    SetFocus(nullptr);
    EXPECT_FALSE(isDefault(second));
}

// The window's default button shows the default look while no other button
// has the focus, whether the focus is in a text box or nowhere.
TEST_F(DefaultButton, TheWindowsDefaultButtonLooksItWhileNoOtherButtonHasTheFocus) {
    window->defaultButton(first);
    EXPECT_TRUE(isDefault(first));
    second->focus();
    EXPECT_FALSE(isDefault(first));
    EXPECT_TRUE(isDefault(second));
    textBox->focus();
    EXPECT_TRUE(isDefault(first));
    EXPECT_FALSE(isDefault(second));
    first->focus();
    textBox->focus();
    EXPECT_TRUE(isDefault(first)) << "its own focus came and went";
    second->focus();
    window->defaultButton(second);
    EXPECT_FALSE(isDefault(first));
    EXPECT_TRUE(isDefault(second));
    textBox->focus();
    window->defaultButton(nullptr);
    EXPECT_FALSE(isDefault(first));
    EXPECT_FALSE(isDefault(second));
}

// "&" shows as written and a caption is measured as shown: on the screen,
// the ink of "Save & Quit" is as wide as the natural size's text width less
// what the font leaves blank at either end, which a caption without "&"
// beside it shows. Taken as an access-key mark, the "&" would vanish and
// leave the ink of "Save  Quit", narrower by about the width of "&".
struct CaptionCase {
    const char* name;
    // Puts a widget with the caption into the column and returns it.
    std::function<std::shared_ptr<Control>(LayoutContainer&, const std::string&)> place;
    std::function<std::string(Control&)> getText;
    // Whether the widget shows the text colour; a push button keeps the
    // system's, and its ink is found inside its border instead.
    bool coloured;
};

void PrintTo(const CaptionCase& row, std::ostream* out) { *out << row.name; }

class Captions : public Widgets, public ::testing::WithParamInterface<CaptionCase> {
protected:
    // The horizontal extent of the widget's caption ink on the screen, once
    // two copies of the screen agree.
    int shownInkWidth(Control& widget) {
        const CaptionCase& row = GetParam();
        int inset = row.coloured ? 0 : static_cast<int>(scaled(4));
        int ink = 0;
        int previous = -1;
        EXPECT_TRUE(pumpUntil([&] {
            RECT area{};
            GetWindowRect(test::handleOf(widget), &area);
            previous = std::exchange(ink, inkWidth(ScreenPixels(area), inset, row.coloured));
            return ink > 0 && ink == previous;
        }));
        return ink;
    }

    // Red pixels when the caption is red, else dark ones, inset from each side.
    static int inkWidth(const ScreenPixels& pixels, int inset, bool red) {
        int left = pixels.width();
        int right = -1;
        for (int y = inset; y < pixels.height() - inset; ++y) {
            for (int x = inset; x < pixels.width() - inset; ++x) {
                COLORREF pixel = pixels.at(x, y);
                int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
                bool ink = red ? r - std::max(g, b) > 80 : std::max({r, g, b}) < 100;
                if (!ink) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return right < 0 ? 0 : right - left + 1;
    }
};

TEST_P(Captions, ShowTheAmpersandAndAreMeasuredAsShown) {
    const CaptionCase& row = GetParam();
    const std::string caption = "Save & Quit";
    const std::string plain = "Save and Quit";  // the same ends, no "&"
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    auto widget = row.place(*column, caption);
    auto reference = row.place(*column, plain);
    for (auto& one : {widget, reference})
        if (row.coloured) one->textColor(rgb(255, 0, 0));
    window->show();
    // In a corner that the centred windows of other tests do not reach,
    // above all of them.
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, 400, 300, 0);
    EXPECT_EQ(row.getText(*widget), caption);

    int64_t shown = widget->getTextLineWidth(caption);
    int64_t vanished = widget->getTextLineWidth("Save  Quit");
    ASSERT_GT(shown - vanished, 4);
    int64_t blankAtTheEnds = reference->getTextLineWidth(plain) - shownInkWidth(*reference);
    EXPECT_NEAR(shownInkWidth(*widget), shown - blankAtTheEnds, (shown - vanished) / 2.0)
        << "\"Save  Quit\" is " << vanished << " wide";
}

// The system shows a caption up to a zero byte; the natural size measures
// the same part, and the program gets back the caption it gave.
TEST_P(Captions, AreShownAndMeasuredUpToAZeroByte) {
    const CaptionCase& row = GetParam();
    const std::string caption = std::string("Save") + '\0' + " and a much longer hidden tail\nwith a second line";
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    auto widget = row.place(*column, caption);
    auto reference = row.place(*column, "Save");
    EXPECT_EQ(row.getText(*widget), caption);
    EXPECT_EQ(test::windowText(test::handleOf(widget)), L"Save");
    EXPECT_EQ(widget->naturalWidth(), reference->naturalWidth());
    EXPECT_EQ(widget->naturalHeight(), reference->naturalHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, Captions,
    ::testing::Values(
        CaptionCase{"Label",
                    [](LayoutContainer& column, const std::string& text) {
                        auto label = newLabel(text);
                        column.add(label);
                        return std::dynamic_pointer_cast<Control>(label);
                    },
                    [](Control& widget) { return dynamic_cast<Label&>(widget).text(); }, true},
        CaptionCase{"Button",
                    [](LayoutContainer& column, const std::string& text) {
                        auto button = newButton(text);
                        column.add(button);
                        return std::dynamic_pointer_cast<Control>(button);
                    },
                    [](Control& widget) { return dynamic_cast<Button&>(widget).text(); }, false},
        CaptionCase{"Checkbox",
                    [](LayoutContainer& column, const std::string& text) {
                        auto checkbox = newCheckbox(text);
                        column.add(checkbox);
                        return std::dynamic_pointer_cast<Control>(checkbox);
                    },
                    [](Control& widget) { return dynamic_cast<Checkbox&>(widget).text(); }, true},
        CaptionCase{"Frame",
                    [](LayoutContainer& column, const std::string& text) {
                        auto framed = newLayoutContainer(Layout_Vertical);
                        auto frame = newFrame(text);
                        framed->frame(frame);
                        column.add(framed);
                        return std::dynamic_pointer_cast<Control>(frame);
                    },
                    [](Control& widget) { return dynamic_cast<Frame&>(widget).text(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The margins the system controls need are fixed pixel counts, whatever
// the DPI; each is measured against the widget's own font.
struct NativeMarginCase {
    const char* name;
    std::function<std::shared_ptr<Control>()> make;
    std::function<int64_t(Control&)> measured;  // what the widget reports
    std::function<int64_t(Control&)> expected;
};

void PrintTo(const NativeMarginCase& row, std::ostream* out) { *out << row.name; }

class NativeMargins : public Widgets, public ::testing::WithParamInterface<NativeMarginCase> {};

TEST_P(NativeMargins, AreNotScaled) {
    const NativeMarginCase& row = GetParam();
    auto widget = row.make();
    EXPECT_EQ(row.measured(*widget), row.expected(*widget));
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, NativeMargins,
    ::testing::Values(
        NativeMarginCase{
            "FrameWidthIsTheTitleAsOneLinePlus10",
            [] { return std::dynamic_pointer_cast<Control>(newFrame("Title\r\nline")); },
            [](Control& frame) { return frame.naturalWidth(); },
            [](Control& frame) { return extentIn(frame, L"Title\r\nline").cx + 10; }},
        NativeMarginCase{
            "FrameTopPaddingIsTheTitlePlus2",
            [] { return std::dynamic_pointer_cast<Control>(newFrame("Title")); },
            [](Control& frame) { return dynamic_cast<Frame&>(frame).getPadding().top; },
            [](Control& frame) { return lineHeightIn(frame) + 2; }},
        NativeMarginCase{
            "FrameTopPaddingCountsTheTitleLines",
            [] { return std::dynamic_pointer_cast<Control>(newFrame("a\r\nb")); },
            [](Control& frame) { return dynamic_cast<Frame&>(frame).getPadding().top; },
            [](Control& frame) { return 2 * lineHeightIn(frame) + 2; }},
        NativeMarginCase{
            "FrameOtherPaddingsAreScaled",
            [] { return std::dynamic_pointer_cast<Control>(newFrame("Title")); },
            [](Control& frame) {
                Spacing padding = dynamic_cast<Frame&>(frame).getPadding();
                return padding.left + padding.right + padding.bottom;
            },
            [](Control&) { return 3 * scaled(4); }},
        NativeMarginCase{
            "TextBoxHeightIsOneLinePlus9",
            [] { return std::dynamic_pointer_cast<Control>(newTextBox("one\r\ntwo")); },
            [](Control& textBox) { return textBox.naturalHeight(); },
            [](Control& textBox) { return lineHeightIn(textBox) + 9; }},
        NativeMarginCase{
            "TextAreaHeightIsOneLinePlus9",
            [] { return std::dynamic_pointer_cast<Control>(newTextArea("one\r\ntwo\r\nthree")); },
            [](Control& textArea) { return textArea.naturalHeight(); },
            [](Control& textArea) { return lineHeightIn(textArea) + 9; }},
        NativeMarginCase{
            "TextBoxWidthIsItsCurrentWidth",
            [] { return std::dynamic_pointer_cast<Control>(newTextBox("a long text in a box")); },
            [](Control& textBox) { return textBox.naturalWidth(); },
            [](Control& textBox) { return textBox.width(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The widgets outside the shared tables above: their system controls, the
// replaced procedures, their defaults and their refusal of a draw handler.
struct NativeControlCase {
    const char* name;
    std::function<std::shared_ptr<Control>()> make;
    const wchar_t* className;
    LONG style;
    LONG extendedStyle;
    WNDPROC procedure;  // the toolkit's for the control; pCallSystemProcedure passes all on
    WidthMode widthMode;
    HeightMode heightMode;
    int64_t minimumWidthAt96;
    int64_t minimumHeightAt96;
    const char* onDrawRefusal;
};

void PrintTo(const NativeControlCase& row, std::ostream* out) { *out << row.name; }

class NativeControls : public Widgets, public ::testing::WithParamInterface<NativeControlCase> {};

TEST_P(NativeControls, AreTheSystemControlsWithTheWidgetDefaults) {
    const NativeControlCase& row = GetParam();
    auto widget = row.make();
    EXPECT_EQ(test::className(test::handleOf(widget)), row.className);
    EXPECT_EQ(style(test::handleOf(widget)), row.style) << "hidden until a layout places it";
    EXPECT_EQ(GetWindowLongW(test::handleOf(widget), GWL_EXSTYLE), row.extendedStyle);
    EXPECT_EQ(GetParent(test::handleOf(widget)), pDefaultParentWindow);
    EXPECT_EQ(&test::attachedPeerOf(test::handleOf(widget))->control(), widget.get());
    EXPECT_EQ(test::toolkitProcedureOf(test::handleOf(widget)), row.procedure);
    EXPECT_EQ(widget->widthMode(), row.widthMode);
    EXPECT_EQ(widget->heightMode(), row.heightMode);
    EXPECT_EQ(widget->minWidth(), scaled(row.minimumWidthAt96));
    EXPECT_EQ(widget->minHeight(), scaled(row.minimumHeightAt96));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(test::handleOf(widget), WM_GETFONT, 0, 0)), test::peerOf(widget).fFont.get());
}

TEST_P(NativeControls, RefuseADrawHandler) {
    const NativeControlCase& row = GetParam();
    auto widget = row.make();
    EXPECT_EQ(errorOf([&] { widget->onDraw([](DrawEvent&) {}); }), row.onDrawRefusal);
    EXPECT_FALSE(widget->onDraw());
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, NativeControls,
    ::testing::Values(
        NativeControlCase{"Frame", [] { return std::dynamic_pointer_cast<Control>(newFrame("Title")); },
                          L"Button", WS_CHILD | WS_GROUP | BS_GROUPBOX, 0, &pFrameWndProc, WidthMode_Static,
                          HeightMode_Static, 0, 0, "Frame does not allow onDraw."},
        NativeControlCase{"TextBox", [] { return std::dynamic_pointer_cast<Control>(newTextBox("x")); },
                          L"Edit", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, &pTextBoxWndProc,
                          WidthMode_Expand, HeightMode_Auto, 20, 20, "TextBox does not allow onDraw."},
        NativeControlCase{"TextArea", [] { return std::dynamic_pointer_cast<Control>(newTextArea("x")); },
                          L"Edit", WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE, &pTextAreaWndProc,
                          WidthMode_Expand, HeightMode_Expand, 20, 20, "TextArea does not allow onDraw."},
        NativeControlCase{"ProgressBar", [] { return std::dynamic_pointer_cast<Control>(newProgressBar()); },
                          PROGRESS_CLASSW, WS_CHILD, 0, &pCallSystemProcedure, WidthMode_Expand, HeightMode_Static, 10, 10,
                          "ProgressBar does not allow onDraw."}),
    [](const auto& info) { return std::string(info.param.name); });

// Each subclassed control's messages still reach its own system procedure,
// which answers as the system's control does.
TEST_F(Widgets, SubclassedControlsAnswerAsTheSystemsControls) {
    auto textBox = std::dynamic_pointer_cast<Control>(newTextBox("abc"));
    auto textArea = std::dynamic_pointer_cast<Control>(newTextArea("de"));
    auto checkbox = std::dynamic_pointer_cast<Control>(newCheckbox(""));
    EXPECT_EQ(test::toolkitProcedureOf(test::handleOf(checkbox)), &pCheckboxWndProc);
    EXPECT_EQ(SendMessageW(test::handleOf(textBox), WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(SendMessageW(test::handleOf(textArea), EM_GETLINECOUNT, 0, 0), 1);
    SendMessageW(test::handleOf(checkbox), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(test::handleOf(checkbox), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Widgets, TextControlsStartEditableInTheSystemsWindowColours) {
    auto textBox = newTextBox("");
    auto textArea = newTextArea("");
    EXPECT_TRUE(textArea->wrap());
    COLORREF window = GetSysColor(COLOR_WINDOW);
    for (auto control : std::vector<std::shared_ptr<TextBox>>{textBox, textArea}) {
        EXPECT_TRUE(control->editable());
        EXPECT_FALSE(style(test::handleOf(control)) & ES_READONLY);
        EXPECT_EQ(control->backgroundColor(), rgb(GetRValue(window), GetGValue(window), GetBValue(window)))
            << "opaque, as every colour the toolkit picks";
        EXPECT_EQ(control->textColor(), fDefaultTextColor);
        EXPECT_FALSE(control->fBackgroundColor.followsDefault());
        EXPECT_FALSE(control->fTextColor.followsDefault());
        EXPECT_EQ(control->text(), "");
    }
}

// The check box's state lives in the system control alone.
TEST_F(Widgets, TheCheckStateIsTheSystemControls) {
    auto checkbox = (newCheckbox("Check"));
    EXPECT_FALSE(checkbox->checked());
    SendMessageW(test::handleOf(checkbox), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(checkbox->checked());
    checkbox->checked(true);
    EXPECT_EQ(SendMessageW(test::handleOf(checkbox), BM_GETCHECK, 0, 0), BST_CHECKED);
    checkbox->checked(false);
    EXPECT_EQ(SendMessageW(test::handleOf(checkbox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Widgets, TheCheckboxEnabledIsStoredAndApplied) {
    auto checkbox = (newCheckbox("Check"));
    EXPECT_TRUE(checkbox->enabled());
    checkbox->enabled(false);
    EXPECT_FALSE(checkbox->enabled());
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(checkbox)));
    checkbox->enabled(true);
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(checkbox)));
}

// Return toggles a check box when it goes down, Space when it is released;
// repeats toggle nothing, and both keys are marked handled.
class CheckboxKeys : public Widgets, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CheckboxKeys, ReturnAndSpaceToggleOnceAndHandleTheKey) {
    const KeyCase& row = GetParam();
    auto checkbox = newCheckbox("Check");
    int toggles = 0;
    int keyHandlerCalls = 0;
    checkbox->onToggle([&](ToggleEvent& event) {
        EXPECT_EQ(event.control, checkbox);
        ++toggles;
    });
    checkbox->onKeyDown([&](KeyboardEvent&) { ++keyHandlerCalls; });
    pressAndHold(*checkbox, row.key, [&](KeyboardEvent& event, int down) {
        EXPECT_EQ(toggles, row.clicksOnDown) << "after key down " << down;
        EXPECT_EQ(event.handled, row.clicksOnRelease == 1);
    });
    EXPECT_EQ(toggles, row.clicksOnRelease);
    EXPECT_EQ(checkbox->checked(), row.clicksOnRelease == 1);
    EXPECT_EQ(keyHandlerCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, CheckboxKeys,
                         ::testing::Values(KeyCase{"Return", Key_Return, 1, 1}, KeyCase{"Space", Key_Space, 0, 1},
                                           KeyCase{"Tab", Key_Tab, 0, 0}, KeyCase{"Letter", Key_A, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press and release sent to the check box: a click toggles it once,
// before the release's own events see it; anything else is no click.
TEST_F(Widgets, AClickOnACheckboxTogglesItOnce) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    auto checkbox = (newCheckbox("Check"));
    auto button = makeButton("Other");
    window->add(column);
    column->add(checkbox);
    column->add(button);
    std::vector<std::string> events;
    checkbox->onToggle([&](ToggleEvent&) { events.push_back(checkbox->checked() ? "on" : "off"); });
    checkbox->onClick([&](ClickEvent&) { events.push_back(checkbox->checked() ? "click on" : "click off"); });
    auto pressAndRelease = [](HWND down, HWND up, int moved) {
        SendMessageW(down, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(up, WM_LBUTTONUP, 0, MAKELPARAM(3 + moved, 3));
    };
    pressAndRelease(test::handleOf(checkbox), test::handleOf(checkbox), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "click on"}));
    pressAndRelease(test::handleOf(checkbox), test::handleOf(checkbox), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "click on", "off", "click off"}));
    events.clear();
    pressAndRelease(test::handleOf(checkbox), test::handleOf(checkbox), 21);
    pressAndRelease(test::handleOf(button), test::handleOf(checkbox), 0);
    SendMessageW(test::handleOf(checkbox), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    SendMessageW(test::handleOf(checkbox), WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(checkbox->checked());
}

TEST_F(Widgets, AProgressBarRangesFrom0To10000AndStartsEmpty) {
    auto progressBar = newProgressBar();
    PBRANGE range{};
    SendMessageW(test::handleOf(progressBar), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 10000);
    EXPECT_EQ(progressBar->value(), 0.0);
    EXPECT_EQ(SendMessageW(test::handleOf(progressBar), PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(progressBar->height(), scaled(20));
}

struct ProgressCase {
    const char* name;
    double value;
    LRESULT position;  // as the system control shows it
};

void PrintTo(const ProgressCase& row, std::ostream* out) { *out << row.name; }

class ProgressPositions : public Widgets, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressPositions, AreTheValueTimes10000WithoutTheFraction) {
    const ProgressCase& row = GetParam();
    auto progressBar = newProgressBar();
    progressBar->value(row.value);
    EXPECT_EQ(SendMessageW(test::handleOf(progressBar), PBM_GETPOS, 0, 0), row.position);
    EXPECT_EQ(progressBar->value(), row.value) << "stored unclamped";
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProgressPositions,
    ::testing::Values(ProgressCase{"Quarter", 0.25, 2500}, ProgressCase{"Full", 1.0, 10000},
                      ProgressCase{"AlmostFull", 0.99999, 9999}, ProgressCase{"Half", 0.5, 5000},
                      ProgressCase{"BeyondFullShowsFull", 1.5, 10000}, ProgressCase{"BelowEmptyShowsEmpty", -0.5, 0},
                      ProgressCase{"HugeSaturates", 1e300, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// The setter paints the bar before it returns, so that a busy program's
// bar moves on screen, and handles no waiting message: no handler runs
// inside it, and a worker's queued calls of the setter do not nest.
TEST_F(Widgets, SettingTheProgressPaintsTheBarAndRunsNoHandler) {
    auto window = makeWindow();
    auto progressBar = newProgressBar();
    window->add(progressBar);
    window->show();
    app.processEvents();
    HWND bar = test::handleOf(progressBar);
    ASSERT_FALSE(GetUpdateRect(bar, nullptr, FALSE)) << "the bar's first paint is done";
    int closeClicks = 0;
    window->onCloseClick([&](CloseClickEvent&) { ++closeClicks; });
    int queuedRuns = 0;
    app.queue([&] { ++queuedRuns; });
    PostMessageW(test::handleOf(window), WM_CLOSE, 0, 0);

    progressBar->value(0.5);
    EXPECT_FALSE(GetUpdateRect(bar, nullptr, FALSE)) << "painted before the setter returned";
    EXPECT_EQ(closeClicks, 0);
    EXPECT_EQ(queuedRuns, 0);

    app.processEvents();
    EXPECT_EQ(closeClicks, 1);
    EXPECT_EQ(queuedRuns, 1);
}


// A container takes the windows of everything inside along, and every
// widget there forgets its window, also the label and the frame, whose
// system controls are not subclassed: a stale handle could name some later
// window.
TEST_F(Widgets, WidgetsForgetTheWindowsTheirContainerTookAlong) {
    for (bool disposed : {true, false}) {
        SCOPED_TRACE(disposed ? "disposed" : "dropped");
        auto label = makeLabel("Label");
        auto nestedLabel = makeLabel("Nested");
        auto frame = std::dynamic_pointer_cast<Control>(newFrame("Frame"));
        auto nestedFrame = std::dynamic_pointer_cast<Control>(newFrame("Nested frame"));
        std::vector<HWND> windows{test::handleOf(label), test::handleOf(nestedLabel), test::handleOf(frame), test::handleOf(nestedFrame)};
        {
            auto outer = newLayoutContainer(Layout_Vertical);
            auto nested = newLayoutContainer(Layout_Vertical);
            outer->frame(std::dynamic_pointer_cast<Frame>(frame));
            nested->frame(std::dynamic_pointer_cast<Frame>(nestedFrame));
            outer->add(label);
            outer->add(nested);
            nested->add(nestedLabel);
            // The containers' windows made, as once placed: every widget's
            // window is inside them.
            test::handleOf(outer);
            if (disposed) outer->dispose();
        }
        for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
        for (auto widget : {label, nestedLabel, frame, nestedFrame}) EXPECT_EQ(test::handleOf(widget), nullptr);
        EXPECT_EQ(errorOf([&] { label->dispose(); }), "no error");
    }
}

}  // namespace
}  // namespace orvo
