// Opens one window, for the tests of what happens to the whole process.
//   window_process dispose   disposes its only window, then handles the queue
//   window_process close     the event loop gets a close request for it
//   window_process icon      reports the window's icon file and native icons
// Disposing the last window ends the event loop: app.run() returns, says so
// on standard output, and the program ends through main with exit code 0.
#include <cstdio>
#include <string>

#include <orvo.h>

#include "win32.h"

int main(int argc, char** argv) {
    orvo::TraceFrame frame;
    std::string mode = argc > 1 ? argv[1] : "dispose";
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    int result = orvo::runProgram([&] {
        orvo::app.init();
        auto window = orvo::newWindow();
        if (mode == "icon") {
            bool big = SendMessageW(static_cast<HWND>(window->nativeHandle()), WM_GETICON, ICON_BIG, 0) != 0;
            bool small = SendMessageW(static_cast<HWND>(window->nativeHandle()), WM_GETICON, ICON_SMALL, 0) != 0;
            std::printf("icon: %s\nbig: %d\nsmall: %d\n", window->iconPath().c_str(), big, small);
            std::fflush(stdout);
        }
        if (mode == "close") {
            PostMessageW(static_cast<HWND>(window->nativeHandle()), WM_CLOSE, 0, 0);
        } else {
            window->dispose();
            // Handling the queued messages leaves the loop's quit request
            // for the loop.
            orvo::app.processEvents();
        }
        orvo::app.run();
        std::printf("run returned\n");
        std::fflush(stdout);
    });
    return result;
}
