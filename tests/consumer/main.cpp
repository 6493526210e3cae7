// A program on the toolkit as its README shows one: a window whose content
// draws itself. It ends when the first paint disposes the window.
#include <cstdio>

#include <orvo.h>

int main() {
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([] {
        orvo::app.init();
        auto window = orvo::newWindow("Drawing");
        auto control = orvo::newControl();
        control->widthMode(orvo::WidthMode_Fill);
        control->heightMode(orvo::HeightMode_Fill);
        control->onDraw([](orvo::DrawEvent& event) {
            auto canvas = event.control->canvas();
            canvas->areaColor(orvo::rgb(255, 255, 255));
            canvas->fill();
            canvas->drawTextCentered("Hello", 0, 0);
            std::printf("drew in %s\n", canvas->fontFamily().c_str());
            std::fflush(stdout);
            // The last window: disposing it ends the process with exit code 0.
            event.control->parentWindow()->dispose();
        });
        window->add(control);
        window->show();
        orvo::app.run();
    });
}
