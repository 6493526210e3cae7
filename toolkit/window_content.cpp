// What a window holds: its content control, its default and cancel
// buttons, its menu bar, and the control its focus returns to.
#include "window.h"

#include "app.h"
#include "button.h"
#include "menu.h"

namespace orvo {

std::shared_ptr<Button> liveButton(const std::weak_ptr<Button>& slot) {
    auto button = slot.lock();
    return button && !button->fDisposed ? button : nullptr;
}

bool isInside(Control& control, Window& window) {
    auto top = control.shared_from_this();
    for (auto parent = top; parent; parent = parent->parentControl()) {
        if (parent->fDisposed) return false;
        top = parent;
    }
    return top->fParentWindow.lock().get() == &window;
}

std::shared_ptr<Control> Window::control() { return fControl; }

void Window::control(const std::shared_ptr<Control>& control) {
    if (!control) raiseError("A window's control cannot be null.");
    peer().requireNative();
    auto previous = fControl;
    peer().showContent(*control, previous.get());
    if (previous) previous->fParentWindow.reset();
    fControl = control;
    control->fParentWindow = weak_from_this();
}

void Window::add(const std::shared_ptr<Control>& control) {
    if (this->control()) raiseError("Window can have only one control.");
    this->control(control);
}

std::shared_ptr<Button> Window::defaultButton() { return liveButton(fDefaultButton); }

void Window::defaultButton(const std::shared_ptr<Button>& button) {
    auto previous = defaultButton();
    fDefaultButton = button;
    peer().showDefaultButton(previous.get());
}

std::shared_ptr<Button> Window::cancelButton() { return liveButton(fCancelButton); }

void Window::cancelButton(const std::shared_ptr<Button>& button) { fCancelButton = button; }

std::shared_ptr<Menu> Window::menuBar() { return fMenuBar; }

void Window::menuBar(const std::shared_ptr<Menu>& menu) {
    peer().requireNative();
    if (menu && menu->parentItem()) raiseError("A sub-menu cannot be a menu bar.");
    auto owner = menu ? menu->fWindow.lock() : nullptr;
    if (owner && owner.get() != this) raiseError("The menu is already the menu bar of another window.");
    auto previous = fMenuBar;
    auto attach = [this](const std::shared_ptr<Menu>& bar) {
        if (fMenuBar) fMenuBar->fWindow.reset();
        fMenuBar = bar;
        if (bar) bar->fWindow = weak_from_this();
    };
    attach(menu);
    try {
        peer().showMenuBar();
    } catch (...) {
        // A bar the system refuses is not this window's: the one before
        // stays, as the window still shows it.
        attach(previous);
        throw;
    }
}

void Window::menuBarChanged(MenuItem& item, bool structure) {
    peer().requireNative();
    peer().showMenuItem(item, structure);
}

std::shared_ptr<Control> Window::focusedControl() {
    auto control = fFocusedControl.lock();
    if (control && isInside(*control, *this)) return control;
    fFocusedControl.reset();
    return nullptr;
}

void Window::focusedControl(const std::shared_ptr<Control>& control) { fFocusedControl = control; }

}  // namespace orvo
