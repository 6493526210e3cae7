#include "native_subclass.h"

#include <unordered_map>

#include "app.h"
#include "native_peer.h"
#include "system_functions.h"

namespace orvo {

namespace {

struct AttachedWindow {
    NativePeer* peer;          // null once detached while still subclassed
    WNDPROC systemProcedure;   // the procedure the toolkit's stands before; null when not subclassed
    WNDPROC peerProcedure;     // the peer's procedure for this window; null when not subclassed
};

// The windows attached to peers: the GUI thread's alone, like every window
// of the toolkit. Never destroyed: a program's controls kept in globals are
// destroyed at the process's end after every static of the toolkit's, and
// detach their windows then.
std::unordered_map<HWND, AttachedWindow>& attachedWindows = *new std::unordered_map<HWND, AttachedWindow>;

WNDPROC procedureOf(HWND handle) { return reinterpret_cast<WNDPROC>(sys::GetWindowLongPtrW(handle, GWLP_WNDPROC)); }

}  // namespace

void pAttachWindow(HWND handle, NativePeer* peer, WNDPROC procedure) {
    WNDPROC systemProcedure = nullptr;
    if (procedure) {
        // Every window has a procedure, so none before means a refusal.
        systemProcedure = reinterpret_cast<WNDPROC>(
            sys::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pSubclassProcedure)));
        if (!systemProcedure) raiseError("The system refused to subclass a control.");
    }
    attachedWindows[handle] = AttachedWindow{peer, systemProcedure, procedure};
}

// A procedure put before the toolkit's after it was attached (by a program
// or a tool) cannot be stepped around: the toolkit's then stays in the
// chain, handing every message on, until the window is destroyed.
void pDetachWindow(HWND handle) noexcept {
    auto found = attachedWindows.find(handle);
    if (found == attachedWindows.end()) return;
    WNDPROC systemProcedure = found->second.systemProcedure;
    if (!systemProcedure) {
        attachedWindows.erase(found);
    } else if (procedureOf(handle) == &pSubclassProcedure) {
        sys::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure));
        attachedWindows.erase(found);
    } else {
        found->second.peer = nullptr;
    }
}

NativePeer* pWindowPeer(HWND handle) {
    auto found = attachedWindows.find(handle);
    return found == attachedWindows.end() ? nullptr : found->second.peer;
}

LRESULT CALLBACK pCallSystemProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = attachedWindows.find(handle);
    if (found == attachedWindows.end() || !found->second.systemProcedure)
        return sys::DefWindowProcW(handle, message, wParam, lParam);
    return sys::CallWindowProcW(found->second.systemProcedure, handle, message, wParam, lParam);
}

void pHandleWindowGone(HWND handle, UINT message) noexcept {
    if (message != WM_NCDESTROY) return;
    if (NativePeer* peer = pWindowPeer(handle)) peer->forgetWindow(handle);
    pDetachWindow(handle);
}

LRESULT CALLBACK pSubclassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = attachedWindows.find(handle);
    // Only attached windows are given this procedure, and they stay in the
    // map while it is theirs.
    if (found == attachedWindows.end()) return sys::DefWindowProcW(handle, message, wParam, lParam);
    NativePeer* peer = found->second.peer;
    WNDPROC systemProcedure = found->second.systemProcedure;
    if (message == WM_NCDESTROY) {
        // The window's last message: the peer lets go of it, and the
        // system's procedure, which frees what the control holds, gets it
        // last.
        if (peer) peer->forgetWindow(handle);
        attachedWindows.erase(found);
        return sys::CallWindowProcW(systemProcedure, handle, message, wParam, lParam);
    }
    if (!peer) return sys::CallWindowProcW(systemProcedure, handle, message, wParam, lParam);
    return found->second.peerProcedure(handle, message, wParam, lParam);
}

}  // namespace orvo
