// The window procedures of the toolkit's window classes and the parts they
// share. Each runs its work through pGuard: an error raised inside is kept
// and rethrown once control is back in toolkit code.
#pragma once

#include "win32.h"

namespace orvo {

class Control;

// Class "1": top-level windows.
LRESULT CALLBACK pWindowWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// The tail of every toolkit procedure: text-change, selection-change and
// trackbar notifications and colour requests of child controls, then
// default processing.
LRESULT CALLBACK pCommonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// Class "3": self-drawn controls.
LRESULT CALLBACK pCustomControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// Class "2": containers.
LRESULT CALLBACK pContainerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// What the shared control handling tells its caller to do with a message.
enum PWndProcResult {
    PWndProcResult_Continue,  // pass it on and return the answer
    PWndProcResult_Return0,   // consumed: answer 0
    PWndProcResult_Return1,   // consumed: answer 1
};

// Input shared by every child window of the toolkit: focus, keys, scroll
// requests, mouse presses, releases and clicks.
PWndProcResult pCommonControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
void pCommonControlWndProc_Scroll(HWND handle, UINT message, WPARAM wParam);
// Whether a release message makes a click of the control: the left button,
// inside the window that received it, on the control last pressed and
// within clickMaxXYMove of the press.
bool pReleaseMakesClick(Control& control, HWND handle, UINT message, LPARAM lParam);
// What a procedure answers for the shared handling's result: 0 or 1 when it
// consumed the message, else the answer of the next procedure.
LRESULT pAnswer(PWndProcResult result, WNDPROC next, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo
