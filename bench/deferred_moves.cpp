// Whether moving many child windows through one BeginDeferWindowPos /
// EndDeferWindowPos batch is cheaper than one SetWindowPos each, measured in
// plain Win32: the layout's moves at the end of a pass could be made either
// way. A shown window holds n labels in a column; each round moves every
// label to a new place (the column shifts down, then back, as a filter or a
// longer text above them would), both ways in turn, the queued messages
// handled after each round and not timed. Prints the mean time of a round.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 10;
constexpr int rowHeight = 18;
// The flags the toolkit's moves carry.
constexpr UINT moving = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;

void handleQueuedMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One round of moves: every label one row further down than shift says.
double moveOneByOne(const std::vector<HWND>& labels, int shift) {
    auto start = Clock::now();
    for (size_t i = 0; i < labels.size(); ++i)
        SetWindowPos(labels[i], nullptr, 2, 2 + static_cast<int>(i + shift) * rowHeight, 120, rowHeight - 2, moving);
    return millisecondsSince(start);
}

double moveDeferred(const std::vector<HWND>& labels, int shift) {
    auto start = Clock::now();
    HDWP batch = BeginDeferWindowPos(static_cast<int>(labels.size()));
    for (size_t i = 0; i < labels.size() && batch; ++i)
        batch = DeferWindowPos(batch, labels[i], nullptr, 2, 2 + static_cast<int>(i + shift) * rowHeight, 120,
                               rowHeight - 2, moving);
    if (!batch || !EndDeferWindowPos(batch)) {
        std::fprintf(stderr, "a deferred move failed: %lu\n", GetLastError());
        ExitProcess(1);
    }
    return millisecondsSince(start);
}

void measure(int n) {
    HWND window = CreateWindowExW(0, L"STATIC", L"Deferred moves", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640,
                                  480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::vector<HWND> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back(CreateWindowExW(0, L"STATIC", (L"Row " + std::to_wstring(i)).c_str(),
                                         WS_CHILD | WS_VISIBLE | SS_LEFT, 2, 2 + i * rowHeight, 120, rowHeight - 2,
                                         window, nullptr, GetModuleHandleW(nullptr), nullptr));
    ShowWindow(window, SW_SHOW);
    handleQueuedMessages();

    double oneByOne = 0;
    double deferred = 0;
    for (int round = 0; round < rounds; ++round) {
        int shift = round % 2 == 0 ? 1 : 0;
        oneByOne += moveOneByOne(labels, shift);
        handleQueuedMessages();
        deferred += moveDeferred(labels, 1 - shift);
        handleQueuedMessages();
    }
    std::printf("%6d labels | %10.1f ms | %10.1f ms | %5.2f\n", n, oneByOne / rounds, deferred / rounds,
                deferred / oneByOne);
    std::fflush(stdout);
    DestroyWindow(window);
    handleQueuedMessages();
}

}  // namespace

int main() {
    std::printf("moving every label of a shown window once, the mean of %d rounds\n", rounds);
    std::printf("%13s | %13s | %13s | %5s\n", "", "SetWindowPos", "deferred", "ratio");
    for (int n : {100, 1000, 5000}) measure(n);
    return 0;
}
