// How a control's windows lead to its peer. The toolkit's own window
// classes ("2" and "3") carry the toolkit's procedure already. Every system
// control is subclassed one way: a window subclass of the common controls
// (SetWindowSubclass) puts the peer's procedure before the control's own,
// with the peer as the subclass's reference data; the system keeps both
// per window, so nothing global remembers a procedure.
//
// The peer of any window is found in the toolkit's map of control windows,
// which holds exactly the windows attached here: never a slot that other
// code may have written. (The system's GetWindowSubclass would answer for
// subclassed windows too, but costs a call to the window server per
// message in Wine, and the toolkit's own classes would need a subclass
// only to be found, whose dispatch costs as much again.)
#pragma once

#include "win32.h"

namespace orvo {

class NativePeer;

// Makes the window one of the peer's: found by pWindowPeer from now on and,
// when the peer has a procedure, subclassed with it until the window is
// destroyed or detached. Raises when the system refuses the subclass.
void pAttachWindow(HWND handle, NativePeer* peer);
// The window is the peer's no more: its messages no longer reach it.
void pDetachWindow(HWND handle) noexcept;
// The peer a window is attached to; null for any other window.
NativePeer* pWindowPeer(HWND handle);

// Hands a message on to the window's own procedure, behind the toolkit's.
LRESULT CALLBACK pCallSystemProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// The subclass every system control gets, by which the system knows it.
constexpr UINT_PTR pSubclassId = 1;
LRESULT CALLBACK pSubclassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR peer);

// Takes the peer's procedure off a subclassed window for a burst of
// messages it has nothing to do with (a list's items put in), and puts it
// back at the end of the scope. Under Wine every message through a common
// controls subclass costs a round trip to the Wine server (the subclass's
// data is a window property): 100,000 items took 6.7 s through it, 0.13 s
// without. Nothing in the burst may send a message the peer must see.
class SubclassPause {
public:
    explicit SubclassPause(HWND handle);
    SubclassPause(const SubclassPause&) = delete;
    SubclassPause& operator=(const SubclassPause&) = delete;
    ~SubclassPause();

private:
    HWND fHandle;
    NativePeer* fPeer = nullptr;  // set while the procedure is off
};

// For the procedures of the toolkit's own classes: at WM_NCDESTROY the
// peer lets go of the window and the window is detached.
void pHandleWindowGone(HWND handle, UINT message) noexcept;

}  // namespace orvo
