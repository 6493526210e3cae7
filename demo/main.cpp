// Tarnwick's entry point and start-up sequence.
#include <orvo.h>

#include "system_functions.h"
#include "tarnwick.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    orvo::TraceFrame frame;
    // The C++ runtime and the standard library initialised themselves before
    // WinMain, and the loader resolved the Kernel32 imports; enumeration
    // names are compile-time tables that need no registration.
    orvo::bindSystemFunctions();
    tarnwick::bindApplicationFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram(tarnwick::tarnwickMain);
}
