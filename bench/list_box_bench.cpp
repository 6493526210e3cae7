// List box benchmark: how long a list box in a shown window takes to take
// many items (one by one, and all at once, beside a list box of the
// system's alone filled in one burst), to scroll through them, to
// select the last, to change its selection kind and to be cleared. Prints
// the figures only; an argument sets the number of items (100,000).
#include <orvo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "native_peer.h"
#include "system_functions.h"

namespace {

using Clock = std::chrono::steady_clock;

// The operation's time, with the messages it queued (painting among them)
// handled.
double milliseconds(const std::function<void()>& operation) {
    auto start = Clock::now();
    operation();
    orvo::app.processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, int64_t count, double ms) {
    std::printf("%-52s %10.1f ms %10.3f ms each\n", what, ms, ms / static_cast<double>(count));
    std::fflush(stdout);
}

LRESULT send(const std::shared_ptr<orvo::ListBox>& listBox, UINT message, WPARAM wParam) {
    return orvo::sys::SendMessageW(static_cast<HWND>(listBox->nativeHandle()), message, wParam, 0);
}

// The yardstick for addItems: a list box of the system's that is not the
// toolkit's (no subclass, no layout), filled as addItems fills its own: room
// asked for first, the drawing held until the end. Destroyed with the window.
void fillPlainListBox(HWND window, const std::vector<std::string>& texts) {
    HWND list = orvo::sys::CreateWindowExW(0, L"LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY,
                                           300, 0, 200, 300, window, nullptr, nullptr, nullptr);
    size_t bytes = 0;
    for (const auto& text : texts) bytes += (text.size() + 1) * sizeof(wchar_t);
    orvo::sys::SendMessageW(list, LB_INITSTORAGE, texts.size(), static_cast<LPARAM>(bytes));
    orvo::sys::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (const auto& text : texts) {
        std::wstring wide(text.begin(), text.end());  // the texts are ASCII
        orvo::sys::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
    }
    orvo::sys::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

// A shown window whose column holds a button and the list box, sized by the
// layout: each item added may widen it.
struct Scene {
    Scene() {
        window->add(column);
        column->add(orvo::newButton("Above the list"));
        column->add(listBox);
        window->show();
        orvo::app.processEvents();
    }
    ~Scene() {
        window->dispose();
        orvo::app.processEvents();
    }

    std::shared_ptr<orvo::Window> window = orvo::newWindow("List box benchmark");
    std::shared_ptr<orvo::LayoutContainer> column = orvo::newLayoutContainer(orvo::Layout_Vertical);
    std::shared_ptr<orvo::ListBox> listBox = orvo::newListBox();
};

void run(int64_t count) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) texts.push_back("Item number " + std::to_string(i));
    std::printf("%lld items\n", static_cast<long long>(count));

    {
        Scene scene;
        report("addItem, one by one", count, milliseconds([&] {
                   for (const auto& text : texts) scene.listBox->addItem(text);
               }));
    }

    {
        Scene scene;
        report("the system's list box alone, in one burst", count,
               milliseconds([&] { fillPlainListBox(static_cast<HWND>(scene.window->nativeHandle()), texts); }));
    }

    Scene scene;
    auto& listBox = scene.listBox;
    report("addItems, all at once", count, milliseconds([&] { listBox->addItems(texts); }));

    // From the first item to the last in even steps, each step drawn.
    constexpr int64_t scrollSteps = 500;
    report("scrolling through in 500 steps (LB_SETTOPINDEX)", scrollSteps, milliseconds([&] {
               for (int64_t step = 1; step <= scrollSteps; ++step) {
                   send(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(step * (count - 1) / scrollSteps));
                   orvo::app.processEvents();
               }
           }));
    report("selecting the last item", 1, milliseconds([&] { listBox->selectedIndex(count - 1); }));
    report("reading the selection back", 1, milliseconds([&] { listBox->selectedIndex(); }));
    report("multiple selection on (the system list made again)", 1,
           milliseconds([&] { listBox->multipleSelection(true); }));
    report("selecting every tenth item", count / 10, milliseconds([&] {
               std::vector<int64_t> indices;
               for (int64_t i = 0; i < count; i += 10) indices.push_back(i);
               listBox->selectedIndices(indices);
           }));
    report("reading the selection back", count / 10, milliseconds([&] { listBox->selectedIndices(); }));
    report("clearItems", count, milliseconds([&] { listBox->clearItems(); }));
}

}  // namespace

int main(int argc, char** argv) {
    int64_t count = argc > 1 ? std::stoll(argv[1]) : 100000;
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([count] {
        orvo::app.init();
        // Each scene disposes its window; that must not end the program.
        orvo::quitOnLastWindowClose = false;
        run(count);
    });
}
