// A peer without a native side, for tests of the core's own rules: it shows
// nothing, and measures text as 7 pixels per UTF-8 byte and 20 pixels per
// line (16 of them above the baseline), so that expected sizes can be worked
// out by hand.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "container.h"
#include "control.h"
#include "control_peer.h"
#include "window.h"
#include "window_peer.h"

namespace orvo::test {

class ModelPeer : public ControlPeer {
public:
    void requireNative() override {}
    void showVisible() override {}
    void showSize() override {}
    void showPosition() override {}
    void showScrollPosition() override {}
    void showScrollBars() override {}
    void showFont() override {}
    void showTooltip() override {}
    void showCursor() override {}
    void redraw() override {}
    void focus() override {}
    LineExtent measureLine(const std::string& line) override { return {7 * static_cast<int64_t>(line.size()), 20}; }
    int64_t measureAscent() override { return 16; }
    // A control shows text when its text's top is given: its baseline lies
    // the ascent below.
    std::optional<int64_t> baseline(int64_t) override {
        if (!fTextTop) return std::nullopt;
        return *fTextTop + 16;
    }
    Color fieldBackground() override { return rgb(255, 255, 255); }
    void destroy() override {}
    void* nativeHandle() override { return nullptr; }

    std::optional<int64_t> fTextTop;
};

// The model peer of a container: its children have no windows to adopt,
// and its inner area none to size.
class ModelContainerPeer : public ModelPeer, public ContainerPeer {
public:
    void adopt(Control&) override {}
    void release(Control&) override {}
    void showFrame(Frame*) override {}
    void showInnerSize(int64_t, int64_t) override {}
};

// A control of the type given, with a model peer attached and not yet
// initialised.
template <class Type = Control, class... Arguments>
std::shared_ptr<Type> modelControl(Arguments&&... arguments) {
    auto control = std::make_shared<Type>(std::forward<Arguments>(arguments)...);
    control->fPeer = std::make_shared<ModelPeer>();
    return control;
}

// The model peer of a window: it shows nothing and knows no screen, so a
// window that is not placed stays unplaced. Given a log, it writes there
// what it was asked to show.
class ModelWindowPeer : public WindowPeer {
public:
    explicit ModelWindowPeer(Window& window, std::vector<std::string>* log = nullptr)
        : fWindow(window), fLog(log) {}

    void requireNative() override {}
    void showVisible() override { note(fWindow.fVisible ? "visible 1" : "visible 0"); }
    void showMinimized() override { note("minimize"); }
    void showAlwaysOnTop() override { note(fWindow.fAlwaysOnTop ? "alwaysOnTop 1" : "alwaysOnTop 0"); }
    void showPosition() override { note("position " + std::to_string(fWindow.fX) + " " + std::to_string(fWindow.fY)); }
    void showSize() override { note("size " + std::to_string(fWindow.fWidth) + " " + std::to_string(fWindow.fHeight)); }
    void showTitle() override { note("title " + fWindow.fTitle); }
    std::optional<ScreenPosition> centredPosition() override {
        note("centredPosition");
        return std::nullopt;
    }
    std::optional<ScreenPosition> centredOn(const Window&) override {
        note("centredOn");
        return std::nullopt;
    }
    void showIcon(const std::string& path) override { note("icon " + path); }
    void showContent(Control&, Control*) override { note("content"); }
    void release(Control&) override { note("release"); }
    void showMenuBar() override { note("menuBar"); }
    void showMenuItem(MenuItem&, bool) override { note("menuItem"); }
    void showDefaultButton(Button*) override { note("defaultButton"); }
    void ownBy(Window&) override { note("ownBy"); }
    void blockOwner() override { note("blockOwner"); }
    void destroy() override { note("window.destroy"); }
    void* nativeHandle() override { return nullptr; }

private:
    void note(const std::string& entry) {
        if (fLog) fLog->push_back(entry);
    }

    Window& fWindow;
    std::vector<std::string>* fLog;
};

// A window with a model peer, not initialised: in no list, so that only its
// holders keep it alive.
inline std::shared_ptr<Window> unlistedModelWindow(std::vector<std::string>* log = nullptr) {
    auto window = std::make_shared<Window>();
    window->fPeer = std::make_shared<ModelWindowPeer>(*window, log);
    return window;
}

// A window with a model peer, initialised: hidden, 640 x 480, listed.
inline std::shared_ptr<Window> modelWindow(std::vector<std::string>* log = nullptr) {
    auto window = unlistedModelWindow(log);
    window->init();
    return window;
}

}  // namespace orvo::test
