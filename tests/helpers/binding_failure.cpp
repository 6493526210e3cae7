// Binds the system function table with a loader that can be told to fail.
//   binding_failure load <library>     the library cannot be loaded
//   binding_failure import <function>  the function is not exported
//   binding_failure none               nothing fails
//   binding_failure search-path        loads Gdiplus.dll the ordinary way and
//                                      tells whether a planted copy was taken
// Every library the binder asks for is written to standard output first.
#include <cstdio>
#include <string>

#include "system_functions.h"

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "none";
    std::string name = argc > 2 ? argv[2] : "";
    if (mode == "search-path") {
        HMODULE gdiplus = LoadLibraryA("Gdiplus.dll");
        bool real = gdiplus && GetProcAddress(gdiplus, "GdipDeleteFont");
        std::puts(real ? "system copy" : "planted copy");
        return 0;
    }
    const orvo::SystemLoader& system = orvo::systemDirectoryLoader();
    orvo::SystemLoader loader{
        [&](const char* library) -> HMODULE {
            std::printf("loading %s\n", library);
            std::fflush(stdout);
            return mode == "load" && name == library ? nullptr : system.loadLibrary(library);
        },
        [&](HMODULE library, const char* function) -> FARPROC {
            return mode == "import" && name == function ? nullptr : system.getProcAddress(library, function);
        },
    };
    orvo::bindSystemFunctions(loader);
    std::puts("bound");
    return 0;
}
