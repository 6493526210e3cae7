// The native side of a toolkit window: a top-level window of class "1"
// whose model follows the native position and size.
#pragma once

#include <memory>
#include <string>

#include "native_handles.h"
#include "native_menu.h"
#include "win32.h"
#include "window.h"

namespace orvo {

class Button;
class Control;

class WindowImpl : public Window {
public:
    // A native window still there (init failed half way) is destroyed.
    ~WindowImpl() override;

    // Creates the native window, then runs the model's init. Raises when the
    // application has not been initialised.
    void init();

    using Window::visible;
    void visible(bool value) override;
    // The parent is disabled until this window is destroyed.
    void showModal(const std::shared_ptr<Window>& parent) override;
    void minimize() override;
    using Window::alwaysOnTop;
    void alwaysOnTop(bool value) override;
    using Window::x;
    void x(int64_t value) override;
    using Window::y;
    void y(int64_t value) override;
    // Centres the window on the work area of the monitor under the pointer.
    void centerOnScreen() override;
    using Window::width;
    void width(int64_t value) override;
    using Window::height;
    void height(int64_t value) override;
    // The limits apply to the native window at once, through the size
    // setters.
    using Window::minWidth;
    void minWidth(int64_t value) override;
    using Window::minHeight;
    void minHeight(int64_t value) override;
    using Window::maxWidth;
    void maxWidth(int64_t value) override;
    using Window::maxHeight;
    void maxHeight(int64_t value) override;
    using Window::title;
    void title(const std::string& title) override;
    using Window::control;
    // The control must be a native one; a previous control goes back under
    // the hidden default parent window.
    void control(const std::shared_ptr<Control>& control) override;
    using Window::iconPath;
    void iconPath(const std::string& path) override;
    using Window::menuBar;
    void menuBar(const std::shared_ptr<Menu>& menu) override;
    void menuBarChanged(MenuItem& item, bool structure) override;
    using Window::defaultButton;
    // The new default button takes the default button's look unless another
    // button has the focus; the previous one gives it up unless focused.
    void defaultButton(const std::shared_ptr<Button>& button) override;

    // The control the focus returns to, while it is still inside this
    // window; one that has left it is forgotten.
    std::shared_ptr<Control> pFocusedControl();

    // Apply the model's position or outer size to the native window.
    void pUpdatePosition();
    void pUpdateSize();

    // The system reported a menu command by its identifier.
    void pHandleMenuCommand(UINT id);
    // A key went down in the window: the enabled menu command with it as
    // its shortcut is picked. Whether there was one.
    bool pHandleMenuShortcut(Key key);

    // The native window for an operation of the program's; raises once the
    // window is disposed.
    HWND pLiveHandle();

    void* nativeHandle() override { return fHandle; }

    HWND fHandle = nullptr;  // the native top-level window; unset after destroy
    std::weak_ptr<WindowImpl> fModalParent;
    // Where the keyboard focus returns when the window is activated again;
    // read it through pFocusedControl.
    std::weak_ptr<Control> fFocusedControl;

protected:
    void destroy() override;

private:
    OwnedIcon fIcon;  // released when replaced and when the window is destroyed
    NativeMenuBar fNativeMenuBar;
};

// Whether the control is part of the window's content now: it and its
// ancestors are not disposed, and the top-most one is the window's.
bool pIsInside(Control& control, Window& window);

// The toolkit window a native window belongs to; null for a native window
// without one, or for one whose object is already going away.
std::shared_ptr<WindowImpl> pWindowObject(HWND handle);

}  // namespace orvo
