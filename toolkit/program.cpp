#include "program.h"

#include <cstdio>
#include <exception>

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
    return 0;
}

}  // namespace orvo
