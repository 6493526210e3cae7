// How much work a layout does: text measured once per text and font, each
// ancestor realigned once after a change, natural sizes asked for only
// where a size mode uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "checkbox.h"
#include "combo_box.h"
#include "list_box.h"
#include "native_container.h"
#include "native_peer.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "layout_settling.h"
#include "native_label.h"
#include "native_window_test.h"
#include "system_intercept.h"
#include "text_box.h"

namespace orvo {
namespace {

using test::Intercept;

// A layout container that counts how often it is realigned, laid out by
// its window and asked for its natural width.
class CountingContainer : public LayoutContainer {
public:
    void realignChildControls() override {
        ++realignments;
        LayoutContainer::realignChildControls();
    }
    void relayout(int64_t availableWidth, int64_t availableHeight) override {
        ++relayouts;
        LayoutContainer::relayout(availableWidth, availableHeight);
    }
    int64_t naturalWidth() override {
        ++naturalWidths;
        return LayoutContainer::naturalWidth();
    }

    int realignments = 0;
    int relayouts = 0;
    int naturalWidths = 0;
};

std::shared_ptr<CountingContainer> newCountingContainer(Layout layout) {
    auto container = std::make_shared<CountingContainer>();
    container->fPeer = newContainerPeer(*container);
    container->init();
    container->layout(layout);
    container->spacing(scaleToDpi(int64_t{4}));
    container->padding(scaleToDpi(int64_t{2}));
    return container;
}

// Records the windows SetWindowPos moves or sizes, for as long as it lives.
class RecordedMoves {
public:
    RecordedMoves() {
        sMoved.clear();
        sReal = sys::SetWindowPos;
        sys::SetWindowPos = record;
    }
    RecordedMoves(const RecordedMoves&) = delete;
    RecordedMoves& operator=(const RecordedMoves&) = delete;
    ~RecordedMoves() { sys::SetWindowPos = sReal; }

    int of(HWND handle) const { return static_cast<int>(std::ranges::count(sMoved, handle)); }

private:
    static BOOL WINAPI record(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
        constexpr UINT stays = SWP_NOMOVE | SWP_NOSIZE;
        if ((flags & stays) != stays) sMoved.push_back(handle);
        return sReal(handle, insertAfter, x, y, width, height, flags);
    }

    static inline std::vector<HWND> sMoved;
    static inline decltype(sys::SetWindowPos) sReal = nullptr;
};

class LayoutWork : public test::NativeWindowTest {
protected:
    // A shown window with a column, a row in it and a framed column in the
    // row, holding a label, a button, a check box and a text box.
    void buildNestedScene() {
        window = makeWindow();
        content = newCountingContainer(Layout_Vertical);
        row = newCountingContainer(Layout_Horizontal);
        inner = newCountingContainer(Layout_Vertical);
        label = newLabel("A label");
        inner->add(label);
        inner->add(newButton("A button"));
        inner->add(newCheckbox("A check box"));
        inner->add(newTextBox("text"));
        inner->frame(newFrame("Framed"));
        row->add(inner);
        row->add(newLabel("Beside"));
        content->add(row);
        content->add(newLabel("Below"));
        window->add(content);
        window->show();
        app.processEvents();
    }

    void resetCounts() {
        for (auto* container : {content.get(), row.get(), inner.get()}) {
            if (!container) continue;
            container->realignments = 0;
            container->relayouts = 0;
            container->naturalWidths = 0;
        }
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<CountingContainer> content;
    std::shared_ptr<CountingContainer> row;
    std::shared_ptr<CountingContainer> inner;
    std::shared_ptr<Label> label;
};

TEST_F(LayoutWork, ResizingAWindowMeasuresNoText) {
    buildNestedScene();
    Intercept<sys::GetTextExtentPoint32W> measurements;
    for (int size = 0; size < 6; ++size) {
        window->width(400 + 37 * size);
        window->height(300 + 23 * size);
        app.processEvents();
    }
    EXPECT_EQ(measurements.calls(), 0);
    // The kept measurements still size the label exactly.
    auto& native = static_cast<Control&>(*label);
    EXPECT_EQ(label->width(), test::peerOf(native).measureLine("A label").width);
    EXPECT_EQ(label->height(), test::peerOf(native).measureLine("a").height);
}

TEST_F(LayoutWork, EachTextIsMeasuredOncePerFont) {
    buildNestedScene();
    Intercept<sys::GetTextExtentPoint32W> measurements;
    // Each change ends with the messages handled, as a handler does: the
    // layout pass measures then.
    label->text("A new text");
    app.processEvents();
    EXPECT_EQ(measurements.calls(), 1) << "the new text only; the line height is kept";
    label->text("A label");
    app.processEvents();
    label->text("A new text");
    app.processEvents();
    EXPECT_EQ(measurements.calls(), 1) << "both texts are known now";

    label->fontSize(31);
    app.processEvents();
    int afterFontChange = measurements.calls();
    EXPECT_EQ(afterFontChange, 2) << "the text again, whose measurement gives the new font's line height too";
    auto& native = static_cast<Control&>(*label);
    EXPECT_EQ(label->width(), test::peerOf(native).measureLine("A new text").width);
    EXPECT_EQ(label->height(), test::peerOf(native).measureLine("a").height);
}

TEST_F(LayoutWork, AChangedDefaultFontIsMeasuredAfresh) {
    buildNestedScene();
    int64_t before = label->getTextWidth("A label");
    app.defaultFontFamily("Consolas");
    auto& native = static_cast<Control&>(*label);
    int64_t after = label->getTextWidth("A label");
    EXPECT_EQ(after, test::peerOf(native).measureLine("A label").width);
    EXPECT_NE(after, before);
}

TEST_F(LayoutWork, AFramesPaddingIsMeasuredOncePerFont) {
    auto frame = newFrame("Title");
    Intercept<sys::GetTextExtentPoint32W> measurements;
    Spacing first = frame->getPadding();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(frame->getPadding().top, first.top);
    EXPECT_LE(measurements.calls(), 1);
    frame->fontSize(40);
    EXPECT_GT(frame->getPadding().top, first.top);
    EXPECT_LE(measurements.calls(), 2);
}

// An Auto list of many items in a shown window: adding one more measures
// that item only, not the whole list again (which made filling a combo box
// quadratic), and the width still follows the widest.
TEST_F(LayoutWork, AddingAnItemToAnAutoListMeasuresThatItemOnly) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ItemList>()> make;
    };
    for (const Case& row : {Case{"combo box", [] { return std::static_pointer_cast<ItemList>(newComboBox()); }},
                            Case{"list box", [] { return std::static_pointer_cast<ItemList>(newListBox()); }}}) {
        SCOPED_TRACE(row.name);
        auto window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        auto list = row.make();
        column->add(list);
        window->add(column);
        window->show();
        // More distinct texts than a control keeps measurements of.
        for (int i = 0; i < 300; ++i) list->addItem("Item number " + std::to_string(i));
        int64_t before = list->width();
        Intercept<sys::GetTextExtentPoint32W> measurements;
        list->addItem("A much longer item than any before it");
        EXPECT_LE(measurements.calls(), 2) << "the new item, and perhaps the line height";
        EXPECT_GT(list->width(), before);
        EXPECT_EQ(list->width(), list->naturalWidth());
    }
}

// A label whose subtype measures its own way.
class WideLabel : public Label {
public:
    int64_t getTextLineWidth(const std::string&) override { return 321; }
    int64_t getTextLineHeight() override { return 17; }
};

TEST_F(LayoutWork, ASubtypesOwnMeasurementStillWins) {
    auto label = std::make_shared<WideLabel>();
    label->fPeer = std::make_shared<LabelWindowPeer>(*label);
    label->init();
    label->text("two\nlines");
    EXPECT_EQ(label->naturalWidth(), 321);
    EXPECT_EQ(label->naturalHeight(), 34);
}

struct ChangeCase {
    std::string name;
    std::function<void(Label&)> change;
};

void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }

class AncestorRealignments : public LayoutWork, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(AncestorRealignments, EachAncestorIsRealignedOnceAndTheWindowLaysOutOnce) {
    buildNestedScene();
    resetCounts();
    GetParam().change(*label);
    app.processEvents();
    EXPECT_EQ(content->relayouts, 1);
    EXPECT_EQ(content->realignments, 1);
    EXPECT_EQ(row->realignments, 1);
    EXPECT_EQ(inner->realignments, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AncestorRealignments,
    ::testing::Values(ChangeCase{"WiderText", [](Label& label) { label.text("A much wider label text"); }},
                      ChangeCase{"TextOfTheSameWidth", [](Label& label) { label.text("A label"); }},
                      ChangeCase{"MinimumWidth", [](Label& label) { label.minWidth(150); }},
                      ChangeCase{"Hidden", [](Label& label) { label.hide(); }},
                      ChangeCase{"LargerFont", [](Label& label) { label.fontSize(30); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// Appending ten controls in one handler costs the one layout pass that
// appending one costs.
TEST_F(LayoutWork, AppendingManyControlsInOneHandlerCostsOnePass) {
    window = makeWindow();
    content = newCountingContainer(Layout_Vertical);
    window->add(content);
    window->show();
    app.processEvents();
    resetCounts();
    content->add(newButton("Alone"));
    EXPECT_EQ(content->realignments, 0) << "nothing is laid out before the messages are handled";
    app.processEvents();
    int oneRealigns = content->realignments;
    int oneRelayouts = content->relayouts;
    EXPECT_GE(oneRealigns, 1);
    EXPECT_GE(oneRelayouts, 1);

    resetCounts();
    // Few enough that the column never needs a scroll bar, which would
    // change its own sizes once more.
    for (int i = 0; i < 10; ++i) content->add(newButton("Button " + std::to_string(i)));
    app.processEvents();
    EXPECT_EQ(content->realignments, oneRealigns);
    EXPECT_EQ(content->relayouts, oneRelayouts);
}

// Controls appended in one handler are each moved once, to where they
// stand, shown by that move; a pass that changes nothing moves nothing.
TEST_F(LayoutWork, EachAppendedControlIsMovedOnce) {
    window = makeWindow();
    content = newCountingContainer(Layout_Vertical);
    window->add(content);
    window->show();
    app.processEvents();
    std::vector<std::shared_ptr<Control>> buttons;
    RecordedMoves moves;
    for (int i = 0; i < 10; ++i) {
        buttons.push_back(newButton("Button " + std::to_string(i)));
        content->add(buttons.back());
    }
    app.processEvents();
    for (const auto& button : buttons) {
        SCOPED_TRACE(button->tag);
        EXPECT_EQ(moves.of(test::handleOf(button)), 1);
        EXPECT_TRUE(IsWindowVisible(test::handleOf(button)));
    }
    EXPECT_GT(buttons.back()->y(), buttons.front()->y());

    window->width(window->width() + 10);
    app.processEvents();
    for (const auto& button : buttons) EXPECT_EQ(moves.of(test::handleOf(button)), 1) << "nothing changed for it";
}

// Hiding every row but the last in one handler moves that row alone, once.
TEST_F(LayoutWork, FilteringMovesOnlyTheRowsThatMove) {
    window = makeWindow();
    content = newCountingContainer(Layout_Vertical);
    std::vector<std::shared_ptr<Label>> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(newLabel("Row " + std::to_string(i)));
        content->add(rows.back());
    }
    window->add(content);
    window->show();
    app.processEvents();
    int64_t firstY = rows.front()->y();
    resetCounts();
    RecordedMoves moves;
    for (size_t i = 0; i + 1 < rows.size(); ++i) rows[i]->hide();
    app.processEvents();
    EXPECT_EQ(rows.back()->y(), firstY);
    EXPECT_EQ(test::nativePlace(test::handleOf(rows.back())), test::modelPlace(*rows.back()));
    EXPECT_EQ(moves.of(test::handleOf(rows.back())), 1);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(moves.of(test::handleOf(rows[i])), 0) << "a hidden row is not moved";
        EXPECT_FALSE(IsWindowVisible(test::handleOf(rows[i])));
    }

    // Shown again, the rows are back where they stood when hidden, and only
    // the last row moves.
    for (size_t i = 0; i + 1 < rows.size(); ++i) rows[i]->show();
    app.processEvents();
    for (const auto& row : rows) {
        EXPECT_TRUE(IsWindowVisible(test::handleOf(row)));
        EXPECT_EQ(test::nativePlace(test::handleOf(row)), test::modelPlace(*row));
    }
    EXPECT_EQ(moves.of(test::handleOf(rows[5])), 0);
    EXPECT_EQ(moves.of(test::handleOf(rows.back())), 2);
    // Once per run of the pass (a scroll bar that goes runs it again), not
    // once per row.
    EXPECT_LE(content->realignments, maxSettlingRuns);
}

TEST_F(LayoutWork, AFilledContentIsNotAskedForItsNaturalSize) {
    buildNestedScene();
    content->widthMode(WidthMode_Fill);
    content->heightMode(HeightMode_Fill);
    resetCounts();
    window->width(500);
    window->height(420);
    EXPECT_GT(content->relayouts, 0);
    EXPECT_EQ(content->naturalWidths, 0);
    EXPECT_EQ(content->width(), window->clientWidth());
}

}  // namespace
}  // namespace orvo
