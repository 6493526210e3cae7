// The plain control the program draws itself: a window of the toolkit's
// class "3", painted by the control's draw handler.
#include "native_peer.h"
#include "window_procedures.h"

namespace orvo {

void pAttachSelfDrawnPeer(Control& control) {
    auto peer = std::make_shared<NativePeer>(control, nullptr);
    peer->makeWindow("3", WS_CHILD, 0);
    control.fPeer = peer;
}

std::shared_ptr<Control> newControl() {
    auto control = std::make_shared<Control>();
    pAttachSelfDrawnPeer(*control);
    control->init();
    return control;
}

}  // namespace orvo
