// Layout benchmark: how long building and resizing windows full of layout
// containers takes, and how many native size/position changes they cost.
// Prints one line per scene and size, and one RESULT line for scripts/bench,
// which sets the figures beside the yardstick's; see README.md.
#include <orvo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "native_objects.h"

// Only to count native calls: the toolkit reaches SetWindowPos (every size
// and position change), SetParent (a control joining a container),
// CreateWindowExW, and GetDC and ReleaseDC (around every text measurement)
// through this table.
#include "system_functions.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Native calls under way: a resize's SetWindowPos sends the size message
// that lays the window out and moves its children, and only the outermost
// call's time counts.
int nativeDepth = 0;

// Counts the calls of one bound function and the time spent in them.
template <auto& slot>
struct Timed {
    using Function = std::remove_reference_t<decltype(slot)>;

    static void install() {
        real = slot;
        slot = wrapperFor(slot);
    }

    template <class Result, class... Arguments>
    static Function wrapperFor(Result (*)(Arguments...)) {
        return [](Arguments... arguments) -> Result {
            ++calls;
            auto start = Clock::now();
            ++nativeDepth;
            Result result = real(arguments...);
            if (--nativeDepth == 0) ms += millisecondsSince(start);
            return result;
        };
    }

    static void reset() {
        calls = 0;
        ms = 0;
    }

    static inline Function real = nullptr;
    static inline int64_t calls = 0;
    static inline double ms = 0;
};

using Moves = Timed<orvo::sys::SetWindowPos>;
using Reparenting = Timed<orvo::sys::SetParent>;
using Creating = Timed<orvo::sys::CreateWindowExW>;

// A text measurement runs from GetDC to ReleaseDC; measurements never nest.
decltype(orvo::sys::GetDC) realGetDC = nullptr;
decltype(orvo::sys::ReleaseDC) realReleaseDC = nullptr;
int64_t getDCCalls = 0;
Clock::time_point measurementStart;
double measuringMs = 0;

HDC WINAPI countingGetDC(HWND window) {
    ++getDCCalls;
    measurementStart = Clock::now();
    return realGetDC(window);
}

int WINAPI timingReleaseDC(HWND window, HDC deviceContext) {
    int released = realReleaseDC(window, deviceContext);
    measuringMs += millisecondsSince(measurementStart);
    return released;
}

void resetCounts() {
    Moves::reset();
    Reparenting::reset();
    Creating::reset();
    getDCCalls = 0;
    measuringMs = 0;
}

struct Figures {
    double buildMs = 0;
    int64_t buildCalls = 0;
    int64_t buildMeasurements = 0;
    double buildMeasuringMs = 0;
    // Where the building time goes, besides measuring.
    double buildMovingMs = 0;
    double buildReparentingMs = 0;
    double buildCreatingMs = 0;
    // Means over the resizes.
    double resizeMs = 0;
    double resizeCalls = 0;
    double resizeMeasurements = 0;
    double resizeMeasuringMs = 0;
    // What the scene holds at its end.
    size_t windows = 0;
    size_t gdiObjects = 0;
};

constexpr int resizeCount = 10;

// Builds the scene into a shown window, then resizes the window back and
// forth between 400 x 300 and 450 x 350, handling the queued messages
// (painting among them) after each resize.
Figures measure(const std::function<void(const std::shared_ptr<orvo::LayoutContainer>&)>& build) {
    Figures figures;
    auto window = orvo::newWindow("Layout benchmark");
    auto content = orvo::newLayoutContainer(orvo::Layout_Vertical);
    window->add(content);
    window->show();
    orvo::app.processEvents();

    resetCounts();
    auto start = Clock::now();
    build(content);
    // The layout pass the changes asked for runs here, timed with them:
    // reading a size runs it, as it would at the end of the handler.
    content->height();
    figures.buildMs = millisecondsSince(start);
    figures.buildCalls = Moves::calls;
    figures.buildMeasurements = getDCCalls;
    figures.buildMeasuringMs = measuringMs;
    figures.buildMovingMs = Moves::ms;
    figures.buildReparentingMs = Reparenting::ms;
    figures.buildCreatingMs = Creating::ms;
    orvo::app.processEvents();

    resetCounts();
    start = Clock::now();
    for (int i = 0; i < resizeCount; ++i) {
        bool small = i % 2 == 0;
        window->width(small ? 400 : 450);
        window->height(small ? 300 : 350);
        orvo::app.processEvents();
    }
    figures.resizeMs = millisecondsSince(start) / resizeCount;
    figures.resizeCalls = static_cast<double>(Moves::calls) / resizeCount;
    figures.resizeMeasurements = static_cast<double>(getDCCalls) / resizeCount;
    figures.resizeMeasuringMs = measuringMs / resizeCount;
    figures.windows = orvo::test::liveWindows();
    figures.gdiObjects = orvo::test::liveGdiObjects();

    window->dispose();
    orvo::app.processEvents();
    return figures;
}

void report(const char* scene, const char* title, int64_t size, const char* unit, const Figures& figures) {
    std::string name = std::string(scene) + ": " + title + ", " + std::to_string(size) + " " + unit;
    std::printf("%-40s | %10.1f ms %8lld %10lld %9.1f ms | %8.1f ms %8.1f %10.1f %8.1f ms | %7zu %7zu\n",
                name.c_str(), figures.buildMs, static_cast<long long>(figures.buildCalls),
                static_cast<long long>(figures.buildMeasurements), figures.buildMeasuringMs, figures.resizeMs,
                figures.resizeCalls, figures.resizeMeasurements, figures.resizeMeasuringMs, figures.windows,
                figures.gdiObjects);
    std::printf("%-40s   building: %.1f ms moving (SetWindowPos), %.1f ms reparenting (SetParent), %.1f ms "
                "creating windows (CreateWindowExW)\n",
                "", figures.buildMovingMs, figures.buildReparentingMs, figures.buildCreatingMs);
    std::printf("RESULT scene=%s size=%lld build_ms=%.1f resize_ms=%.1f windows=%zu gdi=%zu\n", scene,
                static_cast<long long>(size), figures.buildMs, figures.resizeMs, figures.windows, figures.gdiObjects);
    std::fflush(stdout);
}

// Scene A: n buttons appended one by one to the column of a shown window.
void sceneA(int64_t n) {
    Figures figures = measure([n](const std::shared_ptr<orvo::LayoutContainer>& column) {
        for (int64_t i = 0; i < n; ++i) column->add(orvo::newButton("Button " + std::to_string(i)));
    });
    report("A", "one column", n, "buttons", figures);
}

// Scene B: rows of columns, each column a label above a button. Each row is
// built on its own and then appended to the shown window's outer column.
void sceneB(int64_t widgets) {
    constexpr int64_t columnsPerRow = 10;
    int64_t columns = widgets / 2;
    Figures figures = measure([columns](const std::shared_ptr<orvo::LayoutContainer>& outer) {
        for (int64_t first = 0; first < columns; first += columnsPerRow) {
            auto row = orvo::newLayoutContainer(orvo::Layout_Horizontal);
            for (int64_t i = first; i < first + columnsPerRow && i < columns; ++i) {
                auto column = orvo::newLayoutContainer(orvo::Layout_Vertical);
                column->add(orvo::newLabel("Label " + std::to_string(i)));
                column->add(orvo::newButton("Button " + std::to_string(i)));
                row->add(column);
            }
            outer->add(row);
        }
    });
    report("B", "nested rows and columns", widgets, "widgets", figures);
}

// The rows scene C removes from the start of its list.
constexpr size_t removedRows = 100;

// The native calls and time of one phase of scene C.
struct Phase {
    const char* name;
    double ms = 0;
    int64_t creations = 0;
    int64_t moves = 0;
    int64_t reparentings = 0;
    int64_t measurements = 0;
};

// Runs change as one handler would, and the layout pass it asks for, which
// reading a size runs as the end of the handler would; then the messages
// queued meanwhile (painting) are handled, untimed.
Phase runPhase(const char* name, const std::shared_ptr<orvo::LayoutContainer>& column,
               const std::function<void()>& change) {
    resetCounts();
    auto start = Clock::now();
    change();
    column->height();
    Phase phase{name, millisecondsSince(start), Creating::calls, Moves::calls, Reparenting::calls, getDCCalls};
    orvo::app.processEvents();
    return phase;
}

// Scene C: n labels in the scrolling column of a shown window, in five
// handlers: filled one add at a time, filtered by hiding every row but the
// last, shown again, given longer texts, and the first 100 removed one at a
// time.
void sceneC(int64_t n) {
    auto window = orvo::newWindow("Layout benchmark");
    auto column = orvo::newLayoutContainer(orvo::Layout_Vertical);
    window->add(column);
    window->show();
    orvo::app.processEvents();

    std::vector<std::shared_ptr<orvo::Label>> rows;
    std::vector<Phase> phases;
    phases.push_back(runPhase("fill", column, [&] {
        for (int64_t i = 0; i < n; ++i) {
            rows.push_back(orvo::newLabel("Row " + std::to_string(i)));
            column->add(rows.back());
        }
    }));
    phases.push_back(runPhase("filter", column, [&] {
        for (size_t i = 0; i + 1 < rows.size(); ++i) rows[i]->hide();
    }));
    phases.push_back(runPhase("show", column, [&] {
        for (size_t i = 0; i + 1 < rows.size(); ++i) rows[i]->show();
    }));
    phases.push_back(runPhase("retext", column, [&] {
        for (size_t i = 0; i < rows.size(); ++i) rows[i]->text("Row " + std::to_string(i) + ", a longer text");
    }));
    phases.push_back(runPhase("remove", column, [&] {
        for (size_t i = 0; i < removedRows; ++i) {
            column->remove(rows[i]);
            rows[i]->dispose();
        }
    }));
    window->dispose();
    orvo::app.processEvents();

    for (const Phase& phase : phases) {
        std::string name = "C: " + std::to_string(n) + " labels, " + phase.name;
        std::printf("%-40s | %10.1f ms | %9lld creations %7lld moves %7lld reparentings %7lld measures\n",
                    name.c_str(), phase.ms, static_cast<long long>(phase.creations),
                    static_cast<long long>(phase.moves), static_cast<long long>(phase.reparentings),
                    static_cast<long long>(phase.measurements));
        std::printf("RESULT scene=C size=%lld phase=%s ms=%.1f creations=%lld moves=%lld reparentings=%lld "
                    "measures=%lld\n",
                    static_cast<long long>(n), phase.name, phase.ms, static_cast<long long>(phase.creations),
                    static_cast<long long>(phase.moves), static_cast<long long>(phase.reparentings),
                    static_cast<long long>(phase.measurements));
    }
    std::fflush(stdout);
}

// Scene T: a table of n rows (three columns, each cell's text made when
// the view asks for it) filling a shown window, in three phases, each
// running to the end of the painting it causes: the rows shown, scrolled
// from the first to the last in 500 steps (each step drawn), and one row's
// data changed. Prints each phase's time and the cells the view asked for.
constexpr int64_t scrollSteps = 500;

void sceneT(int64_t n) {
    auto window = orvo::newWindow("Layout benchmark");
    auto table = orvo::newTableView();
    table->widthMode(orvo::WidthMode_Fill);
    table->heightMode(orvo::HeightMode_Fill);
    for (const char* title : {"Name", "Size", "Kind"}) table->addColumn(title, 150);
    int64_t asked = 0;
    table->cellTextSource([&asked](int64_t row, int64_t column) {
        ++asked;
        return "Row " + std::to_string(row) + ", column " + std::to_string(column);
    });
    window->add(table);
    window->show();
    orvo::app.processEvents();
    auto view = static_cast<HWND>(table->nativeHandle());

    auto phase = [&](const char* name, const std::function<void()>& change) {
        asked = 0;
        auto start = Clock::now();
        change();
        orvo::app.processEvents();
        double ms = millisecondsSince(start);
        std::string title = "T: " + std::to_string(n) + " rows, " + name;
        std::printf("%-40s | %10.1f ms | %9lld cells asked\n", title.c_str(), ms, static_cast<long long>(asked));
        std::printf("RESULT scene=T size=%lld phase=%s ms=%.1f cells=%lld windows=%zu\n", static_cast<long long>(n),
                    name, ms, static_cast<long long>(asked), orvo::test::liveWindows());
    };
    phase("show", [&] { table->rowCount(n); });
    phase("scroll", [&] {
        for (int64_t step = 1; step <= scrollSteps; ++step) {
            orvo::sys::SendMessageW(view, LVM_ENSUREVISIBLE, static_cast<WPARAM>(step * (n - 1) / scrollSteps), FALSE);
            orvo::app.processEvents();
        }
    });
    phase("change", [&] { table->rowsChanged(n - 1, n - 1); });
    window->dispose();
    orvo::app.processEvents();
    std::fflush(stdout);
}

}  // namespace

// Without arguments every scene runs; "A", "B", "C" or "T" runs that scene
// only, and a size after it runs that size only.
int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    int64_t onlySize = argc > 2 ? std::stoll(argv[2]) : 0;
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([&only, onlySize] {
        orvo::app.init();
        // Each scene disposes its window; that must not end the program.
        orvo::quitOnLastWindowClose = false;
        Moves::install();
        Reparenting::install();
        Creating::install();
        realGetDC = orvo::sys::GetDC;
        orvo::sys::GetDC = countingGetDC;
        realReleaseDC = orvo::sys::ReleaseDC;
        orvo::sys::ReleaseDC = timingReleaseDC;
        std::printf("moves: SetWindowPos calls; measures: text measurements (GetDC to ReleaseDC), their number "
                    "and time; resize: the mean of %d; windows (of the thread) and GDI objects: live at the "
                    "scene's end\n",
                    resizeCount);
        std::printf("%-40s | %13s %8s %10s %12s | %11s %8s %10s %11s | %7s %7s\n", "scene, size", "build", "moves",
                    "measures", "measuring", "resize", "moves", "measures", "measuring", "windows", "GDI");
        auto sizes = [onlySize](std::initializer_list<int64_t> all) {
            return onlySize ? std::vector<int64_t>{onlySize} : std::vector<int64_t>(all);
        };
        if (only.empty() || only == "A")
            for (int64_t n : sizes({50, 200, 1000})) sceneA(n);
        if (only.empty() || only == "B")
            for (int64_t widgets : sizes({1000, 5000})) sceneB(widgets);
        if (only.empty() || only == "C")
            for (int64_t rows : sizes({1000, 2000, 5000})) sceneC(rows);
        if (only.empty() || only == "T")
            for (int64_t rows : sizes({1000, 1000000})) sceneT(rows);
    });
}
