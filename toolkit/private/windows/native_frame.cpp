#include "native_frame.h"

#include "gui_thread_owned.h"
#include "native_peer.h"

#include "app.h"
#include "native_container.h"
#include "error_bridge.h"
#include "native_colors.h"
#include "native_subclass.h"
#include "system_functions.h"
#include "native_window.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// The group box draws only its line and title. Its container's window
// clips it out, so the group box fills its own background: around the
// container's scroll window, which lies above it and paints itself.
bool eraseAroundScrollWindow(HWND handle, HDC deviceContext) {
    auto frame = pControlOf(handle);
    auto parent = frame ? frame->parentControl() : nullptr;
    auto* container = parent ? dynamic_cast<ContainerWindows*>(pNativePeerOf(*parent)) : nullptr;
    if (!container) return false;
    // The frame covers the container's outer window from its corner.
    RECT area = pGetClientRect(handle);
    const auto& place = container->fScrollWndPlace;
    RECT inside{LONG(place.x), LONG(place.y), LONG(place.x + place.width), LONG(place.y + place.height)};
    const RECT strips[] = {{area.left, area.top, area.right, inside.top},
                           {area.left, inside.bottom, area.right, area.bottom},
                           {area.left, inside.top, inside.left, inside.bottom},
                           {inside.right, inside.top, area.right, inside.bottom}};
    HBRUSH brush = container->backgroundBrush();
    for (const RECT& strip : strips)
        if (strip.left < strip.right && strip.top < strip.bottom) sys::FillRect(deviceContext, &strip, brush);
    return true;
}

}  // namespace

LRESULT CALLBACK pFrameWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        bool erased = pGuard<bool>(true, [&] { return eraseAroundScrollWindow(handle, reinterpret_cast<HDC>(wParam)); });
        if (erased) return 1;
    }
    return pCallSystemProcedure(handle, message, wParam, lParam);
}

std::shared_ptr<Frame> newFrame(const std::string& text) {
    auto frame = makeGuiThreadOwned<Frame>();
    frame->fPeer = std::make_shared<FrameWindowPeer>(*frame);
    frame->init();
    frame->text(text);
    return frame;
}

FrameWindowPeer::FrameWindowPeer(Frame& frame) : NativePeer(frame, &pFrameWndProc) {
    makeWindow("BUTTON", WS_CHILD | WS_GROUP | BS_GROUPBOX, 0);
}

void FrameWindowPeer::showCaption() { pSetWindowText(liveHandle(), pLiteralAmpersands(frame().fText)); }

// A themed group box (common controls 6) draws its title in the theme's
// colour, whatever its container answers to WM_CTLCOLORSTATIC: so on Windows,
// and so in Wine with its own theme. Without the visual style it is the
// classic group box, which takes the colour. The style is named by a name
// no theme has: Windows also takes the documented empty name, Wine refuses
// it (it cannot make an atom of it).
void FrameWindowPeer::showTitleColor() {
    HWND handle = liveHandle();
    uint32_t system = sys::GetSysColor(COLOR_WINDOWTEXT);
    bool classic = pColorToRGB32(frame().textColor()) != system;
    if (classic == fClassicLook) return;
    HRESULT result = classic ? sys::SetWindowTheme(handle, L" ", L" ") : sys::SetWindowTheme(handle, nullptr, nullptr);
    if (FAILED(result)) raiseError("The system refused the frame's title colour.");
    fClassicLook = classic;
}

}  // namespace orvo
