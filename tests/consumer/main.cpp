// Starts the toolkit the way every program on it does.
#include <cstdio>

#include <orvo.h>

int main() {
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([] {
        orvo::app.init();
        std::printf("default font: %s\n", orvo::app.defaultFontFamily().c_str());
    });
}
