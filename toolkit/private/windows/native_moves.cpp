#include "native_moves.h"

#include <memory>
#include <vector>

#include "control.h"
#include "native_peer.h"
#include "platform.h"
#include "teardown.h"

namespace orvo {

namespace {

int holdDepth = 0;
// The controls whose windows wait to be moved, in the order they asked.
std::vector<std::weak_ptr<Control>> waitingMoves;

}  // namespace

bool pNativeMovesHeld() { return holdDepth > 0; }

void pMoveLater(NativePeer& peer, bool last) {
    Control* control = &peer.control();
    if (peer.fMoveHeld) {
        if (!last) return;
        std::erase_if(waitingMoves, [control](const std::weak_ptr<Control>& waiting) {
            return waiting.lock().get() == control;
        });
    }
    peer.fMoveHeld = true;
    waitingMoves.push_back(control->weak_from_this());
    if (holdDepth == 0) requestLayoutPass();
}

void holdNativeMoves() { ++holdDepth; }

void releaseNativeMoves() {
    if (--holdDepth > 0) return;
    // Every window is moved even when one move fails. A move's messages may
    // ask for more moves (a handler changing the layout); those made with
    // no hold are made at once, and those listed are made here too.
    Teardown teardown;
    while (!waitingMoves.empty()) {
        std::vector<std::weak_ptr<Control>> moves;
        moves.swap(waitingMoves);
        for (const auto& waiting : moves) {
            auto control = waiting.lock();
            NativePeer* peer = control ? pNativePeerOf(*control) : nullptr;
            if (peer && peer->fMoveHeld) teardown.run([peer] { peer->applyPlace(); });
        }
    }
    teardown.finish();
}

}  // namespace orvo
