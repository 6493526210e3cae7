// A peer without a native side, for tests of the core's own rules: it shows
// nothing, and measures text as 7 pixels per UTF-8 byte and 20 pixels per
// line, so that expected sizes can be worked out by hand.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "container.h"
#include "control.h"
#include "control_peer.h"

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
    Color fieldBackground() override { return rgb(255, 255, 255); }
    void destroy() override {}
    void* nativeHandle() override { return nullptr; }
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

}  // namespace orvo::test
