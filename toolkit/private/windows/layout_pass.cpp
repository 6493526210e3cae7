#include "layout_pass.h"

#include "app_impl.h"
#include "layout_batch.h"
#include "platform.h"
#include "system_functions.h"

namespace orvo {

namespace {

// One message waits at most: a pass that ran early (a getter ran it) leaves
// its message in the queue, and the next request finds it there.
bool messageWaiting = false;

}  // namespace

void requestLayoutPass() {
    if (!pDefaultParentWindow || messageWaiting) return;
    messageWaiting = sys::PostMessageW(pDefaultParentWindow, pRunLayoutPassMessage, 0, 0) != 0;
    // Without the message (a full queue) the pass runs now.
    if (!messageWaiting) runPendingLayout();
}

void pHandleLayoutPassMessage() {
    messageWaiting = false;
    runPendingLayout();
}

}  // namespace orvo
