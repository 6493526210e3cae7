#include "native_moves.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "control.h"
#include "native_peer.h"
#include "platform.h"
#include "teardown.h"

namespace orvo {

namespace {

int holdDepth = 0;

// A control whose window waits to be moved, with the ticket it was listed
// under: an entry whose ticket the peer no longer holds was listed again
// later, and is passed over.
struct WaitingMove {
    std::weak_ptr<Control> control;
    uint64_t ticket;
};
// In the order the controls asked.
std::vector<WaitingMove> waitingMoves;
uint64_t lastTicket = 0;

}  // namespace

bool pNativeMovesHeld() { return holdDepth > 0; }

void pMoveLater(NativePeer& peer, bool last) {
    if (peer.fMoveTicket != 0 && !last) return;
    peer.fMoveTicket = ++lastTicket;
    waitingMoves.push_back({peer.control().weak_from_this(), peer.fMoveTicket});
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
        std::vector<WaitingMove> moves;
        moves.swap(waitingMoves);
        for (const auto& waiting : moves) {
            auto control = waiting.control.lock();
            NativePeer* peer = control ? pNativePeerOf(*control) : nullptr;
            if (peer && peer->fMoveTicket == waiting.ticket) teardown.run([peer] { peer->applyPlace(); });
        }
    }
    teardown.finish();
}

}  // namespace orvo
