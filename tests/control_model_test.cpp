/*
 * Tests the layout, styling, disposal and event rules of Control by driving it through a probe
 * that logs its virtual calls. A fixture fixes the global defaults before a test and puts them
 * back afterwards, then hands out initialised probes that share one log. Most tests set a control
 * up, act on it and compare the log or stored values with literal expectations, often from a table
 * of cases. Probes only record realignment, so a pass ends at each probe instead of running on
 * into its children. Outside a window one triggered layout shows as one realign entry per control
 * in the chain, and several tests count passes that way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "control.h"
#include "layout_settling.h"
#include "layout_batch.h"
#include "model_peer.h"
#include "window.h"

namespace orvo {
namespace {

using Log = std::vector<std::string>;

// Whether the font family, font size, text colour and background colour
// follow the application's defaults, in that order.
std::vector<bool> following(Control& control) {
    // The order matters to callers: the style ownership test addresses these flags by index, 0 for
    // the family up to 3 for the background.
    return {control.fFontFamily.followsDefault(), control.fFontSize.followsDefault(),
            control.fTextColor.followsDefault(), control.fBackgroundColor.followsDefault()};
}

// Records what the core reaches through virtual dispatch, in one log shared
// by all probes of a test so that the order across controls shows.
class ProbeControl : public Control {
public:
    // The probe keeps a reference to the log, so the log must outlive it. The model peer is put in
    // place here, before init can run.
    ProbeControl(Log& log, std::string name) : fLog(log), fName(std::move(name)) {
        fPeer = std::make_shared<test::ModelPeer>();
    }

    using Control::visible;

    // Left unset, the base class answers. A set value replaces the measurement, and -1 stands for
    // a natural size that is not known.
    std::optional<int64_t> fNaturalWidth;
    std::optional<int64_t> fNaturalHeight;

    // This override hides the base's overloads of the same name, which is why the using
    // declaration above brings the getter back.
    void visible(bool value) override {
        record(value ? "visible 1" : "visible 0");
        Control::visible(value);
    }
    // Recorded before the base call, so that whatever the base triggers, such as the realignment,
    // follows this entry in the log.
    void setSize(int64_t width, int64_t height) override {
        record("setSize " + std::to_string(width) + " " + std::to_string(height));
        Control::setSize(width, height);
    }
    int64_t naturalWidth() override { return fNaturalWidth ? *fNaturalWidth : Control::naturalWidth(); }
    int64_t naturalHeight() override { return fNaturalHeight ? *fNaturalHeight : Control::naturalHeight(); }
    // Brackets mark where the line begins and ends, which keeps an empty line visible in the log
    // as "line []".
    int64_t getTextLineWidth(const std::string& text) override {
        record("line [" + text + "]");
        return Control::getTextLineWidth(text);
    }
    void initStyle() override {
        record("initStyle");
        Control::initStyle();
    }
    // Only recorded, with no call to the base, so a redraw leaves nothing behind but its entry.
    void forceRedraw() override { record("redraw"); }
    // The entry carries the offered space, not the resulting size; the size shows in the setSize
    // entry that follows when an axis is not Static.
    void relayout(int64_t availableWidth, int64_t availableHeight) override {
        record("relayout " + std::to_string(availableWidth) + " " + std::to_string(availableHeight));
        Control::relayout(availableWidth, availableHeight);
    }
    // Does not call the base, so children are not laid out from here. That keeps an expected log
    // limited to what the tested control itself does.
    void realignChildControls() override { record("realign"); }

protected:
    // The wording depends on fDisposed, so a test expecting plain "destroy" also checks that the
    // control is marked disposed only after destroy has run.
    void destroy() override { record(fDisposed ? "destroy when already disposed" : "destroy"); }

private:
    void record(const std::string& what) { fLog.push_back(fName + "." + what); }

    Log& fLog;
    std::string fName;
};

// Runs the action and turns a thrown Exception into its text, so one string comparison covers both
// whether it failed and why. Other exception types pass through and fail the test in the
// framework.
template <class Action>
std::string errorMessage(Action action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    // A marker that differs from the expected messages, so an action that wrongly succeeds fails
    // the comparison.
    return "(no error)";
}

// The rules of one layout pass, each change laid out as it is made; the
// batching of changes into one pass has its own tests.
class ControlModelTest : public ::testing::Test {
protected:
    // Fixed values make the expected numbers independent of the machine. At 96 dpi the scale is 1,
    // so a new control measures 50 x 50, and a shown scroll bar takes 17.
    void SetUp() override {
        layoutBatchingEnabled = false;
        fSystemDpi = 96;
        fScrollbarSize = 17;
        fDefaultFontFamily = "Arial";
        fDefaultFontSize = 15.0;
        fDefaultTextColor = rgb(1, 2, 3, 0);
        fDefaultBackgroundColor = rgb(200, 201, 202, 0);
    }

    // Runs after failed tests too, so changed globals do not leak into the next one. Batching is
    // switched back on rather than restored from a saved value, and windows still listed are
    // dropped.
    void TearDown() override {
        layoutBatchingEnabled = true;
        windowList.clear();
        fSystemDpi = saved.dpi;
        fScrollbarSize = saved.scrollbarSize;
        fDefaultFontFamily = saved.fontFamily;
        fDefaultFontSize = saved.fontSize;
        fDefaultTextColor = saved.textColor;
        fDefaultBackgroundColor = saved.backgroundColor;
    }

    // A probe after init, with the log of its initialisation dropped.
    std::shared_ptr<ProbeControl> newProbe(const std::string& name) {
        // The probe logs into the fixture's log, which outlives the probes a test body holds.
        auto control = std::make_shared<ProbeControl>(log, name);
        control->init();
        // Empties the shared log, not just this probe's entries. A test needing several probes
        // must create them all before the actions it wants to see logged.
        log.clear();
        return control;
    }

    // Compares whole entries, so the probe's name and exact arguments are part of the match:
    // "c.setSize 100 60" does not count a resize to another size.
    int64_t count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

    Log log;

private:
    // The member initialisers read the globals while the fixture is being constructed, which
    // happens before SetUp overwrites them. Moving these reads into SetUp after the assignments
    // would save the test values instead.
    struct {
        int64_t dpi = fSystemDpi;
        int64_t scrollbarSize = fScrollbarSize;
        std::string fontFamily = fDefaultFontFamily;
        double fontSize = fDefaultFontSize;
        Color textColor = fDefaultTextColor;
        Color backgroundColor = fDefaultBackgroundColor;
    } saved;
};

TEST_F(ControlModelTest, InitGivesAStaticDpiScaledShownControlStyledFromTheDefaults) {
    struct Case {
        int64_t dpi;
        int64_t size;
    };
    // The start size is 50 scaled by dpi / 96 and cut to a whole number: 120 dpi gives 62.5, hence
    // 62, and 144 dpi gives 75.
    for (Case c : {Case{96, 50}, Case{120, 62}, Case{144, 75}}) {
        SCOPED_TRACE(c.dpi);
        // Must be set before init, which is where the start size is scaled.
        fSystemDpi = c.dpi;
        auto control = test::modelControl();
        control->init();

        EXPECT_EQ(control->width(), c.size);
        EXPECT_EQ(control->height(), c.size);
        EXPECT_EQ(control->widthMode(), WidthMode_Static);
        EXPECT_EQ(control->heightMode(), HeightMode_Static);
        // A scrollable size holds -1 until something sets it.
        EXPECT_EQ(control->scrollableWidth(), -1);
        EXPECT_EQ(control->scrollableHeight(), -1);
        EXPECT_EQ(control->x(), 0);
        EXPECT_EQ(control->y(), 0);
        EXPECT_TRUE(control->visible());
        EXPECT_FALSE(control->fDisposed);
        EXPECT_EQ(control->fontFamily(), "Arial");
        EXPECT_EQ(control->fontSize(), 15.0);
        EXPECT_FALSE(control->fontBold());
        EXPECT_EQ(control->textColor(), rgb(1, 2, 3, 0));
        EXPECT_EQ(control->backgroundColor(), rgb(200, 201, 202, 0));
        EXPECT_EQ(following(*control), std::vector<bool>(4, true));
    }
}

TEST_F(ControlModelTest, InitStylesThenShowsWithoutResizingOrRedrawing) {
    // Built by hand instead of through newProbe, which would clear the very entries checked here.
    auto control = std::make_shared<ProbeControl>(log, "c");
    control->init();
    // The realign comes from showing; the native window keeps its size until
    // the first layout.
    EXPECT_EQ(log, (Log{"c.initStyle", "c.visible 1", "c.realign"}));
}

TEST_F(ControlModelTest, SettingASizePinsThatAxisAndLaterLayoutsKeepIt) {
    auto control = newProbe("c");
    // Natural sizes that differ from the start size of 50, so it shows which axis follows its
    // content and which one is pinned.
    control->fNaturalWidth = 200;
    control->fNaturalHeight = 90;
    control->widthMode(WidthMode_Auto);
    control->heightMode(HeightMode_Auto);

    control->width(80);
    EXPECT_EQ(control->widthMode(), WidthMode_Static);
    EXPECT_EQ(control->heightMode(), HeightMode_Auto);
    // Width is now Static and keeps 80, while the Auto height takes the smaller of its natural 90
    // and the offered 300.
    control->relayout(300, 300);
    EXPECT_EQ(control->width(), 80);
    EXPECT_EQ(control->height(), 90);

    control->height(30);
    EXPECT_EQ(control->heightMode(), HeightMode_Static);
    log.clear();
    // With both axes pinned, relayout has nothing to decide and leaves out setSize altogether.
    control->relayout(300, 300);
    EXPECT_EQ(control->width(), 80);
    EXPECT_EQ(control->height(), 30);
    EXPECT_EQ(count("c.setSize 80 30"), 0) << "a Static x Static control is not resized";
}

TEST_F(ControlModelTest, SettingWidthOrHeightKeepsTheOtherAxis) {
    auto control = newProbe("c");
    control->setSize(60, 40);
    log.clear();
    control->width(80);
    control->height(25);
    // Each setter resizes through setSize with the other axis's current value. The first realign
    // comes from setSize itself, the second from the layout that the setter then triggers.
    EXPECT_EQ(log, (Log{"c.setSize 80 40", "c.realign", "c.realign", "c.setSize 80 25", "c.realign", "c.realign"}));
}

// The mode picks a base size, and a negative natural size is returned as it is, before any limit.
// Otherwise the minimum raises the size first and a positive maximum lowers it last: size 30 with
// minimum 50 and maximum 40 becomes 50, then 40.
TEST_F(ControlModelTest, WantedSizeAppliesLimitsToTheSizeTheModeChooses) {
    struct Case {
        const char* what;
        WidthMode mode;
        int64_t size;
        int64_t natural;
        int64_t min;
        int64_t max;
        int64_t wanted;
    };
    const Case cases[] = {
        {"static starts from the current size", WidthMode_Static, 30, 70, 0, 0, 30},
        {"auto starts from the natural size", WidthMode_Auto, 30, 70, 0, 0, 70},
        {"fill starts from the natural size", WidthMode_Fill, 30, 70, 0, 0, 70},
        {"expand starts from the natural size", WidthMode_Expand, 30, 70, 0, 0, 70},
        {"minimum raises", WidthMode_Static, 30, 70, 40, 0, 40},
        {"a maximum of 0 is no cap", WidthMode_Static, 300, 70, 0, 0, 300},
        {"a negative maximum is no cap", WidthMode_Static, 300, 70, 0, -5, 300},
        {"maximum lowers", WidthMode_Auto, 30, 120, 0, 100, 100},
        {"maximum beats a larger minimum", WidthMode_Static, 30, 70, 50, 40, 40},
        {"unknown natural size ignores the minimum", WidthMode_Auto, 30, -1, 100, 0, -1},
        {"unknown natural size ignores the maximum", WidthMode_Expand, 30, -1, 0, 20, -1},
        {"limits equal to the size", WidthMode_Static, 30, 70, 30, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other axis gets values that would show if the axes were mixed up.
        auto alongWidth = newProbe("w");
        // The fields are written directly because the setters would also trigger layouts and
        // change the mode.
        alongWidth->fWidth = c.size;
        alongWidth->fWidthMode = c.mode;
        alongWidth->fNaturalWidth = c.natural;
        alongWidth->fMinWidth = c.min;
        alongWidth->fMaxWidth = c.max;
        alongWidth->fHeight = 999;
        alongWidth->fNaturalHeight = 888;
        alongWidth->fMinHeight = 777;
        EXPECT_EQ(alongWidth->wantedWidth(), c.wanted);

        auto alongHeight = newProbe("h");
        alongHeight->fHeight = c.size;
        // The cast lets one table serve both axes. It relies on the width and height modes having
        // the same numeric values for corresponding names.
        alongHeight->fHeightMode = static_cast<HeightMode>(c.mode);
        alongHeight->fNaturalHeight = c.natural;
        alongHeight->fMinHeight = c.min;
        alongHeight->fMaxHeight = c.max;
        alongHeight->fWidth = 999;
        alongHeight->fNaturalWidth = 888;
        alongHeight->fMinWidth = 777;
        EXPECT_EQ(alongHeight->wantedHeight(), c.wanted);
    }
}

// Fill and Expand take the offer, Static keeps its current size, and Auto takes the smaller of
// natural size and offer, or the whole offer when the natural size is -1. A natural 120 x 20
// offered 100 x 60 becomes 100 x 20.
TEST_F(ControlModelTest, RelayoutSizesTheNonStaticAxesToTheOfferedSpace) {
    struct Case {
        const char* what;
        WidthMode widthMode;
        HeightMode heightMode;
        int64_t naturalWidth;
        int64_t naturalHeight;
        std::optional<std::string> setSize;  // unset: setSize is not called
    };
    // Every control starts 50 x 50 with minimum 90 x 90 and maximum 10 x 10,
    // limits that relayout must not apply; the offer is 100 x 60.
    const Case cases[] = {
        {"auto takes a natural size that fits", WidthMode_Auto, HeightMode_Auto, 30, 20, "setSize 30 20"},
        {"auto takes no more than offered", WidthMode_Auto, HeightMode_Auto, 120, 20, "setSize 100 20"},
        {"auto takes the offer when natural is unknown", WidthMode_Auto, HeightMode_Auto, -1, 20, "setSize 100 20"},
        {"auto takes exactly the offer", WidthMode_Auto, HeightMode_Auto, 100, 60, "setSize 100 60"},
        {"auto height over the offer", WidthMode_Auto, HeightMode_Auto, 30, 61, "setSize 30 60"},
        {"fill and expand take the offer", WidthMode_Fill, HeightMode_Expand, 10, 10, "setSize 100 60"},
        {"static width stays", WidthMode_Static, HeightMode_Fill, 10, 10, "setSize 50 60"},
        {"static height stays", WidthMode_Expand, HeightMode_Static, 10, 10, "setSize 100 50"},
        {"static on both axes does nothing", WidthMode_Static, HeightMode_Static, 10, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto control = newProbe("c");
        control->fWidthMode = c.widthMode;
        control->fHeightMode = c.heightMode;
        control->fNaturalWidth = c.naturalWidth;
        control->fNaturalHeight = c.naturalHeight;
        // The contradictory limits make misuse visible: had relayout applied them, the sizes would
        // be pulled to 90 or 10 instead of the values in the table.
        control->fMinWidth = control->fMinHeight = 90;
        control->fMaxWidth = control->fMaxHeight = 10;
        control->relayout(100, 60);
        // The whole log is compared, so the resize has to happen exactly once and bring exactly
        // one realignment with it.
        if (c.setSize)
            EXPECT_EQ(log, (Log{"c.relayout 100 60", "c." + *c.setSize, "c.realign"}));
        else
            EXPECT_EQ(log, (Log{"c.relayout 100 60"}));
    }
}

TEST_F(ControlModelTest, RelayoutResizesEvenToTheCurrentSizeSoThatChildrenRealign) {
    auto control = newProbe("c");
    control->fWidthMode = WidthMode_Fill;
    control->fHeightMode = HeightMode_Fill;
    // Already at the size about to be offered, so a shortcut for an unchanged size would drop both
    // entries counted below. Realignment happens inside setSize, so skipping the call would skip
    // the children too.
    control->setSize(100, 60);
    log.clear();
    control->relayout(100, 60);
    EXPECT_EQ(count("c.setSize 100 60"), 1);
    EXPECT_EQ(count("c.realign"), 1);
}

// These two only store, and setSize also realigns the control's own children. The layout can
// therefore place a child with them without starting another pass through the parent; the log
// holds no entry for the parent although it is set.
TEST_F(ControlModelTest, SetSizeAndSetPositionStoreWithoutRelayingOutTheParent) {
    auto parent = newProbe("parent");
    auto child = newProbe("child");
    child->fParentControl = parent;

    child->setSize(70, 30);
    child->setPosition(5, 6);
    EXPECT_EQ(log, (Log{"child.setSize 70 30", "child.realign"}));
    EXPECT_EQ(child->width(), 70);
    EXPECT_EQ(child->height(), 30);
    EXPECT_EQ(child->x(), 5);
    EXPECT_EQ(child->y(), 6);
}

TEST_F(ControlModelTest, MovingAControlOutsideAContainerFailsAndChangesNothing) {
    auto control = newProbe("c");
    // setPosition makes no check for a container, unlike the x and y setters below, so it can give
    // the control a position that a failed move must leave alone.
    control->setPosition(3, 4);
    const std::string expected = "Control cannot be moved, when it is not inside a container.";
    EXPECT_EQ(errorMessage([&] { control->x(100); }), expected);
    EXPECT_EQ(errorMessage([&] { control->y(100); }), expected);
    EXPECT_EQ(control->x(), 3);
    EXPECT_EQ(control->y(), 4);
}

// Text is split at "\r\n", "\r" or "\n", each line is measured by itself and the largest width
// wins. The model peer counts 7 per byte, so "ab\r\ncde" measures 14 and 21 and yields 21.
TEST_F(ControlModelTest, TextWidthIsTheWidestLine) {
    struct Case {
        std::string text;
        int64_t width;
        Log lines;
    };
    // "\r\n" is one break, but "\n\r" is two and so gives three empty lines. A break at the end
    // adds an empty last line, and in "x\r\r\ny" the first "\r" stands alone while the second
    // pairs with "\n".
    const Case cases[] = {
        {"ab\r\ncde", 21, {"[ab]", "[cde]"}},
        {"abc\n", 21, {"[abc]", "[]"}},
        {"", 0, {"[]"}},
        {"abcd", 28, {"[abcd]"}},
        {"a\rbb\nccc\r\ndddd", 28, {"[a]", "[bb]", "[ccc]", "[dddd]"}},
        {"\r\n", 0, {"[]", "[]"}},
        {"\n\r", 0, {"[]", "[]", "[]"}},
        {"x\r\r\ny", 7, {"[x]", "[]", "[y]"}},
        {"\r", 0, {"[]", "[]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        auto control = newProbe("c");
        EXPECT_EQ(control->getTextWidth(c.text), c.width);
        Log expected;
        // Checks the lines passed on as well as the maximum, since a wrong split can still produce
        // the right width.
        for (const auto& line : c.lines) expected.push_back("c.line " + line);
        EXPECT_EQ(log, expected);
    }
}

TEST_F(ControlModelTest, CoreTextMeasurementCountsUtf8Bytes) {
    auto control = test::modelControl();
    control->init();
    EXPECT_EQ(control->getTextLineWidth("\xC3\xA4z"), 21);  // "äz": three bytes
    // The single-line measurement does not split: the break counts as one more byte, giving 3 x 7
    // = 21.
    EXPECT_EQ(control->getTextLineWidth("a\nb"), 21);
    EXPECT_EQ(control->getTextLineHeight(), 20);
}

TEST_F(ControlModelTest, DisposeWithoutHandlerDestroysAndMarksDisposed) {
    auto parent = newProbe("parent");
    auto control = newProbe("c");
    control->fParentControl = parent;
    control->dispose();
    // The parent's log stays empty as well, so disposing a child causes no layout of its parent.
    EXPECT_EQ(log, (Log{"c.destroy"}));
    EXPECT_TRUE(control->fDisposed);
    EXPECT_EQ(control->parentControl(), parent) << "dispose does not detach";
}

TEST_F(ControlModelTest, DisposeHandlerRunsBeforeDestroyAndSeesTheControlNotYetDisposed) {
    auto control = newProbe("c");
    int calls = 0;
    // Captures by reference. A handler that held the shared pointer by value would sit inside the
    // control it keeps alive.
    control->onDispose([&](ControlDisposeEvent& event) {
        ++calls;
        EXPECT_EQ(event.control, control);
        EXPECT_FALSE(control->fDisposed);
        log.push_back("handler");
    });
    control->dispose();
    EXPECT_EQ(calls, 1);
    // The full order is handler, then destroy, then the disposed mark, so a handler can still use
    // the control as a live one.
    EXPECT_EQ(log, (Log{"handler", "c.destroy"}));
    EXPECT_TRUE(control->fDisposed);
}

// The nested call arrives while fDisposed is still false, as the handler test above shows, so that
// flag alone cannot be what stops the handler from running again. The later outer call must do
// nothing either.
TEST_F(ControlModelTest, DisposeRunsOnceEvenWhenItsHandlerDisposesAgain) {
    auto control = newProbe("c");
    int calls = 0;
    control->onDispose([&](ControlDisposeEvent&) {
        ++calls;
        control->dispose();
    });
    control->dispose();
    control->dispose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (Log{"c.destroy"}));
}

// The handler's exception is held back until cleanup is complete: destroy runs, the control is
// marked, and only then does the caller see the error.
TEST_F(ControlModelTest, AFailingDisposeHandlerStillDestroysAndRaisesAfterwards) {
    auto control = newProbe("c");
    control->onDispose([](ControlDisposeEvent&) { throw Exception("handler failed"); });
    EXPECT_EQ(errorMessage([&] { control->dispose(); }), "handler failed");
    EXPECT_EQ(log, (Log{"c.destroy"}));
    EXPECT_TRUE(control->fDisposed);
}

// Sizes the system's fonts cannot take, and numbers that are no size.
const double refusedFontSizes[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   -1.0,
                                   0.0,
                                   32768.0,
                                   1e9,
                                   2147483648.0,
                                   1e300};

TEST_F(ControlModelTest, AFontSizeThatIsNoPixelSizeIsRefusedAndChangesNothing) {
    auto control = newProbe("c");
    // A known valid size to fall back on, which shows that a refused value is not stored before
    // the check.
    control->fontSize(12.0);
    log.clear();
    for (double size : refusedFontSizes) {
        SCOPED_TRACE(size);
        std::string error = errorMessage([&] { control->fontSize(size); });
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The printed form of the number is left open here and pinned for -1 below.
        EXPECT_EQ(error.rfind("Invalid font size: ", 0), 0u) << error;
        EXPECT_EQ(control->fontSize(), 12.0);
    }
    EXPECT_EQ(errorMessage([&] { control->fontSize(-1.0); }),
              "Invalid font size: -1. A font size is a number of pixels greater than 0 and at most 32767.");
    EXPECT_TRUE(log.empty()) << "nothing was laid out again";
    // The lower bound is exclusive zero, not one whole pixel, so fractions below 1 are accepted.
    control->fontSize(0.5);
    EXPECT_EQ(control->fontSize(), 0.5);
}

TEST_F(ControlModelTest, DisposingASlotDisposesItsControlAndClearsIt) {
    auto probe = newProbe("c");
    std::weak_ptr<Control> watch = probe;
    // Moving empties the probe variable and leaves the slot as the only owner. Without that the
    // weak pointer could not expire when the slot is cleared.
    std::shared_ptr<Control> slot = std::move(probe);
    slot->onDispose([&](ControlDisposeEvent&) { log.push_back("handler"); });

    // The free function takes the slot by reference: it disposes the control and then sets the
    // caller's pointer to null.
    dispose(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(log, (Log{"handler", "c.destroy"}));
    EXPECT_TRUE(watch.expired()) << "the slot held the only reference";

    dispose(slot);
    EXPECT_EQ(log.size(), 2u) << "an empty slot disposes nothing";
}

// Colours only redraw, font changes lay out only if an axis uses the natural size, and visibility,
// limits and modes lay out in any mode. For example, a new font family realigns a Fill x Expand
// control once and an Expand x Expand control not at all.
TEST_F(ControlModelTest, OnlySizeAndArrangementChangesRelayoutUnconditionally) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Control&);
        int64_t realignsWhenStatic;
        int64_t realignsWhenAuto;
        int64_t redraws;
    };
    const Case cases[] = {
        {"textColor", [](Control& c) { c.textColor(rgb(9, 9, 9)); }, 0, 0, 1},
        {"setTextColor", [](Control& c) { c.setTextColor(rgb(9, 9, 9)); }, 0, 0, 1},
        {"backgroundColor", [](Control& c) { c.backgroundColor(rgb(9, 9, 9)); }, 0, 0, 1},
        {"setBackgroundColor", [](Control& c) { c.setBackgroundColor(rgb(9, 9, 9)); }, 0, 0, 1},
        // Every font change, also one the application passes on from a
        // changed default, is a change of the wanted size: one layout each.
        {"fontFamily", [](Control& c) { c.fontFamily("Courier"); }, 0, 1, 0},
        {"setFontFamily", [](Control& c) { c.setFontFamily("Courier"); }, 0, 1, 0},
        {"fontSize", [](Control& c) { c.fontSize(30.0); }, 0, 1, 0},
        {"setFontSize", [](Control& c) { c.setFontSize(30.0); }, 0, 1, 0},
        {"fontBold", [](Control& c) { c.fontBold(true); }, 0, 1, 0},
        {"setFontBold", [](Control& c) { c.setFontBold(true); }, 0, 1, 0},
        {"initStyle", [](Control& c) { c.initStyle(); }, 0, 2, 0},  // the family, then the size
        {"visible", [](Control& c) { c.visible(false); }, 1, 1, 0},
        {"minWidth", [](Control& c) { c.minWidth(10); }, 1, 1, 0},
        {"minHeight", [](Control& c) { c.minHeight(10); }, 1, 1, 0},
        {"maxWidth", [](Control& c) { c.maxWidth(10); }, 1, 1, 0},
        {"maxHeight", [](Control& c) { c.maxHeight(10); }, 1, 1, 0},
        {"widthMode", [](Control& c) { c.widthMode(c.widthMode()); }, 1, 1, 0},
        {"heightMode", [](Control& c) { c.heightMode(c.heightMode()); }, 1, 1, 0},
        {"xScrollPos", [](Control& c) { c.xScrollPos(10); }, 0, 0, 0},
        {"scrollableHeight", [](Control& c) { c.scrollableHeight(10); }, 0, 0, 0},
    };
    // isAuto: an axis uses the natural size, as Auto and Fill (for the
    // container's natural size) do.
    struct Modes {
        WidthMode width;
        HeightMode height;
        bool isAuto;
    };
    for (Modes modes : {Modes{WidthMode_Static, HeightMode_Static, false},
                        Modes{WidthMode_Expand, HeightMode_Expand, false},
                        Modes{WidthMode_Fill, HeightMode_Expand, true},
                        Modes{WidthMode_Auto, HeightMode_Static, true},
                        Modes{WidthMode_Static, HeightMode_Auto, true}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " with modes " + std::string(name(modes.width)) + " x " +
                         std::string(name(modes.height)));
            auto control = newProbe("c");
            // Written to the fields so that choosing the modes adds no realign entry to the count.
            control->fWidthMode = modes.width;
            control->fHeightMode = modes.height;
            c.change(*control);
            // The probe has no window or parent, so each layout it triggers appears as exactly one
            // realign entry.
            EXPECT_EQ(count("c.realign"), modes.isAuto ? c.realignsWhenAuto : c.realignsWhenStatic);
            EXPECT_EQ(count("c.redraw"), c.redraws);
        }
    }
}

TEST_F(ControlModelTest, OwnStyleValuesStopFollowingTheDefaultsButInternalSettersDoNot) {
    auto control = newProbe("c");
    // The set-prefixed setters change the value but leave the follow flag alone, so the control
    // still counts as using the defaults.
    control->setFontFamily("Courier");
    control->setFontSize(30.0);
    control->setFontBold(true);
    control->setTextColor(rgb(10, 20, 30));
    control->setBackgroundColor(rgb(40, 50, 60));
    EXPECT_EQ(control->fontFamily(), "Courier");
    EXPECT_EQ(control->fontSize(), 30.0);
    EXPECT_TRUE(control->fontBold());
    EXPECT_EQ(control->textColor(), rgb(10, 20, 30));
    EXPECT_EQ(control->backgroundColor(), rgb(40, 50, 60));
    EXPECT_EQ(following(*control), std::vector<bool>(4, true));

    struct Case {
        const char* what;
        void (*change)(Control&);
        // An index into the vector returned by following, so its order has to match that function.
        size_t owned;  // the value in following() that stops following
    };
    const Case cases[] = {
        {"fontFamily", [](Control& c) { c.fontFamily("Times"); }, 0},
        {"fontSize", [](Control& c) { c.fontSize(8.5); }, 1},
        {"textColor", [](Control& c) { c.textColor(rgb(1, 1, 1)); }, 2},
        {"backgroundColor", [](Control& c) { c.backgroundColor(rgb(2, 2, 2)); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = newProbe("fresh");
        c.change(*fresh);
        std::vector<bool> expected(4, true);
        // Just one flag may drop: choosing an own font size, say, must leave family and colours
        // following.
        expected[c.owned] = false;
        EXPECT_EQ(following(*fresh), expected);
    }
    auto fresh = newProbe("fresh");
    fresh->fontBold(true);
    EXPECT_TRUE(fresh->fontBold());
    EXPECT_EQ(following(*fresh), std::vector<bool>(4, true)) << "boldness has no default to follow";
}

TEST_F(ControlModelTest, InitStyleTakesTheCurrentDefaultsAgainWithoutRedrawing) {
    auto control = newProbe("c");
    control->fontFamily("Courier");
    control->fontSize(30.0);
    control->textColor(rgb(10, 20, 30));
    control->backgroundColor(rgb(40, 50, 60));
    // Changed after the control has its own values, so reading these back proves that initStyle
    // reads the defaults at the time of the call.
    fDefaultFontFamily = "Tahoma";
    fDefaultFontSize = 22.5;
    fDefaultTextColor = rgb(7, 7, 7, 0);
    fDefaultBackgroundColor = rgb(8, 8, 8, 0);
    log.clear();

    // Own values are discarded and the follow flags set again. The colours change too, yet no
    // redraw is requested from here.
    control->initStyle();
    EXPECT_EQ(count("c.redraw"), 0);
    EXPECT_EQ(control->fontFamily(), "Tahoma");
    EXPECT_EQ(control->fontSize(), 22.5);
    EXPECT_EQ(control->textColor(), rgb(7, 7, 7, 0));
    EXPECT_EQ(control->backgroundColor(), rgb(8, 8, 8, 0));
    EXPECT_EQ(following(*control), std::vector<bool>(4, true));
}

TEST_F(ControlModelTest, ShownScrollBarsTakeRoomFromTheVisibleSize) {
    struct Case {
        bool xEnabled;
        bool yEnabled;
        int64_t xSpace;
        int64_t ySpace;
    };
    // A vertical bar takes width, a horizontal one height.
    for (Case c : {Case{false, false, 0, 0}, Case{true, false, 0, 17}, Case{false, true, 17, 0},
                   Case{true, true, 17, 17}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.xEnabled << " y " << c.yEnabled);
        auto control = newProbe("c");
        control->setSize(200, 100);
        control->fXScrollEnabled = c.xEnabled;
        control->fYScrollEnabled = c.yEnabled;
        EXPECT_EQ(control->xScrollbarSpace(), c.xSpace);
        EXPECT_EQ(control->yScrollbarSpace(), c.ySpace);
        EXPECT_EQ(control->visibleWidth(), 200 - c.xSpace);
        EXPECT_EQ(control->visibleHeight(), 100 - c.ySpace);
    }
}

TEST_F(ControlModelTest, ScrollSettersStore) {
    auto control = newProbe("c");
    // Stored as given while the scrollable width is still -1; the setter does not limit the
    // position to the scrollable size.
    control->xScrollPos(5);
    control->yScrollPos(6);
    control->scrollableWidth(300);
    control->scrollableHeight(400);
    EXPECT_EQ(control->xScrollPos(), 5);
    EXPECT_EQ(control->yScrollPos(), 6);
    EXPECT_EQ(control->scrollableWidth(), 300);
    EXPECT_EQ(control->scrollableHeight(), 400);
}

TEST_F(ControlModelTest, OnlyTheTopMostControlStoresTheWindow) {
    auto window = test::unlistedModelWindow();
    auto other = test::unlistedModelWindow();
    auto top = newProbe("top");
    auto middle = newProbe("middle");
    auto leaf = newProbe("leaf");
    window->control(top);
    // Links are set from child to parent only, and this does not register the child with the
    // parent, which is why childControls stays empty at the end.
    middle->fParentControl = top;
    leaf->fParentControl = middle;
    leaf->fParentWindow = other;  // stale: the chain of parents decides

    EXPECT_EQ(top->parentWindow(), window);
    // The lookup climbs from leaf through middle to top and takes the window stored there,
    // ignoring the different one stored on leaf itself.
    EXPECT_EQ(leaf->parentWindow(), window);
    EXPECT_EQ(leaf->parentControl(), middle);
    EXPECT_EQ(top->parentControl(), nullptr);
    EXPECT_EQ(newProbe("alone")->parentWindow(), nullptr);
    EXPECT_TRUE(top->childControls().empty());
}

TEST_F(ControlModelTest, BackReferencesDoNotKeepParentsAlive) {
    auto leaf = newProbe("leaf");
    {
        auto window = test::unlistedModelWindow();
        auto parent = newProbe("parent");
        window->control(parent);
        leaf->fParentControl = parent;
        // Confirms that the link works while its targets live; otherwise the null results after
        // the block would prove nothing.
        ASSERT_NE(leaf->parentWindow(), nullptr);
    }
    // Once the block ends, its window and parent are gone, since leaf's references do not own
    // them, and the lookups then give null instead of a dangling pointer.
    EXPECT_EQ(leaf->parentControl(), nullptr);
    EXPECT_EQ(leaf->parentWindow(), nullptr);
}

TEST_F(ControlModelTest, EventEntriesCallTheHandlerWhenOneIsSet) {
    auto control = newProbe("c");
    DrawEvent draw{control};
    MouseEvent down{control, MouseButton_Right, 3, 4};
    MouseEvent up{control, MouseButton_Middle, 5, 6};
    ClickEvent click{control};
    KeyboardEvent key{nullptr, control, Key_A, 'a', "a", false};

    // Without handlers nothing happens.
    control->handleDrawEvent(draw);
    control->handleMouseButtonDownEvent(down);
    control->handleMouseButtonUpEvent(up);
    control->handleClickEvent(click);
    control->handleKeyDownEvent(key);
    EXPECT_FALSE(key.handled);

    // Untyped addresses let one list hold events of different types. Matching addresses show that
    // handlers receive the caller's own object, not a copy.
    std::vector<const void*> seen;
    control->onDraw([&](DrawEvent& e) { seen.push_back(&e); });
    control->onMouseButtonDown([&](MouseEvent& e) { seen.push_back(&e); });
    control->onMouseButtonUp([&](MouseEvent& e) { seen.push_back(&e); });
    control->onClick([&](ClickEvent& e) { seen.push_back(&e); });
    control->onKeyDown([&](KeyboardEvent& e) {
        seen.push_back(&e);
        e.handled = true;
    });
    control->handleDrawEvent(draw);
    control->handleMouseButtonDownEvent(down);
    control->handleMouseButtonUpEvent(up);
    control->handleClickEvent(click);
    control->handleKeyDownEvent(key);
    EXPECT_EQ(seen, (std::vector<const void*>{&draw, &down, &up, &click, &key}));
    EXPECT_TRUE(key.handled) << "the handler marks the caller's record";

    // Assigning null empties the slot, and the getter then yields a handler that tests as false.
    // The next click must leave the list at 5 entries.
    control->onClick(nullptr);
    EXPECT_FALSE(control->onClick());
    control->handleClickEvent(click);
    EXPECT_EQ(seen.size(), 5u);
}

// A handler that clears or replaces its own slot finishes with what it
// captured still alive; the next event reaches what the slot holds then.
TEST_F(ControlModelTest, AHandlerMayClearOrReplaceItsOwnSlotWhileItRuns) {
    auto control = newProbe("c");
    ClickEvent click{control};
    std::vector<std::string> seen;
    auto marker = std::make_shared<std::string>("first");
    // The marker is captured by value, so once the local pointer is reset the closure alone keeps
    // the string alive. Replacing the slot must therefore not destroy the running closure, or the
    // read of the marker after it would touch freed memory.
    control->onClick([&seen, &control, marker](ClickEvent&) {
        control->onClick([&seen](ClickEvent&) { seen.push_back("second"); });
        seen.push_back(*marker);  // the closure is still the one running
    });
    marker.reset();
    control->handleClickEvent(click);
    // The first click ran the original handler, which installed its replacement; this one reaches
    // the replacement and adds "second".
    control->handleClickEvent(click);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));

    control->onClick([&](ClickEvent&) {
        control->onClick(nullptr);
        seen.push_back("cleared");
    });
    control->handleClickEvent(click);
    // The slot was cleared during the previous click, so this one adds nothing and the list stays
    // at 3 entries.
    control->handleClickEvent(click);
    EXPECT_EQ(seen.back(), "cleared");
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(control->onClick());
}

// A cursor outside the named shapes is refused and the shape kept.
TEST_F(ControlModelTest, ACursorOutsideTheShapesIsRefused) {
    auto control = newProbe("a");
    // Set beforehand so that a refused call which stored its value before checking would show in
    // the comparison below.
    control->cursor(Cursor_Hand);
    for (int value : {10, 200, 255}) {
        EXPECT_EQ(errorMessage([&] { control->cursor(static_cast<Cursor>(value)); }),
                  "Invalid cursor: " + std::to_string(value) + ".");
        EXPECT_EQ(control->cursor(), Cursor_Hand);
    }
}

// The full propagation lays the window out once per level, then realigns
// every ancestor from the top down; the passes that would change nothing
// are left out, unless the layout's caches are off.
TEST_F(ControlModelTest, ChangeRelaysOutTheWindowThenRealignsAncestorsTopDown) {
    auto window = test::unlistedModelWindow();
    window->fClientWidth = 300;
    window->fClientHeight = 200;
    auto top = newProbe("top");
    auto middle = newProbe("middle");
    auto leaf = newProbe("leaf");
    top->fWidthMode = WidthMode_Fill;
    top->fHeightMode = HeightMode_Fill;
    window->control(top);
    middle->fParentControl = top;
    leaf->fParentControl = middle;
    // What one layout of the window logs. It stops at top because the probe's realignment does not
    // go on to its children.
    const Log windowRelayout = {"top.relayout 300 200", "top.setSize 300 200", "top.realign"};
    // Sized to the client area once, which changes top's size and so what
    // a Fill control wants: the window is laid out until that settles.
    triggerRelayout(*window);
    // The first layout has settled top at 300 x 200, so the entries that follow come from the
    // change on leaf alone.
    log.clear();

    triggerRelayout(*leaf);
    Log expected = windowRelayout;
    // The window's layout has already realigned top, so only the two levels below it still need
    // it: three entries, then two more.
    expected.insert(expected.end(), {"middle.realign", "leaf.realign"});
    EXPECT_EQ(log, expected) << "the window's layout changed nothing: it is not repeated, nor top's realignment";

    log.clear();
    // A global switch that TearDown does not reset, so it is turned back on by hand right after
    // the call.
    layoutCachesEnabled = false;
    triggerRelayout(*leaf);
    layoutCachesEnabled = true;
    expected.clear();
    // Three levels, leaf, middle and top, each lay the window out again, giving 3 x 3 entries; the
    // 3 realignments from the top down bring the log to 12.
    for (int level = 0; level < 3; ++level) expected.insert(expected.end(), windowRelayout.begin(), windowRelayout.end());
    expected.insert(expected.end(), {"top.realign", "middle.realign", "leaf.realign"});
    EXPECT_EQ(log, expected);
}

TEST_F(ControlModelTest, ChangeOutsideAWindowOnlyRealignsTheChain) {
    auto top = newProbe("top");
    auto leaf = newProbe("leaf");
    leaf->fParentControl = top;
    triggerRelayout(*leaf);
    // With no window there is no client area to offer, so neither relayout nor setSize appears,
    // only the realignment from the topmost control down.
    EXPECT_EQ(log, (Log{"top.realign", "leaf.realign"}));
}

// A Fill axis counts: the container's natural size reads a Fill child's.
TEST_F(ControlModelTest, RelayoutIfModeIsAutoNeedsAnAxisUsingTheNaturalSize) {
    struct Case {
        WidthMode width;
        HeightMode height;
        bool relayout;
    };
    // One axis on Auto or Fill is enough, while Static and Expand count for nothing in any
    // pairing: Static x Expand stays quiet, Expand x Fill lays out.
    for (Case c : {Case{WidthMode_Static, HeightMode_Static, false}, Case{WidthMode_Expand, HeightMode_Expand, false},
                   Case{WidthMode_Static, HeightMode_Expand, false}, Case{WidthMode_Fill, HeightMode_Expand, true},
                   Case{WidthMode_Expand, HeightMode_Fill, true}, Case{WidthMode_Auto, HeightMode_Static, true},
                   Case{WidthMode_Fill, HeightMode_Auto, true}, Case{WidthMode_Auto, HeightMode_Auto, true}}) {
        SCOPED_TRACE(std::string(name(c.width)) + " x " + std::string(name(c.height)));
        auto control = newProbe("c");
        control->fWidthMode = c.width;
        control->fHeightMode = c.height;
        triggerRelayoutIfModeIsAuto(*control);
        EXPECT_EQ(count("c.realign"), c.relayout ? 1 : 0);
    }
}

}  // namespace
}  // namespace orvo
