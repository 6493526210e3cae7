// Lets the last reference to a control or window go on a worker thread, as a
// worker's lambda that captured it and outlived its use does. The worker must
// not end the process, nor touch the GUI thread's windows: the GUI thread
// destroys what is left of them at its next turn of the event loop.
//
// The argument names what is dropped. Output: "kept" when the native window
// was still there once the worker had ended (it had one to keep), then
// "destroyed" once the GUI thread has destroyed it, then "done".
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <orvo.h>

namespace {

struct Dropped {
    std::shared_ptr<void> object;
    HWND native = nullptr;  // the window it holds when dropped, if any
};

// Shows a window holding a column, lays it out, and gives both.
std::pair<std::shared_ptr<orvo::Window>, std::shared_ptr<orvo::LayoutContainer>> shownWindow() {
    auto window = orvo::newWindow("Dropped off thread");
    auto column = orvo::newLayoutContainer(orvo::Layout_Vertical);
    window->add(column);
    window->show();
    orvo::app.processEvents();
    return {window, column};
}

HWND handleOf(orvo::Control& control) { return static_cast<HWND>(control.nativeHandle()); }

const std::map<std::string, std::function<Dropped()>> cases = {
    // Taken out of its container: its window waits under the hidden parent.
    {"parked-button",
     [] {
         auto [window, column] = shownWindow();
         auto button = orvo::newButton("Parked");
         column->add(button);
         orvo::app.processEvents();
         column->remove(button);
         HWND native = handleOf(*button);
         window->dispose();
         return Dropped{button, native};
     }},
    // Its window asked for and never placed.
    {"unplaced-button", [] {
         auto button = orvo::newButton("Never placed");
         return Dropped{button, handleOf(*button)};
     }},
    {"tool-bar", [] {
         auto bar = orvo::newToolBar();
         return Dropped{bar, handleOf(*bar)};
     }},
    // A container holding a text box, no longer its window's content.
    {"column-with-a-text-box", [] {
         auto [window, column] = shownWindow();
         column->add(orvo::newTextBox("In a column"));
         orvo::app.processEvents();
         window->control(orvo::newLayoutContainer(orvo::Layout_Vertical));
         HWND native = handleOf(*column);
         window->dispose();
         return Dropped{column, native};
     }},
    // Its window went with the window it was in.
    {"button-of-a-disposed-window", [] {
         auto [window, column] = shownWindow();
         auto button = orvo::newButton("In a window");
         column->add(button);
         orvo::app.processEvents();
         window->dispose();
         return Dropped{button, nullptr};
     }},
    {"disposed-window", [] {
         auto [window, column] = shownWindow();
         window->dispose();
         return Dropped{window, nullptr};
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !cases.contains(argv[1])) return 2;
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([&] {
        orvo::app.init();
        orvo::quitOnLastWindowClose = false;
        Dropped dropped = cases.at(argv[1])();
        // The worker holds the only reference, and lets it go.
        std::thread worker([object = std::move(dropped.object)]() mutable { object.reset(); });
        worker.join();
        if (!dropped.native) {
            std::puts("done");
            return;
        }
        if (IsWindow(dropped.native)) std::puts("kept");
        std::fflush(stdout);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (IsWindow(dropped.native) && std::chrono::steady_clock::now() < giveUp) {
            orvo::app.processEvents();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        if (!IsWindow(dropped.native)) std::puts("destroyed");
        std::puts("done");
    });
}
