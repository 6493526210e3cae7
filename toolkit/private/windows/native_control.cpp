// The controls drawn by the toolkit's code rather than the system's: the
// plain control the program draws itself and the image view, each a window
// of the toolkit's class "3", painted by the control's draw handler.
#include "image_view.h"
#include "gui_thread_owned.h"
#include "splitter.h"
#include "native_peer.h"
#include "platform.h"
#include "window_procedures.h"

namespace orvo {

void pAttachSelfDrawnPeer(Control& control) {
    auto peer = std::make_shared<NativePeer>(control, nullptr);
    peer->makeWindow("3", WS_CHILD, 0);
    control.fPeer = peer;
}

std::shared_ptr<Control> newControl() {
    auto control = makeGuiThreadOwned<Control>();
    pAttachSelfDrawnPeer(*control);
    control->init();
    return control;
}

std::shared_ptr<Splitter> newSplitter(Layout orientation) {
    auto splitter = makeGuiThreadOwned<Splitter>();
    splitter->fPeer = newContainerPeer(*splitter);
    auto bar = makeGuiThreadOwned<SplitterBar>();
    pAttachSelfDrawnPeer(*bar);
    bar->init();
    splitter->init(bar);
    splitter->orientation(orientation);
    return splitter;
}

std::shared_ptr<ImageView> newImageView() {
    auto view = makeGuiThreadOwned<ImageView>();
    pAttachSelfDrawnPeer(*view);
    view->init();
    return view;
}

}  // namespace orvo
