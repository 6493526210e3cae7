#include "native_subclass.h"

#include "app.h"
#include "error_bridge.h"
#include "system_functions.h"

namespace orvo {

void pSubclass(HWND handle, WNDPROC procedure) {
    PCallErrors errors;
    bool subclassed = sys::SetWindowSubclass(handle, &pSubclassProcedure, pSubclassId,
                                             reinterpret_cast<DWORD_PTR>(procedure)) != FALSE;
    errors.rethrow();
    if (!subclassed) raiseError("The system refused to subclass a control.");
}

LRESULT CALLBACK pCallSystemProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return sys::DefSubclassProc(handle, message, wParam, lParam);
}

LRESULT CALLBACK pSubclassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR procedure) {
    // The subclass is taken away before the window is gone, as the system
    // requires; the message still goes through this procedure and on.
    if (message == WM_NCDESTROY) sys::RemoveWindowSubclass(handle, &pSubclassProcedure, pSubclassId);
    return reinterpret_cast<WNDPROC>(procedure)(handle, message, wParam, lParam);
}

}  // namespace orvo
