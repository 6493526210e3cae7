// A long, mixed run of every kind of widget the toolkit has, in random
// fonts, families, weights, colours and hints, added, removed, disposed and
// resized, with the window's bars replaced, and the events processed between
// steps. Nothing raises, and once the window is disposed the process holds
// as many GDI objects, native windows and GDI+ objects as before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app.h"
#include "button.h"
#include "canvas.h"
#include "checkbox.h"
#include "combo_box.h"
#include "date_picker.h"
#include "frame.h"
#include "image_view.h"
#include "label.h"
#include "layout_container.h"
#include "list_box.h"
#include "menu.h"
#include "native_objects.h"
#include "native_window_test.h"
#include "progress_bar.h"
#include "radio_button.h"
#include "slider.h"
#include "spin_box.h"
#include "splitter.h"
#include "status_bar.h"
#include "system_functions.h"
#include "tab_view.h"
#include "table_view.h"
#include "text_area.h"
#include "text_box.h"
#include "tool_bar.h"
#include "toolkit_session.h"
#include "tree_view.h"

namespace orvo {
namespace {

using test::liveGdiObjects;
using test::liveWindows;

// The GDI+ objects the toolkit holds: each made through the function table
// is noted by the pointer it returns, and forgotten when deleted.
std::set<void*> liveGdiplusObjects;
// Every one made, to show that the counting sees them.
size_t gdiplusObjectsMade = 0;

template <auto& slot>
struct GdiplusCreation {
    using Function = std::remove_reference_t<decltype(slot)>;
    static inline Function original = nullptr;

    template <class... Arguments>
    static Gdiplus::Status counting(Arguments... arguments) {
        Gdiplus::Status status = original(arguments...);
        // The object comes back through the last argument.
        auto last = std::get<sizeof...(Arguments) - 1>(std::tuple<Arguments...>(arguments...));
        if (status == Gdiplus::Ok && last && *last) {
            liveGdiplusObjects.insert(*last);
            ++gdiplusObjectsMade;
        }
        return status;
    }
    template <class... Arguments>
    static Function wrapperFor(Gdiplus::Status (*)(Arguments...)) {
        return &counting<Arguments...>;
    }
    static void install() {
        original = slot;
        slot = wrapperFor(slot);
    }
    static void remove() { slot = original; }
};

template <auto& slot>
struct GdiplusDeletion {
    using Function = std::remove_reference_t<decltype(slot)>;
    static inline Function original = nullptr;

    template <class Object>
    static Gdiplus::Status counting(Object* object) {
        liveGdiplusObjects.erase(object);
        return original(object);
    }
    static void install() {
        original = slot;
        slot = &counting;
    }
    static void remove() { slot = original; }
};

template <class... Hooks>
struct GdiplusHooks {
    GdiplusHooks() { (Hooks::install(), ...); }
    ~GdiplusHooks() { (Hooks::remove(), ...); }
};

using GdiplusCounting = GdiplusHooks<
    GdiplusCreation<sys::GdipCreateFontFamilyFromName>, GdiplusCreation<sys::GdipCreateFont>,
    GdiplusCreation<sys::GdipCreateSolidFill>, GdiplusCreation<sys::GdipCreatePen1>,
    GdiplusCreation<sys::GdipCreateFromHDC>, GdiplusCreation<sys::GdipCreateBitmapFromGraphics>,
    GdiplusCreation<sys::GdipGetImageGraphicsContext>, GdiplusCreation<sys::GdipCreateBitmapFromFile>,
    GdiplusCreation<sys::GdipCreateBitmapFromScan0>, GdiplusDeletion<sys::GdipDeleteFont>,
    GdiplusDeletion<sys::GdipDeleteFontFamily>, GdiplusDeletion<sys::GdipDeleteBrush>,
    GdiplusDeletion<sys::GdipDeletePen>, GdiplusDeletion<sys::GdipDeleteGraphics>,
    GdiplusDeletion<sys::GdipDisposeImage>>;

class MixedSoak : public test::NativeWindowTest {
protected:
    using Generator = std::mt19937;

    void buildScene(unsigned seed) {
        generator.seed(seed);
        window = makeWindow();
        window->width(640);
        window->height(480);
        column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        containers = {column};
        window->show();
    }

    void disposeScene() {
        window->dispose();
        window.reset();
        column.reset();
        containers.clear();
        widgets.clear();
        held.clear();
        app.processEvents();
    }

    unsigned random(unsigned below) { return generator() % below; }

    std::string name(const char* kind) { return std::string(kind) + " " + std::to_string(made++); }

    std::shared_ptr<Image> smallImage() {
        auto image = newImage();
        image->resize(16, 16);
        auto canvas = image->canvas();
        canvas->areaColor(rgb(random(256), 40, 90, 255));
        canvas->drawRectArea(0, 0, 16, 16);
        return image;
    }

    // One widget of a random kind, from the table of every kind.
    std::shared_ptr<Control> newWidget() {
        using Maker = std::function<std::shared_ptr<Control>()>;
        const std::vector<Maker> kinds = {
            [&] { return newLabel(name("Label")); },
            [&] { return newButton(name("Button")); },
            [&] { return newCheckbox(name("Check")); },
            [&] { return newRadioButton(name("Radio")); },
            [&] { return newTextBox(name("Text")); },
            [&] { return newTextArea(name("Lines") + "\nand more"); },
            [&] {
                auto combo = newComboBox();
                combo->addItems({"One", "Two", name("Three")});
                return combo;
            },
            [&] {
                auto list = newListBox();
                list->addItems({"Alpha", "Beta", name("Gamma")});
                return list;
            },
            [&] { return newSlider(); },
            [&] {
                auto bar = newProgressBar();
                bar->value(random(100));
                return bar;
            },
            [&] {
                auto box = newSpinBox();
                box->value(random(100));
                box->onValueChange([](ValueChangeEvent&) {});
                return box;
            },
            [&] { return newDatePicker(); },
            [&] {
                auto table = newTableView();
                table->addColumn("Name", 80);
                table->addColumn("Size", 60);
                table->rowCount(random(30));
                return table;
            },
            [&] {
                auto tree = newTreeView();
                auto node = tree->addNode(name("Node"));
                node->addChild("Leaf");
                node->expanded(random(2) == 0);
                return tree;
            },
            [&] {
                auto tabs = newTabView();
                auto page = newLayoutContainer(Layout_Vertical);
                tabs->addPage("First", page);
                tabs->addPage("Second", newLabel(name("Page")));
                containers.push_back(page);
                return tabs;
            },
            [&] {
                auto splitter = newSplitter(random(2) ? Layout_Horizontal : Layout_Vertical);
                splitter->first(newLabel(name("Left")));
                splitter->second(newButton(name("Right")));
                return splitter;
            },
            [&] {
                auto framed = newLayoutContainer(Layout_Horizontal);
                framed->frame(newFrame(name("Frame")));
                containers.push_back(framed);
                return framed;
            },
            [&] {
                auto view = newImageView();
                view->image(smallImage());
                return view;
            },
            [&] {
                auto drawn = newControl();
                drawn->width(60);
                drawn->height(30);
                drawn->onDraw([](DrawEvent& event) {
                    auto canvas = event.control->canvas();
                    canvas->areaColor(rgb(30, 90, 200));
                    canvas->fill();
                    canvas->drawText("Drawn", 2, 2);
                });
                return drawn;
            },
        };
        return kinds[random(kinds.size())]();
    }

    // Random looks: a size, a family, bold, colours and a hint.
    void restyle(Control& widget) {
        static const char* const families[] = {"Arial", "Consolas", "Tahoma"};
        if (random(3) == 0) widget.fontSize(8 + random(16));
        if (random(4) == 0) widget.fontFamily(families[random(3)]);
        if (random(4) == 0) widget.fontBold(random(2) == 0);
        if (random(4) == 0) widget.backgroundColor(rgb(random(4) * 60, 120, random(4) * 60));
        if (random(4) == 0) widget.textColor(rgb(random(256), 0, 0));
        if (random(4) == 0) widget.tooltip(random(3) ? name("Hint") : "");
    }

    // Still in the scene: in the column, however deep.
    bool inScene(const std::shared_ptr<Control>& control) {
        for (auto parent = control->parentControl(); parent; parent = parent->parentControl())
            if (parent == column) return true;
        return false;
    }

    // What went out of the scene, or with a container, is no longer picked.
    void dropGone() {
        std::erase_if(widgets, [&](const std::shared_ptr<Control>& widget) { return !inScene(widget); });
        std::erase_if(containers, [&](const std::shared_ptr<LayoutContainer>& container) {
            return container != column && !inScene(container);
        });
    }

    void addWidget() {
        // Chosen first: the new widget may bring containers of its own.
        auto target = containers[random(containers.size())];
        auto widget = newWidget();
        restyle(*widget);
        target->add(widget);
        widgets.push_back(widget);
        held.push_back(widget);
        if (held.size() > 60) held.erase(held.begin());
    }

    std::shared_ptr<Control> someWidget() {
        dropGone();
        return widgets.empty() ? nullptr : widgets[random(widgets.size())];
    }

    // Any widget the program still holds, also one out of the scene: a
    // container it was in may have been disposed, or it was removed.
    std::shared_ptr<Control> someHeld() { return held.empty() ? nullptr : held[random(held.size())]; }

    // Out of its container, and disposed half the time.
    void removeWidget() {
        auto widget = random(2) ? someWidget() : someHeld();
        if (!widget) return;
        if (auto parent = std::dynamic_pointer_cast<Container>(widget->parentControl())) parent->remove(widget);
        if (random(2) == 0) widget->dispose();
        dropGone();
    }

    // Disposed where it is, with whatever it holds.
    void disposeWidget() {
        if (auto widget = random(2) ? someWidget() : someHeld()) widget->dispose();
        dropGone();
    }

    void restyleWidget() {
        if (auto widget = someWidget()) restyle(*widget);
    }

    void resizeWidget() {
        if (auto widget = someWidget()) widget->setSize(20 + random(200), 20 + random(120));
    }

    void focusWidget() {
        if (auto widget = someWidget()) widget->focus();
    }

    void resizeWindow() {
        window->width(400 + random(400));
        window->height(300 + random(300));
    }

    void replaceBars() {
        switch (random(3)) {
            case 0: {
                auto bar = newToolBar();
                bar->addButton(name("Tool"), smallImage());
                if (random(2) == 0) bar->addToggle(name("Toggle"), smallImage());
                window->toolBar(bar);
                break;
            }
            case 1: {
                auto bar = newStatusBar();
                bar->addPart(name("Status"), 80);
                bar->addPart("More");
                window->statusBar(bar);
                break;
            }
            default: {
                auto menu = newMenu();
                auto file = menu->addMenu("File");
                file->addItem(name("Open"));
                file->addSeparator();
                file->addItem("Quit");
                window->menuBar(menu);
                break;
            }
        }
    }

    void step() {
        struct Kind {
            unsigned weight;
            void (MixedSoak::*run)();
        };
        static const Kind kinds[] = {
            {5, &MixedSoak::addWidget},    {2, &MixedSoak::removeWidget}, {1, &MixedSoak::disposeWidget},
            {2, &MixedSoak::restyleWidget}, {1, &MixedSoak::resizeWidget}, {1, &MixedSoak::focusWidget},
            {1, &MixedSoak::resizeWindow}, {1, &MixedSoak::replaceBars},
        };
        unsigned total = 0;
        for (const Kind& kind : kinds) total += kind.weight;
        unsigned chosen = random(total);
        for (const Kind& kind : kinds) {
            if (chosen < kind.weight) {
                (this->*kind.run)();
                break;
            }
            chosen -= kind.weight;
        }
        // A full window gets room again.
        dropGone();
        while (widgets.size() > 40) {
            auto widget = widgets[random(widgets.size())];
            std::dynamic_pointer_cast<Container>(widget->parentControl())->remove(widget);
            dropGone();
        }
        app.processEvents();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::vector<std::shared_ptr<LayoutContainer>> containers;
    std::vector<std::shared_ptr<Control>> widgets;
    // The last widgets made, wherever they went, as a program keeps them.
    std::vector<std::shared_ptr<Control>> held;
    Generator generator;
    int made = 0;
};

struct SoakRun {
    unsigned seed;
    int steps;
};

TEST_F(MixedSoak, EveryKindOfWidgetComesAndGoesWithoutRaisingOrLeaving) {
    GdiplusCounting counting;
    // A first run fills the system's own caches (fonts, bitmaps of what it
    // has drawn, the common controls' resources, and Wine's cache of window
    // device contexts, which keeps as many as were ever out at once, three
    // objects each: Wine's own, measured here by holding twelve and then
    // sixteen GetDC at once; 27 objects after 150 steps, none more after 300).
    buildScene(1);
    for (int i = 0; i < 300; ++i) step();
    test::fillDeviceContextCache(test::handleOf(window));
    disposeScene();
    size_t gdiObjects = liveGdiObjects();
    size_t nativeWindows = liveWindows();
    size_t gdiplusObjects = liveGdiplusObjects.size();

    // The first seed once found a layout pass reaching a control whose
    // window had gone with its container's (its step 463).
    const SoakRun runs[] = {{1790, 480}, {7, 250}};
    for (const SoakRun& run : runs) {
        SCOPED_TRACE("seed " + std::to_string(run.seed));
        buildScene(run.seed);
        size_t made = gdiplusObjectsMade;
        for (int i = 0; i < run.steps; ++i) {
            ASSERT_NO_THROW(step()) << "at step " << i;
        }
        EXPECT_GT(liveWindows(), nativeWindows + 5) << "the scene is not empty";
        EXPECT_GT(gdiplusObjectsMade, made + 10) << "images and drawing made GDI+ objects";
        disposeScene();
        // Wine itself now and then makes an object or two of its own while
        // other programs' windows come and go on the display.
        EXPECT_LE(liveGdiObjects(), gdiObjects + 2);
        EXPECT_EQ(liveWindows(), nativeWindows);
        EXPECT_EQ(liveGdiplusObjects.size(), gdiplusObjects);
    }
}

}  // namespace
}  // namespace orvo
