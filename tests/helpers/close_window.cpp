// Asks the top-level window with the given title to close, as its close
// button would: close_window "Hello World!!!"
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: close_window <title>\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
