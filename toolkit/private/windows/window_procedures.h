// The window procedures of the toolkit's three window classes.
#pragma once

#include "win32.h"

namespace orvo {

LRESULT CALLBACK pWindowWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK pCustomControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK pContainerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo
