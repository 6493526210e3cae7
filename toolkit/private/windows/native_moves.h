// The native moves a layout holds until it ends (platform.h,
// holdNativeMoves): a peer asked to move its window while they are held is
// listed once and moved when the outermost hold is released, to the place
// its control has then.
#pragma once

namespace orvo {

class NativePeer;

// Whether a layout holds the moves now.
bool pNativeMovesHeld();

// The peer's window is moved (NativePeer::applyPlace) when the hold ends;
// with none held, in the next layout pass, which is asked for. A peer is
// listed once however often it asks; last moves it to the end of the list,
// for windows that must be stacked in the order they joined their parent.
void pMoveLater(NativePeer& peer, bool last = false);

}  // namespace orvo
