// The native side of a toolkit window: a top-level window of the toolkit's
// class "1", whose user-data slot points at this peer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "native_handles.h"
#include "native_menu.h"
#include "win32.h"
#include "window.h"
#include "window_peer.h"

namespace orvo {

class TopLevelWindowPeer : public WindowPeer {
public:
    // Creates the native window, hidden. Raises when the application has not
    // been initialised.
    explicit TopLevelWindowPeer(Window& window);
    // A native window still there (the window never got as far as being
    // disposed) is destroyed.
    ~TopLevelWindowPeer() override;

    void requireNative() override;
    void showVisible() override;
    void showMinimized() override;
    void showAlwaysOnTop() override;
    void showPosition() override;
    void showSize() override;
    void showTitle() override;
    // The work area (the screen without the task bar) of the monitor under
    // the pointer.
    std::optional<ScreenPosition> centredPosition() override;
    std::optional<ScreenPosition> centredOn(const Window& owner) override;
    void showIcon(const std::string& path) override;
    // The control must be a native one; the previous control goes back
    // under the hidden default parent window.
    void showContent(Control& control, Control* previous) override;
    void release(Control& control) override;
    void showMenuBar() override;
    void showMenuItem(MenuItem& item, bool structure) override;
    // The new default button takes the default button's look unless another
    // button has the focus; the previous one gives it up unless focused.
    void showDefaultButton(Button* previous) override;
    // The parent must be a native window too.
    void ownBy(Window& parent) override;
    void blockOwner() override;
    void destroy() override;
    void* nativeHandle() override { return fHandle; }

    Window& window() const { return fWindow; }

    // The system reported a menu command by its identifier.
    void handleMenuCommand(UINT id);
    // The menu bar's message posted after it retired identifiers came back.
    void handleMenuCommandsRead();
    // The system's menu loop of the window started or ended.
    void handleMenuLoop(bool started);
    // The window's outer and client sizes as the system has them become
    // the model's.
    void readSizes();

    HWND fHandle = nullptr;  // the native top-level window; unset after destroy

private:
    Window& fWindow;
    // The window this one is modal to, which takes input again once this
    // one is destroyed.
    std::weak_ptr<Window> fOwner;
    OwnedIcon fIcon;  // released when replaced and when the window is destroyed
    NativeMenuBar fNativeMenuBar;
};

// The toolkit window a native window of class "1" belongs to, through the
// peer its user-data slot points at; null before the peer is linked, or for
// a window already going away. Only the procedure of that class reads the
// slot, so it never holds anything else.
std::shared_ptr<Window> pWindowObject(HWND handle);

// The native window of a window; null once it is gone, or for a window
// shown by some other peer.
HWND pHandleOf(Window& window);

// A key went down in the window: the enabled command of its menu bar with
// the key and the modifiers held now as its shortcut is picked. Whether
// there was one.
bool pHandleMenuShortcut(Window& window, Key key);

}  // namespace orvo
