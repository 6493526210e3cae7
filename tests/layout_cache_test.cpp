// Scenes built and changed step by step at random, once with the layout's
// caches and once without them: after every step each control's geometry,
// in the model and on screen, is the same in both, and every text
// measurement a control keeps equals a fresh one. Laying a step's result
// out again changes nothing. The same scenes changed in batches of steps,
// each batch one layout pass, end as they do laid out change by change.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "checkbox.h"
#include "native_container.h"
#include "frame.h"
#include "grid_layout.h"
#include "label.h"
#include "layout_batch.h"
#include "layout_container.h"
#include "layout_geometry.h"
#include "layout_settling.h"
#include "native_window_test.h"
#include "progress_bar.h"
#include "text_area.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {


using test::Geometry;

const std::vector<std::string> texts = {"", "OK", "Hello world", "two\nlines", "three\r\nline\rtext",
                                        "A rather wider caption", "\xE3\x81\x82\xE3\x81\x84 wide", "W"};
const std::vector<std::string> families = {"Arial", "Consolas", "Tahoma"};
const std::vector<double> fontSizes = {10, 13.5, 15, 20, 28};

// One scene: a window whose content is a column, changed by random steps.
// The choices depend on the seed and the scene's structure only, never on
// the geometry, so both runs of a seed take the same steps.
class RandomScene {
public:
    explicit RandomScene(uint32_t seed) : fRandom(seed) {
        fWindow = newWindow("Layout cache");
        auto content = newLayoutContainer(Layout_Vertical);
        remember(content);
        fWindow->add(content);
        fWindow->show();
    }

    ~RandomScene() {
        fWindow->dispose();
        app.processEvents();
    }

    // Takes one random step; returns what it did.
    std::string step() {
        std::ostringstream what;
        switch (pick(14)) {
            case 0:
            case 1:
            case 2: {
                auto container = pickAttachedContainer();
                auto control = newWidget(what);
                addTo(*container, control);
                break;
            }
            case 3: {
                auto control = pickAttached(false);
                if (!control) break;
                what << "remove " << number(control);
                std::static_pointer_cast<Container>(control->parentControl())->remove(control);
                break;
            }
            case 4: {
                auto control = pickDetached();
                if (!control) break;
                auto container = pickAttachedContainer();
                what << "add " << number(control) << " again to " << number(container);
                addTo(*container, control);
                break;
            }
            case 5: {
                auto control = pickAttached(true);
                what << "modes of " << number(control);
                if (pick(2))
                    control->widthMode(static_cast<WidthMode>(pick(4)));
                else
                    control->heightMode(static_cast<HeightMode>(pick(4)));
                break;
            }
            case 6: {
                auto control = pickAttached(true);
                int64_t value = pick(3) == 0 ? 0 : pick(120);
                what << "limit of " << number(control) << " to " << value;
                switch (pick(4)) {
                    case 0: control->minWidth(value); break;
                    case 1: control->minHeight(value); break;
                    case 2: control->maxWidth(value); break;
                    default: control->maxHeight(value); break;
                }
                break;
            }
            case 7: {
                auto control = pickAttached(false);
                if (!control) break;
                int64_t value = 10 + pick(190);
                what << "size of " << number(control) << " to " << value;
                if (pick(2))
                    control->width(value);
                else
                    control->height(value);
                break;
            }
            case 8: {
                auto control = pickAttached(true);
                std::string text = texts[pick(texts.size())];
                what << "text of " << number(control) << " to \"" << text << "\"";
                setText(*control, text);
                break;
            }
            case 9: {
                auto control = pickAttached(true);
                what << "font of " << number(control);
                switch (pick(3)) {
                    case 0: control->fontSize(fontSizes[pick(fontSizes.size())]); break;
                    case 1: control->fontFamily(families[pick(families.size())]); break;
                    default: control->fontBold(!control->fontBold()); break;
                }
                break;
            }
            case 10: {
                auto control = pickAttached(false);
                if (!control) break;
                what << "visibility of " << number(control);
                control->visible(!control->visible());
                break;
            }
            case 11: {
                auto picked = pickAttachedContainer();
                if (auto grid = std::dynamic_pointer_cast<GridLayout>(picked)) {
                    what << "arrangement of grid " << number(grid);
                    arrangeGrid(*grid);
                    break;
                }
                auto container = std::dynamic_pointer_cast<LayoutContainer>(picked);
                if (!container) break;
                what << "arrangement of " << number(container);
                switch (pick(6)) {
                    case 0: container->padding(pick(12)); break;
                    case 1: container->spacing(pick(12)); break;
                    case 2: container->layout(pick(2) ? Layout_Horizontal : Layout_Vertical); break;
                    case 3: container->xAlign(static_cast<XAlign>(pick(4))); break;
                    case 4: container->yAlign(static_cast<YAlign>(pick(4))); break;
                    default: container->scrollViewport(!container->scrollViewport()); break;
                }
                break;
            }
            case 12: {
                auto container = pickAttachedContainer();
                what << "frame of " << number(container);
                if (auto frame = container->frame(); frame && pick(2))
                    frame->text(texts[pick(texts.size())]);
                else if (frame)
                    container->frame(nullptr);
                else
                    container->frame(newFrame(texts[pick(texts.size())]));
                break;
            }
            default: {
                int64_t width = 250 + pick(500);
                int64_t height = 180 + pick(450);
                what << "window to " << width << " x " << height;
                fWindow->width(width);
                fWindow->height(height);
                break;
            }
        }
        app.processEvents();
        return what.str();
    }

    // The window laid out again, its state unchanged.
    void relayoutAgain() {
        triggerRelayout(*fWindow);
        app.processEvents();
    }

    // Every control in the window, in the order of creation.
    std::vector<Geometry> geometry() {
        std::vector<Geometry> result;
        for (size_t i = 0; i < fControls.size(); ++i) {
            auto& control = *fControls[i];
            if (!isAttached(control)) continue;
            result.push_back(test::geometryOf(control, i));
        }
        return result;
    }

    // Each text measurement a control keeps, against the system's answer
    // now; returns what differs.
    std::vector<std::string> staleMeasurements() {
        std::vector<std::string> stale;
        auto check = [&](Control& control, const std::string& name) {
            if (!test::handleOf(control)) return;
            for (const auto& [line, width] : control.fTextMeasurements.lineWidths()) {
                int64_t fresh = test::peerOf(control).measureLine(line).width;
                if (fresh != width)
                    stale.push_back(name + " \"" + line + "\" kept " + std::to_string(width) + ", now " +
                                    std::to_string(fresh));
            }
            if (auto height = control.fTextMeasurements.knownLineHeight()) {
                int64_t fresh = test::peerOf(control).measureLine("a").height;
                if (fresh != *height)
                    stale.push_back(name + " line height kept " + std::to_string(*height) + ", now " +
                                    std::to_string(fresh));
            }
        };
        for (auto& control : fControls) {
            check(*control, "control " + std::to_string(number(control)));
            if (auto container = std::dynamic_pointer_cast<Container>(control); container && container->frame())
                check(*container->frame(), "frame of " + std::to_string(number(control)));
        }
        return stale;
    }

    size_t measuredTexts() {
        size_t count = 0;
        for (auto& control : fControls) count += control->fTextMeasurements.lineWidths().size();
        return count;
    }

private:
    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(fRandom); }

    void remember(const std::shared_ptr<Control>& control) { fControls.push_back(control); }

    size_t number(const std::shared_ptr<Control>& control) {
        for (size_t i = 0; i < fControls.size(); ++i)
            if (fControls[i] == control) return i;
        return SIZE_MAX;
    }

    bool isAttached(Control& control) { return control.parentWindow() == fWindow; }

    // An attached control; the content column too when withContent is set.
    std::shared_ptr<Control> pickAttached(bool withContent) {
        std::vector<std::shared_ptr<Control>> candidates;
        for (auto& control : fControls)
            if (isAttached(*control) && (withContent || control->parentControl())) candidates.push_back(control);
        if (candidates.empty()) return nullptr;
        return candidates[pick(candidates.size())];
    }

    // A control in no container (a container taken out keeps its children).
    std::shared_ptr<Control> pickDetached() {
        std::vector<std::shared_ptr<Control>> candidates;
        for (auto& control : fControls)
            if (!control->parentControl() && !isAttached(*control)) candidates.push_back(control);
        if (candidates.empty()) return nullptr;
        return candidates[pick(candidates.size())];
    }

    std::shared_ptr<Container> pickAttachedContainer() {
        std::vector<std::shared_ptr<Container>> candidates;
        for (auto& control : fControls)
            if (auto container = std::dynamic_pointer_cast<Container>(control); container && isAttached(*control))
                candidates.push_back(container);
        return candidates[pick(candidates.size())];
    }

    std::shared_ptr<Control> newWidget(std::ostringstream& what) {
        std::string text = texts[pick(texts.size())];
        std::shared_ptr<Control> control;
        switch (pick(10)) {
            case 0: control = newLabel(text); break;
            case 1: control = newButton(text); break;
            case 2: control = newCheckbox(text); break;
            case 3: control = newTextBox(text); break;
            case 4: control = newTextArea(text); break;
            case 5: control = newProgressBar(); break;
            case 6: control = newControl(); break;
            case 7: control = newLayoutContainer(pick(2) ? Layout_Horizontal : Layout_Vertical); break;
            case 8: control = newGridLayout(); break;
            default: {
                control = test::newPlainContainer();
                break;
            }
        }
        auto native = control;
        remember(native);
        what << "new control " << fControls.size() - 1 << " \"" << text << "\"";
        return native;
    }

    // A grid takes the control in a random cell, spanning and aligned at
    // random; other containers at their end.
    void addTo(Container& container, const std::shared_ptr<Control>& control) {
        if (auto grid = dynamic_cast<GridLayout*>(&container))
            grid->add(control, randomCell());
        else
            container.add(control);
    }

    GridCell randomCell() {
        return GridCell{.row = static_cast<int64_t>(pick(3)),
                        .column = static_cast<int64_t>(pick(3)),
                        .rowSpan = 1 + static_cast<int64_t>(pick(2)),
                        .columnSpan = 1 + static_cast<int64_t>(pick(2)),
                        .xAlign = static_cast<CellAlign>(pick(4)),
                        .yAlign = static_cast<CellAlign>(pick(5))};
    }

    GridTrack randomTrack() {
        switch (pick(3)) {
            case 0: return contentTrack();
            case 1: return fixedTrack(static_cast<int64_t>(pick(80)));
            default: return stretchTrack(1 + static_cast<int64_t>(pick(3)));
        }
    }

    void arrangeGrid(GridLayout& grid) {
        switch (pick(6)) {
            case 0: grid.padding(static_cast<int64_t>(pick(12))); break;
            case 1: grid.rowSpacing(static_cast<int64_t>(pick(12))); break;
            case 2: grid.columnSpacing(static_cast<int64_t>(pick(12))); break;
            case 3: grid.column(static_cast<int64_t>(pick(3)), randomTrack()); break;
            case 4: grid.row(static_cast<int64_t>(pick(3)), randomTrack()); break;
            default: {
                auto children = grid.childControls();
                if (!children.empty()) grid.cell(children[pick(children.size())], randomCell());
                break;
            }
        }
    }

    static void setText(Control& control, const std::string& text) {
        if (auto label = dynamic_cast<Label*>(&control))
            label->text(text);
        else if (auto button = dynamic_cast<Button*>(&control))
            button->text(text);
        else if (auto checkbox = dynamic_cast<Checkbox*>(&control))
            checkbox->text(text);
        else if (auto textBox = dynamic_cast<TextBox*>(&control))
            textBox->text(text);
    }

    std::mt19937 fRandom;
    std::shared_ptr<Window> fWindow;
    std::vector<std::shared_ptr<Control>> fControls;
};

// An Auto row whose two Fill children want their own widths: the shares of
// the row's free space they are given (one pixel less in all than they
// had, the odd pixel being nobody's) change what the row wants, so the
// window must be laid out again, as the full propagation does.
TEST(LayoutCacheDirected, AFillChildsNewSizeIsSeenByTheNextPass) {
    test::startToolkit();
    quitOnLastWindowClose = false;
    auto run = [](bool caches) {
        layoutCachesEnabled = caches;
        auto window = newWindow("Fill shares");
        auto column = newLayoutContainer(Layout_Vertical);
        auto row = newLayoutContainer(Layout_Horizontal);
        for (int64_t width : {50, 81}) {
            auto child = newControl();
            child->width(width);
            child->widthMode(WidthMode_Fill);
            row->add(child);
        }
        column->add(row);
        window->add(column);
        window->show();
        // Sizes the layout has not seen yet, then a change two levels down:
        // the window is laid out once per level.
        auto children = row->childControls();
        children[0]->setSize(50, children[0]->height());
        children[1]->setSize(81, children[1]->height());
        children[1]->minHeight(3);
        std::vector<int64_t> widths = {column->width(), row->width(), children[0]->width(), children[1]->width()};
        window->dispose();
        layoutCachesEnabled = true;
        return widths;
    };
    EXPECT_EQ(run(true), run(false));
}

constexpr int stepsPerScene = 70;

// How one run of a scene lays out: with the layout's caches or without, and
// with changes batched into one pass (read every readEvery steps, so that
// the steps between two reads make one batch) or laid out one by one.
struct RunMode {
    bool caches = true;
    bool batching = true;
    int readEvery = 1;
};

// The geometry at each read of one seed's scene.
std::vector<std::vector<Geometry>> runScene(uint32_t seed, RunMode mode, std::vector<std::string>* steps) {
    layoutCachesEnabled = mode.caches;
    layoutBatchingEnabled = mode.batching;
    std::vector<std::vector<Geometry>> after;
    // The most measurements the scene kept at any read: a scene that kept
    // none would check no cache.
    size_t mostKept = 0;
    {
        RandomScene scene(seed);
        for (int step = 0; step < stepsPerScene; ++step) {
            std::string what = scene.step();
            if (steps) steps->push_back(what);
            if ((step + 1) % mode.readEvery != 0) continue;
            after.push_back(scene.geometry());
            // A layout settles in the pass that makes it: another pass over
            // the same state moves nothing.
            if (!mode.caches) {
                scene.relayoutAgain();
                EXPECT_EQ(scene.geometry(), after.back())
                    << "seed " << seed << ", step " << step << " (" << what << "): laid out again";
            } else {
                mostKept = std::max(mostKept, scene.measuredTexts());
                auto stale = scene.staleMeasurements();
                EXPECT_TRUE(stale.empty()) << "seed " << seed << ", step " << step << " (" << what
                                           << "): " << ::testing::PrintToString(stale);
            }
        }
        if (mode.caches) {
            EXPECT_GT(mostKept, 0u) << "seed " << seed << " kept no measurement";
        }
    }
    layoutCachesEnabled = true;
    layoutBatchingEnabled = true;
    return after;
}

class LayoutCacheTest : public ::testing::TestWithParam<uint32_t> {
protected:
    static void SetUpTestSuite() {
        test::startToolkit();
        quitOnLastWindowClose = false;
    }
};

TEST_P(LayoutCacheTest, EveryStepLaysOutAsWithoutTheCaches) {
    uint32_t seed = GetParam();
    std::vector<std::string> steps;
    auto cached = runScene(seed, RunMode{true, true, 1}, &steps);
    auto uncached = runScene(seed, RunMode{false, true, 1}, nullptr);
    ASSERT_EQ(cached.size(), uncached.size());
    for (size_t step = 0; step < cached.size(); ++step)
        ASSERT_EQ(cached[step], uncached[step]) << "seed " << seed << ", step " << step << ": " << steps[step];
}

// Four steps make one batch, laid out in one pass when the geometry is
// read; laid out step by step instead, every control ends in the same place,
// in the model and on screen.
TEST_P(LayoutCacheTest, EveryBatchLaysOutAsItsChangesOneByOne) {
    uint32_t seed = GetParam();
    constexpr int stepsPerBatch = 4;
    std::vector<std::string> steps;
    auto batched = runScene(seed, RunMode{true, true, stepsPerBatch}, &steps);
    auto oneByOne = runScene(seed, RunMode{true, false, stepsPerBatch}, nullptr);
    ASSERT_EQ(batched.size(), oneByOne.size());
    for (size_t read = 0; read < batched.size(); ++read) {
        std::string batch;
        for (size_t step = read * stepsPerBatch; step < (read + 1) * stepsPerBatch; ++step)
            batch += steps[step] + "; ";
        ASSERT_EQ(batched[read], oneByOne[read]) << "seed " << seed << ", batch " << read << ": " << batch;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LayoutCacheTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u));

}  // namespace
}  // namespace orvo
