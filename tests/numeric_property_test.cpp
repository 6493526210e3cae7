// Every numeric property of a window, a control and a container, set to the
// values at and beyond the edges of what the system takes. A refused value
// changes nothing; whatever was set, the window still takes a new child, a
// caption change and a resize, and its native windows are where the
// model says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "native_container.h"
#include "error_bridge.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::errorOf;

// A column filling the window: a plain container holding a label that can
// be placed freely, and a label below it.
struct Scene {
    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::shared_ptr<Container> plain;
    std::shared_ptr<Label> child;
    std::shared_ptr<Label> caption;
};

struct Property {
    std::string name;
    std::function<int64_t(Scene&)> get;
    std::function<void(Scene&, int64_t)> set;
};

void PrintTo(const Property& property, std::ostream* out) { *out << property.name; }

#define PROPERTY(target, name)                                                          \
    Property {                                                                          \
        #target "_" #name, [](Scene& s) { return s.target->name(); },                   \
            [](Scene& s, int64_t value) { s.target->name(value); }                      \
    }

constexpr int64_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t int32Min = std::numeric_limits<int32_t>::min();

const int64_t edgeValues[] = {
    0,
    -1,
    int32Max,
    int32Min,
    int64_t{1} << 31,
    -(int64_t{1} << 31) - 1,
    int64_t{1} << 40,
    -(int64_t{1} << 40),
    std::numeric_limits<int64_t>::max(),
    std::numeric_limits<int64_t>::min(),
};

bool fitsInt32(int64_t value) { return value >= int32Min && value <= int32Max; }

// The system keeps a child window's place within 16 bits. A scrolling
// container shows a child placed further on only once the view comes near
// it, which it does not in these tests: the window is hidden meanwhile. One
// placed further back (a negative padding or spacing) stays at the edge.
void expectOnScreenAsInTheModel(Control& control) {
    HWND handle = test::handleOf(control);
    test::Place place = test::modelPlace(control);
    if (place.x > INT16_MAX || place.y > INT16_MAX) {
        EXPECT_FALSE(IsWindowVisible(handle)) << "placed far out of the view";
        return;
    }
    place.x = std::max<int64_t>(place.x, INT16_MIN);
    place.y = std::max<int64_t>(place.y, INT16_MIN);
    EXPECT_EQ(test::nativePlace(handle), place) << "the screen follows the model";
}

class NumericProperty : public test::NativeWindowTest, public ::testing::WithParamInterface<Property> {
protected:
    Scene makeScene() {
        Scene s;
        s.window = makeWindow();
        s.window->width(400);
        s.window->height(300);
        s.column = newLayoutContainer(Layout_Vertical);
        s.column->widthMode(WidthMode_Fill);
        s.column->heightMode(HeightMode_Fill);
        s.window->add(s.column);
        s.plain = test::newPlainContainer();
        s.plain->width(200);
        s.plain->height(100);
        s.column->add(s.plain);
        s.child = newLabel("child");
        s.plain->add(s.child);
        s.caption = newLabel("caption");
        s.column->add(s.caption);
        return s;
    }

    // A new child, a caption change and a resize all complete, and the
    // content is laid out to the resized client area.
    void expectTheWindowStillWorks(Scene& s) {
        auto added = newLabel("added");
        EXPECT_EQ(errorOf([&] { s.column->add(added); }), "no error") << "adding a child";
        EXPECT_EQ(errorOf([&] { s.caption->text("a longer caption than before"); }), "no error")
            << "changing a caption";
        HWND handle = test::handleOf(s.window);
        SetWindowPos(handle, nullptr, 0, 0, 520, 380, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(errorOf([] { pRethrowPendingError(); }), "no error") << "resizing as a user does";
        RECT client{};
        GetClientRect(handle, &client);
        EXPECT_EQ(s.window->clientWidth(), client.right);
        EXPECT_EQ(s.window->clientHeight(), client.bottom);
        for (Control* control : {static_cast<Control*>(s.column.get()), static_cast<Control*>(added.get())})
            expectOnScreenAsInTheModel(*control);
    }
};

TEST_P(NumericProperty, RefusesWhatTheSystemCannotTakeAndKeepsWorking) {
    const Property& property = GetParam();
    for (int64_t value : edgeValues) {
        SCOPED_TRACE(property.name + " = " + std::to_string(value));
        Scene s = makeScene();
        int64_t before = property.get(s);
        std::string error = errorOf([&] { property.set(s, value); });
        if (fitsInt32(value)) {
            EXPECT_EQ(error, "no error");
        } else {
            EXPECT_EQ(error, "Value " + std::to_string(value) + " is out of the signed 32-bit range.");
            EXPECT_EQ(property.get(s), before) << "a refused value is not stored";
        }
        expectTheWindowStillWorks(s);
        for (auto& window : windows) window->dispose();
        windows.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Window, NumericProperty,
                         ::testing::Values(PROPERTY(window, x), PROPERTY(window, y), PROPERTY(window, width),
                                           PROPERTY(window, height)),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Control, NumericProperty,
                         ::testing::Values(PROPERTY(child, x), PROPERTY(child, y), PROPERTY(child, width),
                                           PROPERTY(child, height), PROPERTY(child, minWidth),
                                           PROPERTY(child, minHeight), PROPERTY(child, maxWidth),
                                           PROPERTY(child, maxHeight), PROPERTY(caption, minWidth),
                                           PROPERTY(caption, minHeight), PROPERTY(caption, width),
                                           PROPERTY(caption, height)),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Container, NumericProperty,
                         ::testing::Values(PROPERTY(column, padding), PROPERTY(column, spacing),
                                           PROPERTY(column, minWidth), PROPERTY(column, minHeight),
                                           PROPERTY(column, maxWidth), PROPERTY(column, maxHeight),
                                           PROPERTY(plain, width), PROPERTY(plain, height),
                                           PROPERTY(plain, xScrollPos), PROPERTY(plain, yScrollPos),
                                           PROPERTY(plain, scrollableWidth), PROPERTY(plain, scrollableHeight)),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvo
