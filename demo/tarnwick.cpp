#include "tarnwick.h"

#include <orvo.h>

#include "system_functions.h"

namespace tarnwick {

namespace {

decltype(&::GetModuleHandleA) getModuleHandleA = nullptr;
decltype(&::LoadIconA) loadIconA = nullptr;

}  // namespace

void bindApplicationFunctions() {
    static const orvo::FunctionBinding bindings[] = {
        {"kernel32", "GetModuleHandleA",
         [](FARPROC address) { getModuleHandleA = orvo::functionCast<decltype(getModuleHandleA)>(address); }},
        {"user32", "LoadIconA",
         [](FARPROC address) { loadIconA = orvo::functionCast<decltype(loadIconA)>(address); }},
    };
    orvo::bindFunctions(bindings, orvo::systemDirectoryLoader());
}

void tarnwickMain() {
    orvo::TraceFrame frame;
    orvo::app.init();
}

}  // namespace tarnwick
