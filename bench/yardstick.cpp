// Yardstick for the layout benchmark: the native windows of its scenes,
// created and positioned once by hand in plain Win32, without the toolkit.
// Prints one line per scene and size, and one RESULT line for scripts/bench,
// which divides the toolkit's times by these. Scene D measures plain Win32
// alone: moves one by one against the system's deferred moves.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "native_objects.h"

namespace {

using Clock = std::chrono::steady_clock;

// The toolkit's defaults at 96 DPI, the benchmark prefix's.
constexpr int fontSize = 15;
constexpr int padding = 2;
constexpr int spacing = 4;
constexpr SIZE buttonMargin{20, 12};
constexpr SIZE labelMargin{0, 0};
constexpr int resizeCount = 10;
constexpr UINT placing = SWP_NOZORDER | SWP_NOACTIVATE;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A control, or a container: three windows (outer, scroll, inner) like the
// toolkit's, its children in the inner one.
struct Node {
    HWND window = nullptr;  // a control's, or a container's outer window
    HWND scroll = nullptr;
    HWND inner = nullptr;
    bool row = false;
    bool hidden = false;  // takes no room
    SIZE size{};
    std::vector<Node> children;
};

// The shown scene's content column, and what its build needs.
Node content;
HFONT font = nullptr;
HDC measuring = nullptr;
int scrollbarSize = 0;

HWND newChild(const wchar_t* className, const wchar_t* text, DWORD style, DWORD extendedStyle, HWND parent) {
    HWND window = CreateWindowExW(extendedStyle, className, text, style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        std::fprintf(stderr, "CreateWindowExW failed: %lu\n", GetLastError());
        ExitProcess(1);
    }
    return window;
}

Node newContainer(HWND parent, bool row) {
    Node node;
    node.row = row;
    node.window = newChild(L"2", nullptr, 0, WS_EX_CONTROLPARENT, parent);
    node.scroll = newChild(L"2", nullptr, 0, WS_EX_CONTROLPARENT, node.window);
    node.inner = newChild(L"2", nullptr, 0, WS_EX_CONTROLPARENT, node.scroll);
    return node;
}

Node newControl(const wchar_t* className, DWORD style, const std::wstring& text, SIZE margin, HWND parent) {
    Node node;
    node.window = newChild(className, text.c_str(), style, 0, parent);
    SendMessageW(node.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    GetTextExtentPoint32W(measuring, text.c_str(), static_cast<int>(text.size()), &node.size);
    node.size.cx += margin.cx;
    node.size.cy += margin.cy;
    return node;
}

Node newButton(HWND parent, const std::wstring& text) {
    return newControl(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, text, buttonMargin, parent);
}

Node newLabel(HWND parent, const std::wstring& text) {
    return newControl(L"STATIC", SS_LEFT, text, labelMargin, parent);
}

// A nested container's scroll and inner windows fill its outer one.
void place(const Node& node, int x, int y) {
    SetWindowPos(node.window, nullptr, x, y, node.size.cx, node.size.cy, placing);
    if (!node.scroll) return;
    SetWindowPos(node.scroll, nullptr, 0, 0, node.size.cx, node.size.cy, placing);
    SetWindowPos(node.inner, nullptr, 0, 0, node.size.cx, node.size.cy, placing);
}

// Sizes a container from its children and places them: a column is as wide
// as its widest child with the children stacked, a row the other way round.
void arrange(Node& container) {
    int along = padding;
    int across = 0;
    for (Node& child : container.children) {
        if (child.hidden) continue;
        if (child.scroll) arrange(child);
        place(child, container.row ? along : padding, container.row ? padding : along);
        along += (container.row ? child.size.cx : child.size.cy) + spacing;
        across = std::max<int>(across, container.row ? child.size.cy : child.size.cx);
    }
    bool anyShown = std::ranges::any_of(container.children, [](const Node& child) { return !child.hidden; });
    along += padding - (anyShown ? spacing : 0);
    across += 2 * padding;
    container.size = container.row ? SIZE{along, across} : SIZE{across, along};
}

void showBar(HWND window, int bar, bool shown, int contentSize, int page) {
    ShowScrollBar(window, bar, shown);
    if (!shown) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = contentSize - 1;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    SetScrollInfo(window, bar, &info, TRUE);
}

// The content takes the client area and scrolls what does not fit in it.
void fitContent(int width, int height) {
    if (!content.window) return;
    SetWindowPos(content.window, nullptr, 0, 0, width, height, placing);
    SIZE needed = content.size;
    bool horizontal = needed.cx > width;
    bool vertical = needed.cy > height;
    // A shown bar takes room from the other axis.
    vertical = vertical || (horizontal && needed.cy > height - scrollbarSize);
    horizontal = horizontal || (vertical && needed.cx > width - scrollbarSize);
    showBar(content.window, SB_HORZ, horizontal, needed.cx, width - (vertical ? scrollbarSize : 0));
    showBar(content.window, SB_VERT, vertical, needed.cy, height - (horizontal ? scrollbarSize : 0));
    RECT client{};
    GetClientRect(content.window, &client);
    SetWindowPos(content.scroll, nullptr, 0, 0, client.right, client.bottom, placing);
    SetWindowPos(content.inner, nullptr, 0, 0, std::max(client.right, needed.cx), std::max(client.bottom, needed.cy),
                 placing);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) fitContent(LOWORD(lParam), HIWORD(lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK containerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT area{};
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area,
                 reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The toolkit's three classes, each with a brush of its own.
void registerClass(const wchar_t* name, WNDPROC procedure, UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

void handleQueuedMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct Figures {
    double buildMs = 0;
    double resizeMs = 0;  // the mean over the resizes
    size_t windows = 0;
    size_t gdiObjects = 0;
};

// Like layout_bench: a shown 640 x 480 window whose content column exists,
// the scene built into it, then resized back and forth between 400 x 300
// and 450 x 350 with the queued messages handled after each resize.
Figures measure(const std::function<void()>& build) {
    Figures figures;
    HWND window = CreateWindowExW(0, L"1", L"Yardstick", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    content = newContainer(window, false);
    ShowWindow(window, SW_RESTORE);
    handleQueuedMessages();

    auto start = Clock::now();
    font = CreateFontW(fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, L"Arial");
    measuring = GetDC(window);
    SelectObject(measuring, font);
    build();
    ReleaseDC(window, measuring);
    arrange(content);
    RECT client{};
    GetClientRect(window, &client);
    fitContent(client.right, client.bottom);
    figures.buildMs = millisecondsSince(start);
    handleQueuedMessages();

    start = Clock::now();
    for (int i = 0; i < resizeCount; ++i) {
        bool small = i % 2 == 0;
        // The width, then the height, as the toolkit's two setters resize
        // the window.
        RECT outer{};
        GetWindowRect(window, &outer);
        SetWindowPos(window, nullptr, 0, 0, small ? 400 : 450, outer.bottom - outer.top, SWP_NOMOVE | placing);
        SetWindowPos(window, nullptr, 0, 0, small ? 400 : 450, small ? 300 : 350, SWP_NOMOVE | placing);
        handleQueuedMessages();
    }
    figures.resizeMs = millisecondsSince(start) / resizeCount;
    figures.windows = orvo::test::liveWindows();
    figures.gdiObjects = orvo::test::liveGdiObjects();

    DestroyWindow(window);
    content = Node{};
    DeleteObject(font);
    handleQueuedMessages();
    return figures;
}

void report(const char* scene, const char* title, int size, const char* unit, const Figures& figures) {
    std::string name = std::string(scene) + ": " + title + ", " + std::to_string(size) + " " + unit;
    std::printf("%-40s | %10.1f ms | %8.1f ms | %7zu %7zu\n", name.c_str(), figures.buildMs, figures.resizeMs,
                figures.windows, figures.gdiObjects);
    std::printf("RESULT scene=%s size=%d build_ms=%.1f resize_ms=%.1f windows=%zu gdi=%zu\n", scene, size,
                figures.buildMs, figures.resizeMs, figures.windows, figures.gdiObjects);
    std::fflush(stdout);
}

// Scene A: n buttons in the window's column.
void sceneA(int n) {
    Figures figures = measure([n] {
        for (int i = 0; i < n; ++i)
            content.children.push_back(newButton(content.inner, L"Button " + std::to_wstring(i)));
    });
    report("A", "one column", n, "buttons", figures);
}

// Scene B: rows of ten columns in the window's column, each column a label
// above a button.
void sceneB(int widgets) {
    constexpr int columnsPerRow = 10;
    int columns = widgets / 2;
    Figures figures = measure([columns] {
        for (int first = 0; first < columns; first += columnsPerRow) {
            Node row = newContainer(content.inner, true);
            for (int i = first; i < first + columnsPerRow && i < columns; ++i) {
                Node column = newContainer(row.inner, false);
                column.children.push_back(newLabel(column.inner, L"Label " + std::to_wstring(i)));
                column.children.push_back(newButton(column.inner, L"Button " + std::to_wstring(i)));
                row.children.push_back(std::move(column));
            }
            content.children.push_back(std::move(row));
        }
    });
    report("B", "nested rows and columns", widgets, "widgets", figures);
}

// Scene C: n labels in the window's column, in five phases, each placing
// every shown window once after its changes: filled, filtered by hiding
// every row but the last, shown again, given longer texts, and the first
// 100 removed.
void sceneC(int n) {
    HWND window = CreateWindowExW(0, L"1", L"Yardstick", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    content = newContainer(window, false);
    ShowWindow(window, SW_RESTORE);
    handleQueuedMessages();
    font = CreateFontW(fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, L"Arial");
    measuring = GetDC(window);
    SelectObject(measuring, font);

    auto phase = [&](const char* name, const std::function<void()>& change) {
        auto start = Clock::now();
        change();
        arrange(content);
        RECT client{};
        GetClientRect(window, &client);
        fitContent(client.right, client.bottom);
        double ms = millisecondsSince(start);
        handleQueuedMessages();
        std::string title = "C: " + std::to_string(n) + " labels, " + name;
        std::printf("%-40s | %10.1f ms\n", title.c_str(), ms);
        std::printf("RESULT scene=C size=%d phase=%s ms=%.1f\n", n, name, ms);
    };
    std::vector<Node>& rows = content.children;
    phase("fill", [&] {
        for (int i = 0; i < n; ++i) rows.push_back(newLabel(content.inner, L"Row " + std::to_wstring(i)));
    });
    phase("filter", [&] {
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            ShowWindow(rows[i].window, SW_HIDE);
            rows[i].hidden = true;
        }
    });
    phase("show", [&] {
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            ShowWindow(rows[i].window, SW_SHOW);
            rows[i].hidden = false;
        }
    });
    phase("retext", [&] {
        for (size_t i = 0; i < rows.size(); ++i) {
            std::wstring text = L"Row " + std::to_wstring(i) + L", a longer text";
            SetWindowTextW(rows[i].window, text.c_str());
            GetTextExtentPoint32W(measuring, text.c_str(), static_cast<int>(text.size()), &rows[i].size);
        }
    });
    phase("remove", [&] {
        for (size_t i = 0; i < 100; ++i) DestroyWindow(rows[i].window);
        rows.erase(rows.begin(), rows.begin() + 100);
    });
    ReleaseDC(window, measuring);
    DestroyWindow(window);
    content = Node{};
    DeleteObject(font);
    handleQueuedMessages();
    std::fflush(stdout);
}

// Scene D, plain Win32 alone: whether moving many child windows through one
// BeginDeferWindowPos / EndDeferWindowPos batch is cheaper than one
// SetWindowPos each, as the layout's moves at the end of a pass could be
// made either way. A shown window holds n labels in a column; each round
// moves every label to a new place (the column shifts down, then back, as a
// filter or a longer text above them would), both ways in turn, the queued
// messages handled after each round and not timed. Prints the mean time of
// a round.
constexpr int moveRounds = 10;
constexpr int rowHeight = 18;
// The flags the toolkit's moves carry.
constexpr UINT moving = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;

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

void deferredMoves(int n) {
    HWND window = CreateWindowExW(0, L"1", L"Deferred moves", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::vector<HWND> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back(CreateWindowExW(0, L"STATIC", (L"Row " + std::to_wstring(i)).c_str(),
                                         WS_CHILD | WS_VISIBLE | SS_LEFT, 2, 2 + i * rowHeight, 120, rowHeight - 2,
                                         window, nullptr, GetModuleHandleW(nullptr), nullptr));
    ShowWindow(window, SW_SHOW);
    handleQueuedMessages();

    double oneByOne = 0;
    double deferred = 0;
    for (int round = 0; round < moveRounds; ++round) {
        int shift = round % 2 == 0 ? 1 : 0;
        oneByOne += moveOneByOne(labels, shift);
        handleQueuedMessages();
        deferred += moveDeferred(labels, 1 - shift);
        handleQueuedMessages();
    }
    std::printf("%6d labels | %10.1f ms | %10.1f ms | %5.2f\n", n, oneByOne / moveRounds, deferred / moveRounds,
                deferred / oneByOne);
    std::fflush(stdout);
    DestroyWindow(window);
    handleQueuedMessages();
}

// Scene T: a list view of n rows with owner data (three columns, each
// cell's text made when the view asks for it) filling a shown window, in
// the toolkit's three phases: the rows shown, scrolled from the first to
// the last in 500 steps (each step drawn), and one row's data changed.
constexpr int scrollSteps = 500;
long long cellsAsked = 0;
std::wstring cellText;

LRESULT CALLBACK tableWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            ++cellsAsked;
            cellText = L"Row " + std::to_wstring(item.iItem) + L", column " + std::to_wstring(item.iSubItem);
            lstrcpynW(item.pszText, cellText.c_str(), item.cchTextMax);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void sceneT(int n) {
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    HWND window = CreateWindowExW(0, L"table", L"Yardstick", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    RECT client{};
    GetClientRect(window, &client);
    HWND view = CreateWindowExW(WS_EX_CLIENTEDGE, L"SysListView32", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                                    LVS_SINGLESEL,
                                0, 0, client.right, client.bottom, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    font = CreateFontW(fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, L"Arial");
    SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const wchar_t* titles[] = {L"Name", L"Size", L"Kind"};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNW shown{};
        shown.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        shown.cx = 150;
        shown.pszText = const_cast<wchar_t*>(titles[column]);
        shown.iSubItem = column;
        SendMessageW(view, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&shown));
    }
    ShowWindow(window, SW_RESTORE);
    handleQueuedMessages();

    auto phase = [&](const char* name, const std::function<void()>& change) {
        cellsAsked = 0;
        auto start = Clock::now();
        change();
        handleQueuedMessages();
        double ms = millisecondsSince(start);
        std::string title = "T: " + std::to_string(n) + " rows, " + name;
        std::printf("%-40s | %10.1f ms | %9lld cells asked\n", title.c_str(), ms, cellsAsked);
        std::printf("RESULT scene=T size=%d phase=%s ms=%.1f cells=%lld windows=%zu\n", n, name, ms, cellsAsked,
                    orvo::test::liveWindows());
    };
    phase("show", [&] { SendMessageW(view, LVM_SETITEMCOUNT, n, LVSICF_NOSCROLL); });
    phase("scroll", [&] {
        for (int step = 1; step <= scrollSteps; ++step) {
            SendMessageW(view, LVM_ENSUREVISIBLE, static_cast<WPARAM>(static_cast<long long>(step) * (n - 1) / scrollSteps),
                         FALSE);
            handleQueuedMessages();
        }
    });
    phase("change", [&] { SendMessageW(view, LVM_REDRAWITEMS, n - 1, n - 1); });
    DestroyWindow(window);
    DeleteObject(font);
    handleQueuedMessages();
    std::fflush(stdout);
}

}  // namespace

// Without arguments scenes A, B, C and T run; "A", "B", "C", "D" or "T" runs
// that scene only, and a size after it runs that size only.
int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    int onlySize = argc > 2 ? std::stoi(argv[2]) : 0;
    auto sizes = [onlySize](std::initializer_list<int> all) {
        return onlySize ? std::vector<int>{onlySize} : std::vector<int>(all);
    };
    registerClass(L"1", windowProcedure, 0);
    registerClass(L"3", DefWindowProcW, CS_VREDRAW | CS_HREDRAW);
    registerClass(L"2", containerProcedure, 0);
    registerClass(L"table", tableWindowProcedure, 0);
    scrollbarSize = GetSystemMetrics(SM_CXVSCROLL);
    if (only == "D") {
        std::printf("D: moving every label of a shown window once, the mean of %d rounds\n", moveRounds);
        std::printf("%13s | %13s | %13s | %5s\n", "", "SetWindowPos", "deferred", "ratio");
        for (int n : sizes({100, 1000, 5000})) deferredMoves(n);
        return 0;
    }
    std::printf("resize: the mean of %d; windows (of the thread) and GDI objects: live at the scene's end\n",
                resizeCount);
    std::printf("%-40s | %13s | %11s | %7s %7s\n", "scene, size", "build", "resize", "windows", "GDI");
    if (only.empty() || only == "A")
        for (int n : sizes({50, 200, 1000})) sceneA(n);
    if (only.empty() || only == "B")
        for (int widgets : sizes({1000, 5000})) sceneB(widgets);
    if (only.empty() || only == "C")
        for (int rows : sizes({1000, 2000, 5000})) sceneC(rows);
    if (only.empty() || only == "T")
        for (int rows : sizes({1000, 1000000})) sceneT(rows);
}
