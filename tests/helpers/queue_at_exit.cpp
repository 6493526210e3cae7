// Ends while calls are queued and a worker thread goes on queueing through
// the process's end. Nothing queued may run: "ran" must never be written.
#include <cstdio>
#include <thread>

#include <orvo.h>

namespace {

void writeRan() {
    std::puts("ran");
    std::fflush(stdout);
}

}  // namespace

int main() {
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([] {
        orvo::app.init();
        for (int call = 0; call < 100; ++call) orvo::app.queue(writeRan);
        std::thread([] {
            for (;;) orvo::app.queue(writeRan);
        }).detach();
        std::puts("ending");
        std::fflush(stdout);
    });
}
