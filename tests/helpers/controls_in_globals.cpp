// Keeps its window and controls in globals, as many programs do, and ends
// with the window still open: they are destroyed after the toolkit's own
// statics would be, at the process's end. It must end cleanly, exit code 0.
#include <memory>
#include <vector>

#include <orvo.h>

namespace {

std::shared_ptr<orvo::Window> keptWindow;
std::vector<std::shared_ptr<orvo::Control>> keptControls;

}  // namespace

int main() {
    orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([] {
        orvo::app.init();
        keptWindow = orvo::newWindow("Kept in globals");
        auto column = orvo::newLayoutContainer(orvo::Layout_Vertical);
        column->tooltip("The column");
        keptWindow->add(column);
        for (int i = 0; i < 20; ++i) {
            auto button = orvo::newButton("Button " + std::to_string(i));
            button->tooltip("Hint " + std::to_string(i));
            column->add(button);
            keptControls.push_back(button);
        }
        // One never placed, one whose window was asked for and never placed.
        keptControls.push_back(orvo::newLabel("Never placed"));
        keptControls.push_back(orvo::newTextBox("Never placed either"));
        keptControls.push_back(column);
        keptWindow->show();
        orvo::app.queue([] { orvo::app.quit(0); });
        orvo::app.run();
    });
}
