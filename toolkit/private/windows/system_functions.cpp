/*
 * Fills the pointers in orvo::sys from one table of libraries and functions. The table macro is
 * expanded here into an array of bindings, and bindFunctions walks it in order, looking up and
 * storing one address at a time through a SystemLoader. A required library or function that is
 * missing ends the process, so after a normal return each pointer of the table is set. The
 * optional lookups return null instead and also serve as the default loader.
 */
#include "system_functions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvo {

namespace {

// #name gives the exported name as text. The lambda captures nothing, so it converts to the plain
// function pointer that FunctionBinding stores.
#define ORVO_BIND_WIN(library, name) \
    FunctionBinding{library, #name, [](FARPROC address) { sys::name = functionCast<decltype(sys::name)>(address); }},
#define ORVO_BIND_GDIP(name) ORVO_BIND_WIN("Gdiplus.dll", name)

const FunctionBinding systemBindings[] = {ORVO_SYSTEM_FUNCTIONS(ORVO_BIND_WIN, ORVO_BIND_GDIP)};

#undef ORVO_BIND_GDIP
#undef ORVO_BIND_WIN

// Reports a library that cannot be loaded. The box is shown with User32 looked
// up on the spot: the table's own User32 functions may not be bound yet.
[[noreturn]] void failToLoad(const char* library) {
    std::string text = std::string("could not load: ") + library;
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    using MessageBoxAFunction = decltype(&::MessageBoxA);
    // The lookup gives null if User32 cannot be had either; the line on standard error is then the
    // only report.
    auto messageBox = functionCast<MessageBoxAFunction>(
        findOptionalFunction(loadOptionalLibrary("User32.dll"), "MessageBoxA"));
    if (messageBox) messageBox(nullptr, text.c_str(), nullptr, MB_OK);
    std::exit(1);
}

[[noreturn]] void failToImport(const char* function) {
    std::fprintf(stderr, "could not import: %s\n", function);
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace

HMODULE loadOptionalLibrary(const char* library) {
    return LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC findOptionalFunction(HMODULE library, const char* function) {
    // Passing a null library through lets a load and a lookup be written as one expression.
    return library ? GetProcAddress(library, function) : nullptr;
}

const SystemLoader& systemDirectoryLoader() {
    // Made at the first call and shared afterwards.
    static const SystemLoader loader{loadOptionalLibrary, findOptionalFunction};
    return loader;
}

void bindFunctions(std::span<const FunctionBinding> bindings, const SystemLoader& loader) {
    std::string loadedName;
    HMODULE loaded = nullptr;
    for (const auto& binding : bindings) {
        // Compared with the previous binding only, so a library is loaded once as long as its
        // bindings stand together. The handles are not freed, as the stored addresses need the
        // libraries to stay loaded.
        if (!loaded || loadedName != binding.library) {
            loaded = loader.loadLibrary(binding.library);
            if (!loaded) failToLoad(binding.library);
            loadedName = binding.library;
        }
        FARPROC address = loader.getProcAddress(loaded, binding.name);
        // Checked before store(), so a pointer is never set to null here.
        if (!address) failToImport(binding.name);
        binding.store(address);
    }
}

void bindSystemFunctions(const SystemLoader& loader) { bindFunctions(systemBindings, loader); }

void bindSystemFunctions() { bindSystemFunctions(systemDirectoryLoader()); }

}  // namespace orvo
