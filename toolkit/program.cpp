#include "program.h"

#include <cstdio>
#include <exception>

#include "app.h"

namespace orvo {

int runProgram(const std::function<void()>& mainRoutine) {
    try {
        mainRoutine();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Error: unhandled exception: %s\n", error.what());
        return 1;
    } catch (...) {
        std::fputs("Error: unhandled exception\n", stderr);
        return 1;
    }
    // The code the program quit with (0 when it never quit with one).
    return static_cast<int>(app.exitCode());
}

int runApplication(const std::function<void()>& setUp) {
    bindSystemFunctions();
    initToolkitGlobals();
    return runProgram([&] {
        app.init();
        setUp();
        app.run();
    });
}

}  // namespace orvo
