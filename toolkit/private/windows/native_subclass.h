// How a control's windows lead to its peer. The toolkit's own window
// classes ("2" and "3") carry the toolkit's procedure already. Every system
// control is subclassed one way: its window procedure (GWLP_WNDPROC) is
// replaced by the toolkit's, which hands each message to the peer's
// procedure; the procedure it replaced is kept beside the peer and gets
// what the peer passes on.
//
// The peer of any window is found in the toolkit's map of control windows,
// which holds exactly the windows attached here: never a slot that other
// code may have written. The common controls' window subclasses
// (SetWindowSubclass) would keep the same per window, but Wine keeps their
// data in a window property, read from the window server for every message:
// about 65 µs a message here, more than the message itself costs.
#pragma once

#include "win32.h"

namespace orvo {

class NativePeer;

// Makes the window one of the peer's: found by pWindowPeer from now on and,
// given a procedure (the peer's for the window), subclassed with it until
// the window is destroyed or detached. Raises when the system refuses the
// subclass.
void pAttachWindow(HWND handle, NativePeer* peer, WNDPROC procedure);
// The window is the peer's no more: its messages no longer reach it.
void pDetachWindow(HWND handle) noexcept;
// The peer a window is attached to; null for any other window.
NativePeer* pWindowPeer(HWND handle);

// Hands a message on to the window's own procedure, behind the toolkit's.
LRESULT CALLBACK pCallSystemProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure every subclassed system control has, by which the system
// knows it.
LRESULT CALLBACK pSubclassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// For the procedures of the toolkit's own classes: at WM_NCDESTROY the
// peer lets go of the window and the window is detached.
void pHandleWindowGone(HWND handle, UINT message) noexcept;

}  // namespace orvo
