#include "native_peer.h"

#include <algorithm>
#include <cmath>

#include "app.h"
#include "app_impl.h"
#include "canvas.h"
#include "error_bridge.h"
#include "int32_range.h"
#include "layout_batch.h"
#include "layout_settling.h"
#include "mouse_tracking.h"
#include "native_colors.h"
#include "native_handles.h"
#include "native_moves.h"
#include "native_subclass.h"
#include "native_window.h"
#include "scroll_bar_painting.h"
#include "shared_gdi_objects.h"
#include "text_conversion.h"
#include "tooltips.h"
#include "value_range.h"

namespace orvo {

namespace {

// One scroll bar: shown or hidden, its range and page set, and the position
// clamped to what the bar allows. Returns the position the control keeps.
// With no window yet, the position is clamped alone: the window shows the
// bar when it is made.
int64_t updateBar(HWND handle, int bar, bool enabled, int64_t scrollable, int64_t page, int64_t position) {
    if (handle) {
        PCallErrors errors;
        sys::ShowScrollBar(handle, bar, enabled);
        errors.rethrow();
    }
    if (!enabled) return 0;
    // The range grows by the other bar's width, which may take it past
    // what the bar holds.
    int64_t maximum = limitToInt32Range(scrollable);
    if (handle) {
        SCROLLINFO info{};
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = static_cast<int32_t>(maximum);
        info.nPage = static_cast<UINT>(pToInt32(page));
        info.nPos = pToInt32(position);
        // A bar whose range or page changed must not keep its old thumb; it
        // is painted once the burst of updates is over.
        sys::SetScrollInfo(handle, bar, &info, FALSE);
        pPaintScrollBarsSoon(handle);
    }
    return std::max<int64_t>(std::min(position, maximum - page), 0);
}

}  // namespace

NativePeer::NativePeer(Control& control, WNDPROC procedure) : fProcedure(procedure), fControl(control) {}

NativePeer::~NativePeer() {
    // A control dropped without dispose takes its hints along (a detached
    // window's destruction no longer reaches forgetWindow); the control is
    // being destroyed, so its hint is not read. Nothing can be raised from
    // here; the tool is gone or the tooltip with it.
    for (HWND handle : fWindows) {
        try {
            pRemoveTooltip(handle);
        } catch (...) {
        }
    }
    // Every window of the control lets go of the peer before the control's
    // own window (and with it any other) is destroyed.
    for (HWND handle : fWindows) pDetachWindow(handle);
    if (fHandle) sys::DestroyWindow(fHandle);
}

HWND NativePeer::makeWindow(const std::string& className, DWORD style, DWORD extendedStyle, HWND parent) {
    return makeWindow(className, style, extendedStyle, parent, fProcedure);
}

HWND NativePeer::makeWindow(const std::string& className, DWORD style, DWORD extendedStyle, HWND parent,
                            WNDPROC procedure) {
    // Controls are made under the hidden parent window, which app.init makes.
    if (!parent) parent = pDefaultParentWindow;
    if (!parent) raiseError("'app.init()' needs to be called before creating a control.");
    HWND handle = pCreateWindowEx(extendedStyle, className, style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    try {
        pAttachWindow(handle, this, procedure);
        fWindows.push_back(handle);
    } catch (...) {
        sys::DestroyWindow(handle);
        throw;
    }
    if (!fHandle) fHandle = handle;
    return handle;
}

void NativePeer::adoptWindow(HWND handle) {
    pAttachWindow(handle, this, fProcedure);
    fWindows.push_back(handle);
}

void NativePeer::makeWindowWhenPlaced(const std::string& className, DWORD style, DWORD extendedStyle) {
    if (!pDefaultParentWindow) raiseError("'app.init()' needs to be called before creating a control.");
    fWaitingWindow = WindowRecipe{className, style, extendedStyle};
}

void NativePeer::makeWaitingWindow(HWND parent) {
    WindowRecipe recipe = *fWaitingWindow;
    makeWindow(recipe.className, recipe.style, recipe.extendedStyle, parent);
    fWaitingWindow.reset();
    try {
        showState();
    } catch (...) {
        // The control waits again, as it was; the window goes.
        HWND made = fHandle;
        pDetachWindow(made);
        std::erase(fWindows, made);
        fHandle = nullptr;
        fWaitingWindow = recipe;
        sys::DestroyWindow(made);
        throw;
    }
    joinWaitingChildren();
}

void NativePeer::showState() {
    if (fFont) showFont();
    if (!fControl.enabledInTree()) showEnabled();
    if (!fControl.fTooltip.empty()) showTooltip();
    showScrollBars();
}

HWND NativePeer::madeHandle() { return fWaitingWindow ? nullptr : liveHandle(); }

void* NativePeer::nativeHandle() { return fWaitingWindow ? liveHandle() : fHandle; }

std::shared_ptr<NativePeer> pPeerOf(HWND handle) {
    NativePeer* peer = pWindowPeer(handle);
    if (!peer) return nullptr;
    auto control = peer->liveControl();
    if (!control) return nullptr;
    return std::shared_ptr<NativePeer>(control, peer);
}

std::shared_ptr<Control> pControlOf(HWND handle) {
    NativePeer* peer = pWindowPeer(handle);
    return peer ? peer->liveControl() : nullptr;
}

NativePeer* pNativePeerOf(Control& control) { return dynamic_cast<NativePeer*>(control.fPeer.get()); }

HWND pHandleOf(Control& control) {
    NativePeer* peer = pNativePeerOf(control);
    return peer ? peer->fHandle : nullptr;
}

void NativePeer::requireNative() { madeHandle(); }

void NativePeer::destroy() {
    fWaitingWindow.reset();
    // A window that went with its container's is not destroyed again. Its
    // hint goes at WM_NCDESTROY (forgetWindow), as when it goes with one.
    if (fHandle) pDestroyWindow(fHandle);
    // The window that used them is gone.
    fFont.reset();
    fBackgroundBrush.reset();
}

void NativePeer::forgetWindow(HWND handle) {
    std::erase(fWindows, handle);
    if (!fControl.fTooltip.empty()) pRemoveTooltip(handle);
    if (handle == fHandle) fHandle = nullptr;
}

HWND NativePeer::liveHandle() {
    if (fWaitingWindow) makeWaitingWindow(pDefaultParentWindow);
    if (!fHandle) raiseError("The control has no native window: it was disposed, or went with the container it was in.");
    return fHandle;
}

void NativePeer::recreateNativeWindow(const std::string& className, uint32_t style, int64_t nativeHeight,
                                      const std::function<void(HWND)>& fill,
                                      const std::function<void()>& adopted) {
    HWND old = liveHandle();
    auto extendedStyle = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_EXSTYLE));
    PCallErrors errors;
    HWND parent = sys::GetParent(old);
    HWND focusedWindow = sys::GetFocus();
    bool focused = focusedWindow == old || (focusedWindow && sys::GetParent(focusedWindow) == old);
    errors.rethrow();

    HWND created = pCreateWindowEx(extendedStyle, className, style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    try {
        sys::SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(fFont.get()), FALSE);
        fill(created);
        pSetWindowPos(created, fNativeX, fNativeY, fNativeWidth, nativeHeight, SWP_NOACTIVATE, old);
        errors.rethrow();
        adoptWindow(created);
    } catch (...) {
        sys::DestroyWindow(created);
        throw;
    }
    if (!fControl.fTooltip.empty()) pRemoveTooltip(old);
    // The old window's last messages no longer reach this control.
    pDetachWindow(old);
    std::erase(fWindows, old);
    fHandle = created;
    if (adopted) adopted();
    if (!fControl.fTooltip.empty()) showTooltip();
    pDestroyWindow(old);
    if (focused) focus();
    errors.rethrow();
}

// Every window of the control takes the hint: the pointer over a
// container's inside, or over an editable combo box's field, is over one
// of the windows within.
void NativePeer::showTooltip() {
    if (!madeHandle()) return;
    for (HWND handle : fWindows) pSetTooltip(handle, fControl.fTooltip);
}

void NativePeer::showCursor() { pRefreshCursor(fControl); }

void NativePeer::showVisible() {
    // Shown or hidden by the move that places it (applyPlace): a control
    // hidden and shown again in one handler costs nothing.
    if (fControl.fVisible || fNativelyVisible) placeNativeWindow();
}

void NativePeer::showSize() {
    placeNativeWindow();
    showScrollBars();
}

void NativePeer::showPosition() { placeNativeWindow(); }

// A move waits for the layout in progress, or for the pass that is due, to
// end: that is when the control's place is final.
void NativePeer::placeNativeWindow() {
    if (!madeHandle()) return;
    if (pNativeMovesHeld() || layoutPending())
        pMoveLater(*this);
    else if (fMoveTicket == 0)
        applyPlace();
}

void NativePeer::joinParent(HWND parent, bool last) {
    if (fWaitingWindow)
        makeWaitingWindow(parent);
    else
        pSetParent(liveHandle(), parent);
    fInParent = true;
    fStackLast = last;
    pMoveLater(*this, last);
}

void NativePeer::park() {
    HWND handle = madeHandle();
    // A window that never joined a parent is under the hidden parent window.
    if (!handle || !fInParent) return;
    if (fNativelyVisible) {
        fNativelyVisible = false;
        pShowWindow(handle, SW_HIDE);
    }
    pSetParent(handle, pDefaultParentWindow);
    fInParent = false;
    fStackLast = false;
}

int64_t NativePeer::nativeWindowHeight(HWND, int64_t height) { return height; }

NativeArea NativePeer::childArea(const Control&) { return {}; }

namespace {

// The part of its parent's content a control's window shows in.
NativeArea areaInParent(const Control& control) {
    auto parent = control.fParentControl.lock();
    NativePeer* parentPeer = parent ? pNativePeerOf(*parent) : nullptr;
    return parentPeer ? parentPeer->childArea(control) : NativeArea{};
}

// Whether the window or one inside it has the focus. Windows may take the
// focus from a window as it is hidden (ShowWindow gives it to the parent);
// Wine's SetWindowPos leaves it, so this is not seen here. A window with the
// focus is kept shown, just outside its parent's part, and keeps it.
bool holdsFocus(HWND handle) {
    for (HWND focused = sys::GetFocus(); focused; focused = sys::GetParent(focused))
        if (focused == handle) return true;
    return false;
}

}  // namespace

void NativePeer::applyPlace() {
    fMoveTicket = 0;
    HWND handle = fHandle;
    if (!handle) return;
    Control& c = fControl;
    NativeArea area = fInParent ? areaInParent(c) : NativeArea{};
    bool inArea = area.x.holds(c.fX, c.fWidth) && area.y.holds(c.fY, c.fHeight);
    // Only a visible control in a container or window shows; under the
    // hidden parent window the window keeps hidden.
    bool shown = c.fVisible && fInParent && (inArea || (fNativelyVisible && holdsFocus(handle)));
    bool showing = shown && !fNativelyVisible;
    bool hiding = !shown && fNativelyVisible;
    // A hidden control's window in a container stays where it was until
    // it shows again: nobody sees it.
    bool follows = shown || !fInParent;
    int64_t x = area.x.place(c.fX, c.fWidth);
    int64_t y = area.y.place(c.fY, c.fHeight);
    bool moved = follows && (x != fNativeX || y != fNativeY);
    bool sized = follows && (c.fWidth != fNativeWidth || c.fHeight != fNativeHeight);
    if (!moved && !sized && !showing && !hiding && !fStackLast) return;
    // Moves repaint the window where it lands: the pixels it would carry
    // along may be older than paints still due.
    UINT flags = SWP_NOCOPYBITS | SWP_NOACTIVATE;
    if (!moved) flags |= SWP_NOMOVE;
    if (!sized) flags |= SWP_NOSIZE;
    // The stacking order is the order of the children, and of Tab.
    if (!fStackLast) flags |= SWP_NOZORDER;
    if (showing) flags |= SWP_SHOWWINDOW;
    if (hiding) flags |= SWP_HIDEWINDOW;
    // Stored first: the move may erase the container's background at once,
    // around where its children are (container_wndproc.cpp), and the area
    // this window leaves must be erased.
    if (moved) {
        fNativeX = x;
        fNativeY = y;
    }
    if (sized) {
        fNativeWidth = c.fWidth;
        fNativeHeight = c.fHeight;
    }
    fNativelyVisible = shown;
    fStackLast = false;
    pSetWindowPos(handle, x, y, c.fWidth, nativeWindowHeight(handle, c.fHeight), flags, HWND_BOTTOM);
}

void NativePeer::showEnabled() {
    HWND handle = madeHandle();
    if (!handle) return;
    PCallErrors errors;
    bool enabled = fControl.enabledInTree();
    sys::EnableWindow(handle, enabled);
    for (HWND inner : innerWindows())
        if (inner) sys::EnableWindow(inner, enabled);
    errors.rethrow();
}

void NativePeer::focus() {
    PCallErrors errors;
    sys::SetFocus(liveHandle());
    errors.rethrow();
}

std::vector<LineExtent> NativePeer::measureLines(const std::vector<std::string>& lines) {
    WindowDC deviceContext(fHandle);
    std::vector<LineExtent> extents;
    extents.reserve(lines.size());
    for (const auto& line : lines) {
        TextSize size = pGetTextSize(deviceContext.get(), fFont.get(), line);
        extents.push_back(LineExtent{size.width, size.height});
    }
    return extents;
}

Color NativePeer::fieldBackground() { return pSystemColor(COLOR_WINDOW); }

LineExtent NativePeer::measureLine(const std::string& line) {
    WindowDC deviceContext(fHandle);
    TextSize size = pGetTextSize(deviceContext.get(), fFont.get(), line);
    return LineExtent{size.width, size.height};
}

int64_t NativePeer::measureAscent() {
    WindowDC deviceContext(fHandle);
    sys::SelectObject(deviceContext.get(), fFont.get());
    TEXTMETRICW metrics{};
    sys::GetTextMetricsW(deviceContext.get(), &metrics);
    return metrics.tmAscent;
}

void NativePeer::showScrollPosition() {
    showScrollBars();
    redraw();
}

void NativePeer::showFont() {
    HWND handle = madeHandle();
    // The previous font goes only once the new one is taken: when both are
    // the same, it is not deleted and made again. A window still to be made
    // takes it when made; the text is measured in it meanwhile. A GDI
    // font's height is whole pixels: the size is rounded to the nearest.
    fFont = pSharedFont(pUtf8ToUtf16(fControl.fontFamily()), static_cast<int>(std::lround(fControl.fontSize())),
                        fControl.fontBold() ? FW_BOLD : FW_NORMAL);
    if (!handle) return;
    PCallErrors errors;
    sys::SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(fFont.get()), TRUE);
    errors.rethrow();
}

std::optional<int64_t> NativePeer::handleReflected(unsigned message, uint64_t wParam, int64_t) {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORLISTBOX) return {};
    auto deviceContext = reinterpret_cast<HDC>(wParam);
    sys::SetTextColor(deviceContext, pColorToRGB32(fControl.textColor()));
    sys::SetBkColor(deviceContext, pColorToRGB32(fControl.backgroundColor()));
    return reinterpret_cast<int64_t>(backgroundBrush());
}

void NativePeer::redraw() {
    if (HWND handle = madeHandle()) sys::InvalidateRect(handle, nullptr, TRUE);
}

void NativePeer::showScrollBars() {
    Control& c = fControl;
    // A control that does not scroll keeps its bars and positions as they are.
    if (c.fScrollableWidth == -1 && c.fScrollableHeight == -1) return;
    // The bars are its window's; one that waits to be made takes them when
    // it is made (showState).
    bool made = madeHandle() != nullptr;
    // A shown bar takes room from the other axis and may call for its bar too.
    int64_t viewWidth = scrollViewWidth();
    int64_t viewHeight = scrollViewHeight();
    bool xEnabled = viewWidth < c.fScrollableWidth;
    bool yEnabled = viewHeight < c.fScrollableHeight;
    if (xEnabled && !yEnabled && viewHeight - fScrollbarSize < c.fScrollableHeight) yEnabled = true;
    if (yEnabled && !xEnabled && viewWidth - fScrollbarSize < c.fScrollableWidth) xEnabled = true;
    // The room a bar takes is in the control's natural and minimum sizes.
    if (xEnabled != c.fXScrollEnabled || yEnabled != c.fYScrollEnabled) noteScrollBarChange();
    c.fXScrollEnabled = xEnabled;
    c.fYScrollEnabled = yEnabled;
    // Each bar shown or hidden, its range set and its position clamped.
    HWND bars = made ? scrollBarWindow() : nullptr;
    int64_t xMaximum = c.fScrollableWidth + (c.fYScrollEnabled ? fScrollbarSize : 0);
    c.fXScrollPos = updateBar(bars, SB_HORZ, c.fXScrollEnabled, xMaximum, viewWidth, c.fXScrollPos);
    int64_t yMaximum = c.fScrollableHeight + (c.fXScrollEnabled ? fScrollbarSize : 0);
    c.fYScrollPos = updateBar(bars, SB_VERT, c.fYScrollEnabled, yMaximum, viewHeight, c.fYScrollPos);
}

HWND NativePeer::scrollBarWindow() { return fHandle; }

int64_t NativePeer::scrollViewWidth() { return fControl.fWidth; }

int64_t NativePeer::scrollViewHeight() { return fControl.fHeight; }

HBRUSH NativePeer::backgroundBrush() {
    Color color = fControl.backgroundColor();
    if (!fBackgroundBrush || fBackgroundBrushColor != color) {
        fBackgroundBrush = pSharedBrush(pColorToRGB32(color));
        fBackgroundBrushColor = color;
    }
    return fBackgroundBrush.get();
}

TextSize pGetTextSize(HDC deviceContext, HFONT font, const std::string& text) {
    std::wstring textUtf16 = pUtf8ToUtf16(text);
    sys::SelectObject(deviceContext, font);
    SIZE size{};
    sys::GetTextExtentPoint32W(deviceContext, textUtf16.c_str(), static_cast<int>(textUtf16.size()), &size);
    return TextSize{size.cx, size.cy};
}

}  // namespace orvo
