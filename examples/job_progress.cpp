// A job on a worker thread: the thread reports its progress through
// app.queue, which runs the report on the GUI thread, a Cancel button stops
// it through an atomic flag, and a timer shows the time it has taken.
// The job starts when the window opens; Start runs it again once it ends.
#include <orvo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace orvo;
using Clock = std::chrono::steady_clock;

constexpr int kSteps = 200;
constexpr auto kStepTime = std::chrono::milliseconds(40);
constexpr int64_t kClockInterval = 100;

// The GUI thread's side of the job. The worker sees only the cancel flag;
// it never touches a control (the toolkit is not thread-safe) and reaches
// this object only through calls it queues.
struct Job : std::enable_shared_from_this<Job> {
    std::weak_ptr<ProgressBar> bar;
    std::weak_ptr<Label> status;
    std::weak_ptr<Button> start;
    std::weak_ptr<Button> cancel;
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> cancelled;
    Clock::time_point started;
    int64_t clock = 0;    // the elapsed-time timer while the job runs
    bool closed = false;  // the window is gone: calls still queued do nothing

    void showStatus(const std::string& text) {
        if (auto label = status.lock()) label->text(text);
    }

    std::string elapsed() const {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(Clock::now() - started).count());
        return text;
    }

    void begin() {
        finish();
        started = Clock::now();
        cancelled = std::make_shared<std::atomic<bool>>(false);
        if (auto button = start.lock()) button->enabled(false);
        if (auto button = cancel.lock()) button->enabled(true);
        if (auto progress = bar.lock()) progress->value(0);
        std::weak_ptr<Job> jobRef = weak_from_this();
        clock = app.startTimer(kClockInterval, [jobRef](TimerEvent&) {
            if (auto job = jobRef.lock()) job->showStatus("Working... " + job->elapsed());
        });
        worker = std::thread([jobRef, cancelled = cancelled] {
            for (int step = 1; step <= kSteps; ++step) {
                if (*cancelled) break;
                std::this_thread::sleep_for(kStepTime);  // stands in for a slice of real work
                app.queue([jobRef, step] {
                    if (auto job = jobRef.lock(); job && !job->closed)
                        if (auto progress = job->bar.lock()) progress->value(double(step) / kSteps);
                });
            }
            bool stopped = *cancelled;
            app.queue([jobRef, stopped] {
                if (auto job = jobRef.lock(); job && !job->closed) job->ended(stopped);
            });
        });
    }

    void ended(bool stopped) {
        finish();
        showStatus((stopped ? "Cancelled after " : "Done in ") + elapsed());
        if (auto button = start.lock()) button->enabled(true);
        if (auto button = cancel.lock()) button->enabled(false);
    }

    // Stops the clock and waits for the worker: it only has to see the flag,
    // at most one step away.
    void finish() {
        app.stopTimer(clock);
        if (cancelled) *cancelled = true;
        if (worker.joinable()) worker.join();
    }
};

void buildJobWindow() {
    auto window = newWindow("Job progress example");
    window->width(scaleToDpi(int64_t{420}));
    window->height(scaleToDpi(int64_t{200}));

    auto column = newLayoutContainer(Layout_Vertical);
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    column->padding(scaleToDpi(int64_t{12}));
    column->spacing(scaleToDpi(int64_t{10}));

    column->add(newLabel("Counting to " + std::to_string(kSteps) + " on a worker thread"));
    auto bar = newProgressBar();
    column->add(bar);
    auto status = newLabel("");
    status->widthMode(WidthMode_Fill);
    column->add(status);

    auto buttons = newLayoutContainer(Layout_Horizontal);
    buttons->spacing(scaleToDpi(int64_t{8}));
    auto start = newButton("Start");
    auto cancel = newButton("Cancel");
    for (const auto& button : {start, cancel}) {
        button->width(scaleToDpi(int64_t{80}));
        buttons->add(button);
    }
    column->add(buttons);

    auto job = std::make_shared<Job>();
    job->bar = bar;
    job->status = status;
    job->start = start;
    job->cancel = cancel;
    std::weak_ptr<Job> jobRef = job;
    start->onClick([jobRef](ClickEvent&) {
        if (auto job = jobRef.lock()) job->begin();
    });
    // The flag alone: the worker's last queued call then tells the window.
    cancel->onClick([jobRef](ClickEvent&) {
        if (auto job = jobRef.lock(); job && job->cancelled) *job->cancelled = true;
    });
    // The window holds the job from here on; closing it ends the worker
    // before the thread object goes. The worker's calls queued before it
    // stopped still run, after the window's controls are gone.
    window->onDispose([job](WindowDisposeEvent&) {
        job->closed = true;
        job->finish();
    });

    window->add(column);
    window->cancelButton(cancel);
    window->show();
    job->begin();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildJobWindow);
}
