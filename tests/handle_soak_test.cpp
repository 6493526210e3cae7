// A long, varied session of ordinary use: nested layout containers with
// frames coming and going, scrolling, widgets added, removed and disposed,
// images drawn, saved and loaded again, common dialogs and message boxes
// opened and cancelled. At the end the process holds as many GDI objects
// and native windows as before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "canvas.h"
#include "checkbox.h"
#include "dialogs.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "native_objects.h"
#include "native_window_test.h"
#include "progress_bar.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::liveGdiObjects;
using test::liveWindows;

// Cancels every dialog (and message box) the thread shows, from a thread
// timer, which fires inside the dialog's modal loop.
void CALLBACK cancelDialogs(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (test::className(window) == L"#32770" && IsWindowVisible(window))
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        },
        0);
}

template <class Body>
void whileCancellingDialogs(Body body) {
    UINT_PTR timer = SetTimer(nullptr, 0, 50, cancelDialogs);
    body();
    KillTimer(nullptr, timer);
}

class HandleSoak : public test::NativeWindowTest {
protected:
    void buildScene() {
        window = makeWindow();
        column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        window->show();
        for (int i = 0; i < 3; ++i) addNestedContainer();
    }

    // Everything the scene made goes: the window with its content, and the
    // images.
    void disposeScene() {
        window->dispose();
        window.reset();
        column.reset();
        containers.clear();
        images.clear();
        windows.clear();
        app.processEvents();
    }

    // One step of use, chosen by the random number.
    void step(int step) {
        switch (random() % 12) {
            case 0:
            case 1:
            case 2:
                addWidget(step);
                break;
            case 3:
                removeWidget();
                break;
            case 4:
                if (random() % 4 == 0 && containers.size() < 12) addNestedContainer();
                break;
            case 5:
                if (random() % 4 == 0) removeNestedContainer();
                break;
            case 6:
                changeFrame(step);
                break;
            case 7:
                scroll();
                break;
            case 8:
                // A resize lays out and paints everything: now and then.
                if (step % 40 == 0) {
                    window->width(400 + random() % 300);
                    window->height(300 + random() % 200);
                }
                break;
            case 9:
                drawImage(step);
                break;
            case 10:
                if (step % 20 == 0) saveAndLoadImage();
                break;
            default:
                app.processEvents();
                break;
        }
    }

    void addWidget(int step) {
        auto& target = containers[random() % containers.size()];
        std::string text = "Item " + std::to_string(step);
        std::shared_ptr<Control> widget;
        switch (random() % 5) {
            case 0:
                widget = newLabel(text);
                break;
            case 1:
                widget = newButton(text);
                break;
            case 2:
                widget = newCheckbox(text);
                break;
            case 3:
                widget = newTextBox(text);
                break;
            default:
                widget = newProgressBar();
                break;
        }
        if (random() % 3 == 0) widget->fontSize(10 + random() % 12);
        if (random() % 3 == 0) widget->backgroundColor(rgb(random() % 4 * 60, 120, 200));
        target->add(widget);
        if (target->childControls().size() > 12) removeWidgetFrom(*target);
    }

    // A widget, not one of the nested containers, which go their own way.
    void removeWidgetFrom(LayoutContainer& target) {
        auto children = target.childControls();
        std::erase_if(children, [&](const std::shared_ptr<Control>& child) {
            return std::find(containers.begin(), containers.end(), child) != containers.end();
        });
        if (children.empty()) return;
        auto child = children[random() % children.size()];
        target.remove(child);
        if (random() % 2 == 0) child->dispose();
    }

    void removeWidget() { removeWidgetFrom(*containers[random() % containers.size()]); }

    void addNestedContainer() {
        auto nested = newLayoutContainer(random() % 2 ? Layout_Vertical : Layout_Horizontal);
        nested->frame(newFrame("Group " + std::to_string(containers.size())));
        // A fixed height makes a longer column scroll.
        if (random() % 2 == 0) nested->height(120);
        auto parent = containers.empty() || random() % 2 ? column : containers[random() % containers.size()];
        parent->add(nested);
        containers.push_back(nested);
    }

    // One that holds no other nested container: the list stays exact.
    void removeNestedContainer() {
        if (containers.size() <= 2) return;
        auto nested = containers[random() % containers.size()];
        for (auto& each : containers)
            for (auto parent = each->parentControl(); parent; parent = parent->parentControl())
                if (parent == nested) return;
        std::erase(containers, nested);
        if (auto parent = std::dynamic_pointer_cast<Container>(nested->parentControl())) parent->remove(nested);
        nested->dispose();
    }

    void changeFrame(int step) {
        auto& target = containers[random() % containers.size()];
        switch (random() % 3) {
            case 0:
                if (auto frame = target->frame()) frame->text("Group at " + std::to_string(step));
                break;
            case 1:
                if (auto frame = target->frame()) frame->visible(!frame->visible());
                break;
            default:
                target->frame(newFrame("New frame " + std::to_string(step)));
                break;
        }
    }

    void scroll() {
        auto& target = containers[random() % containers.size()];
        target->yScrollPos(random() % 200);
        target->xScrollPos(random() % 50);
    }

    void drawImage(int step) {
        auto image = newImage();
        image->resize(20 + random() % 60, 20 + random() % 60);
        auto canvas = image->canvas();
        canvas->areaColor(rgb(step % 256, 0, 0, 255));
        canvas->drawRectArea(0, 0, 10, 10);
        canvas->drawText("x", 2, 2);
        canvas->setPixel(1, 1, rgb(0, 255, 0, 255));
        uint8_t* pixels = image->beginPixelDataAccess();
        pixels[0] = static_cast<uint8_t>(step);
        image->endPixelDataAccess();
        images.push_back(image);
        if (images.size() > 5) images.erase(images.begin());
    }

    void saveAndLoadImage() {
        if (images.empty()) return;
        images.back()->saveToPngFile(imagePath);
        auto loaded = newImage();
        loaded->loadFromFile(imagePath);
        images.push_back(loaded);
    }

    void openAndCancelDialogs() {
        whileCancellingDialogs([&] {
            OpenFileDialog open{"Soak", std::filesystem::temp_directory_path().string(), false, {}};
            run(open);
            SaveFileDialog save{};
            run(save);
            alert(window, "Soak", "Soak");
        });
    }

    unsigned random() { return generator(); }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::vector<std::shared_ptr<LayoutContainer>> containers;
    std::vector<std::shared_ptr<Image>> images;
    std::mt19937 generator{20261215};
    std::string imagePath =
        (std::filesystem::temp_directory_path() / ("orvo-soak-" + std::to_string(GetCurrentProcessId()) + ".png"))
            .string();
};

TEST_F(HandleSoak, TenThousandStepsOfUseLeaveNoGdiObjectOrWindowBehind) {
    // A first session: the system's own caches (fonts, dialog resources,
    // bitmaps of what it has drawn) fill up. Which states a session reaches
    // depends on when its layout passes run, so it is a quarter of the
    // second one long.
    buildScene();
    for (int i = 0; i < 2500; ++i) step(i);
    openAndCancelDialogs();
    disposeScene();
    size_t gdiObjects = liveGdiObjects();
    size_t nativeWindows = liveWindows();

    buildScene();
    constexpr int steps = 10000;
    for (int i = 0; i < steps; ++i) {
        step(i);
        if (i % 2500 == 0) openAndCancelDialogs();
    }
    EXPECT_GT(liveWindows(), nativeWindows + 10) << "the scene is not empty";
    disposeScene();
    std::filesystem::remove(imagePath);

    EXPECT_LE(liveGdiObjects(), gdiObjects + 2) << "a few objects may be Wine's own, made while other windows come "
                                                   "and go on the display";
    EXPECT_GE(liveGdiObjects() + 2, gdiObjects);
    EXPECT_EQ(liveWindows(), nativeWindows);
}

}  // namespace
}  // namespace orvo
