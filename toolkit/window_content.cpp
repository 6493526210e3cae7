// What a window holds: its content control, its default and cancel
// buttons, and its menu bar.
#include "window.h"

#include "app.h"
#include "button.h"
#include "menu.h"

namespace orvo {

std::shared_ptr<Button> liveButton(const std::weak_ptr<Button>& slot) {
    auto button = slot.lock();
    return button && !button->fDisposed ? button : nullptr;
}

std::shared_ptr<Control> Window::control() { return fControl; }

void Window::control(const std::shared_ptr<Control>& control) {
    fControl = control;
    control->fParentWindow = weak_from_this();
}

void Window::add(const std::shared_ptr<Control>& control) {
    if (this->control()) raiseError("Window can have only one control.");
    this->control(control);
}

std::shared_ptr<Button> Window::defaultButton() { return liveButton(fDefaultButton); }

void Window::defaultButton(const std::shared_ptr<Button>& button) { fDefaultButton = button; }

std::shared_ptr<Button> Window::cancelButton() { return liveButton(fCancelButton); }

void Window::cancelButton(const std::shared_ptr<Button>& button) { fCancelButton = button; }

std::shared_ptr<Menu> Window::menuBar() { return fMenuBar; }

void Window::menuBar(const std::shared_ptr<Menu>& menu) {
    if (menu && menu->parentItem()) raiseError("A sub-menu cannot be a menu bar.");
    auto owner = menu ? menu->fWindow.lock() : nullptr;
    if (owner && owner.get() != this) raiseError("The menu is already the menu bar of another window.");
    if (fMenuBar) fMenuBar->fWindow.reset();
    fMenuBar = menu;
    if (menu) menu->fWindow = weak_from_this();
}

void Window::menuBarChanged(MenuItem&, bool) {}

}  // namespace orvo
