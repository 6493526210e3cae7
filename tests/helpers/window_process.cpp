// Opens one window, for the tests of what happens to the whole process.
//   window_process dispose   disposes its only window
//   window_process close     the event loop gets a close request for it
//   window_process icon      reports the window's icon file and native icons
// Every mode should end the process from inside dispose with exit code 0;
// returning from the main routine gives exit code 7 instead.
#include <cstdio>
#include <string>

#include <orvo.h>

#include "window_impl.h"

int main(int argc, char** argv) {
    orvo::TraceFrame frame;
    std::string mode = argc > 1 ? argv[1] : "dispose";
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    int result = orvo::runProgram([&] {
        orvo::app.init();
        auto window = std::static_pointer_cast<orvo::WindowImpl>(orvo::newWindow());
        if (mode == "icon") {
            bool big = SendMessageW(window->fHandle, WM_GETICON, ICON_BIG, 0) != 0;
            bool small = SendMessageW(window->fHandle, WM_GETICON, ICON_SMALL, 0) != 0;
            std::printf("icon: %s\nbig: %d\nsmall: %d\n", window->iconPath().c_str(), big, small);
            std::fflush(stdout);
        }
        if (mode == "close") {
            PostMessageW(window->fHandle, WM_CLOSE, 0, 0);
            orvo::app.run();
        } else {
            window->dispose();
        }
    });
    return result == 0 ? 7 : result;
}
