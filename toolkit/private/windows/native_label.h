// The native side of a label: the system's static control. A label raises
// no mouse, click or key events of its own: its procedure hands every
// message on, and is there so that the peer learns when the window goes
// with its container's.
#pragma once

#include "label.h"
#include "native_peer.h"

namespace orvo {

class LabelWindowPeer : public NativePeer, public LabelPeer {
public:
    explicit LabelWindowPeer(Label& label);

    void showCaption() override;
    // The system draws a label's lines from its top.
    std::optional<int64_t> baseline(int64_t height) override;
    // The static control's alignment style.
    void showTextAlign() override;
    // A static control lets the pointer through to what is behind it unless
    // it notifies: with a hint it must see the pointer itself.
    void showTooltip() override;

protected:
    // The text and its alignment, beside what any control shows.
    void showState() override;

private:
    Label& label() const { return static_cast<Label&>(control()); }
};

}  // namespace orvo
