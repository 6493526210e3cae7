#include "native_subclass.h"

#include <unordered_map>

#include "app.h"
#include "error_bridge.h"
#include "native_peer.h"
#include "system_functions.h"

namespace orvo {

namespace {

struct AttachedWindow {
    NativePeer* peer;
    bool subclassed;
};

// The windows attached to peers: the GUI thread's alone, like every window
// of the toolkit. Never destroyed: a program's controls kept in globals are
// destroyed at the process's end after every static of the toolkit's, and
// detach their windows then.
std::unordered_map<HWND, AttachedWindow>& attachedWindows = *new std::unordered_map<HWND, AttachedWindow>;

}  // namespace

void pAttachWindow(HWND handle, NativePeer* peer) {
    bool subclass = peer->fProcedure != nullptr;
    if (subclass) {
        PCallErrors errors;
        bool subclassed = sys::SetWindowSubclass(handle, &pSubclassProcedure, pSubclassId,
                                                 reinterpret_cast<DWORD_PTR>(peer)) != FALSE;
        errors.rethrow();
        if (!subclassed) raiseError("The system refused to subclass a control.");
    }
    attachedWindows[handle] = AttachedWindow{peer, subclass};
}

void pDetachWindow(HWND handle) noexcept {
    auto found = attachedWindows.find(handle);
    if (found == attachedWindows.end()) return;
    if (found->second.subclassed) sys::RemoveWindowSubclass(handle, &pSubclassProcedure, pSubclassId);
    attachedWindows.erase(found);
}

NativePeer* pWindowPeer(HWND handle) {
    auto found = attachedWindows.find(handle);
    return found == attachedWindows.end() ? nullptr : found->second.peer;
}

SubclassPause::SubclassPause(HWND handle) : fHandle(handle) {
    auto found = attachedWindows.find(handle);
    if (found == attachedWindows.end() || !found->second.subclassed) return;
    if (sys::RemoveWindowSubclass(handle, &pSubclassProcedure, pSubclassId)) fPeer = found->second.peer;
}

// Putting a subclass back asks the system for a few bytes only; should it
// refuse, the window keeps working as the system's control, without the
// toolkit's handling of its messages, and nothing can be raised from here.
SubclassPause::~SubclassPause() {
    if (fPeer) sys::SetWindowSubclass(fHandle, &pSubclassProcedure, pSubclassId, reinterpret_cast<DWORD_PTR>(fPeer));
}

LRESULT CALLBACK pCallSystemProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return sys::DefSubclassProc(handle, message, wParam, lParam);
}

void pHandleWindowGone(HWND handle, UINT message) noexcept {
    if (message != WM_NCDESTROY) return;
    if (NativePeer* peer = pWindowPeer(handle)) peer->forgetWindow(handle);
    pDetachWindow(handle);
}

LRESULT CALLBACK pSubclassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR reference) {
    auto* peer = reinterpret_cast<NativePeer*>(reference);
    // The peer lets go of the window, and the subclass is taken away before
    // the window is gone, as the system requires; the message still goes
    // through the procedure and on.
    pHandleWindowGone(handle, message);
    return peer->fProcedure(handle, message, wParam, lParam);
}

}  // namespace orvo
