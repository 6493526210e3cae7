// What a window holds: its content control, its default and cancel
// buttons, its menu bar, and the control its focus returns to.
#include "window.h"

#include "app.h"
#include "button.h"
#include "layout_batch.h"
#include "menu.h"
#include "status_bar.h"
#include "tool_bar.h"

namespace orvo {

// The lock alone is not enough: a disposed button that something else still holds would lock, so
// fDisposed is checked too.
std::shared_ptr<Button> liveButton(const std::weak_ptr<Button>& slot) {
    auto button = slot.lock();
    return button && !button->fDisposed ? button : nullptr;
}

// Climbs to the top-most ancestor, since the link to the window is set on the content control and
// the bars, not on their children. Controls inside a bar therefore count as inside too.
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
    // Given again, the content changes nothing. A control that is anywhere
    // else is refused, as a container refuses it: its container, or the
    // other window, would go on laying it out.
    if (control == fControl) return;
    if (control->parentControl()) raiseError("A control inside a container cannot be a window's content.");
    if (control->parentWindow()) raiseError("The control is already another window's content or bar.");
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

namespace {

// A bar goes to the window as its content does; the previous one leaves.
template <class Bar>
void attachBar(Window& window, std::shared_ptr<Bar>& slot, const std::shared_ptr<Bar>& bar) {
    window.peer().requireNative();
    // Also covers null given while the slot is empty, so release below never dereferences a null
    // slot.
    if (bar == slot) return;
    if (bar && (bar->parentWindow() || bar->parentControl())) raiseError("The bar is already in a window.");
    if (bar)
        window.peer().showContent(*bar, slot.get());
    else
        window.peer().release(*slot);
    if (slot) slot->fParentWindow.reset();
    slot = bar;
    if (bar) bar->fParentWindow = window.weak_from_this();
    // A bar that comes or goes changes the height left for the content control.
    triggerRelayout(window);
}

}  // namespace

std::shared_ptr<ToolBar> Window::toolBar() { return fToolBar; }

void Window::toolBar(const std::shared_ptr<ToolBar>& bar) { attachBar(*this, fToolBar, bar); }

std::shared_ptr<StatusBar> Window::statusBar() { return fStatusBar; }

void Window::statusBar(const std::shared_ptr<StatusBar>& bar) { attachBar(*this, fStatusBar, bar); }

std::shared_ptr<Button> Window::defaultButton() { return liveButton(fDefaultButton); }

void Window::defaultButton(const std::shared_ptr<Button>& button) {
    // A disposed window raises, as it does for every other setting.
    peer().requireNative();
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
    // This window's own bar passes, so setting it again shows it afresh.
    if (owner && owner.get() != this) raiseError("The menu is already the menu bar of another window.");
    auto previous = fMenuBar;
    auto attach = [this](const std::shared_ptr<Menu>& bar) {
        if (fMenuBar) fMenuBar->fWindow.reset();
        fMenuBar = bar;
        if (bar) bar->fWindow = weak_from_this();
    };
    // Attached first because showMenuBar takes no menu: the peer has to find the new bar in the
    // window.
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

// Reading also cleans up: a control found outside the window is forgotten for good, even if it is
// put back later.
std::shared_ptr<Control> Window::focusedControl() {
    auto control = fFocusedControl.lock();
    if (control && isInside(*control, *this)) return control;
    fFocusedControl.reset();
    return nullptr;
}

void Window::focusedControl(const std::shared_ptr<Control>& control) { fFocusedControl = control; }

void Window::focusMovedTo(const std::shared_ptr<Control>& control) {
    // Goes through the getter, so a control that has left the window is reported as a null
    // previous.
    auto previous = focusedControl();
    // Stored before the event is raised, so a handler that asks for focusedControl no longer gets
    // the previous one.
    fFocusedControl = control;
    if (previous == control) return;
    FocusChangeEvent event{shared_from_this(), control, previous};
    onFocusChange.raise(event);
}

}  // namespace orvo
