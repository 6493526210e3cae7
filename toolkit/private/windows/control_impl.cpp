#include "control_impl.h"

#include <algorithm>

#include "app.h"
#include "app_impl.h"
#include "canvas.h"
#include "error_bridge.h"
#include "int32_range.h"
#include "layout_settling.h"
#include "mouse_tracking.h"
#include "native_colors.h"
#include "native_handles.h"
#include "native_window.h"
#include "scroll_bar_painting.h"
#include "shared_gdi_objects.h"
#include "text_conversion.h"
#include "tooltips.h"
#include "value_range.h"

namespace orvo {

namespace {

constexpr int64_t unchanged = -1;  // ignored by SetWindowPos with SWP_NOSIZE or SWP_NOMOVE

// One scroll bar: shown or hidden, its range and page set, and the position
// clamped to what the bar allows. Returns the position the control keeps.
int64_t updateBar(HWND handle, int bar, bool enabled, int64_t scrollable, int64_t page, int64_t position) {
    PCallErrors errors;
    sys::ShowScrollBar(handle, bar, enabled);
    errors.rethrow();
    if (!enabled) return 0;
    // The range grows by the other bar's width, which may take it past
    // what the bar holds.
    int64_t maximum = limitToInt32Range(scrollable);
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = static_cast<int32_t>(maximum);
    info.nPage = static_cast<UINT>(pToInt32(page));
    info.nPos = pToInt32(position);
    // A bar whose range or page changed must not keep its old thumb; it is
    // painted once the burst of updates is over.
    sys::SetScrollInfo(handle, bar, &info, FALSE);
    pPaintScrollBarsSoon(handle);
    return std::max<int64_t>(std::min(position, maximum - page), 0);
}

}  // namespace

std::shared_ptr<Control> newControl() {
    auto control = std::make_shared<ControlImpl>();
    control->init();
    return control;
}

std::shared_ptr<ControlImpl> pControlObject(HWND handle) { return pObjectOf<ControlImpl>(handle); }

ControlImpl::~ControlImpl() {
    if (fHandle) pDestroyOrphanedWindow(fHandle);
    pUnregisterWindowObject(this);
}

void ControlImpl::init() {
    if (!fHandle) fHandle = pCreateWindowExWithUserdata("3", WS_CHILD, 0, pDefaultParentWindow, this);
    Control::init();
    // The window is made 0 x 0; a layout that finds the control at its
    // initial size has nothing to change, so the window takes that size now.
    // A self-drawn control would otherwise never show nor be asked to draw.
    pSetWindowPos(fHandle, unchanged, unchanged, width(), height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
                  HWND_TOP);
    fNativeWidth = width();
    fNativeHeight = height();
}

void ControlImpl::destroy() {
    Control::destroy();
    if (fCanvas) fCanvas->destroy();
    // A window that went with its container's is not destroyed again.
    if (fHandle && !fTooltip.empty()) pRemoveTooltip(fHandle);
    if (fHandle) pDestroyWindow(fHandle);
    // The window that used them is gone.
    fFont.reset();
    fBackgroundBrush.reset();
}

HWND ControlImpl::pLiveHandle() {
    if (!fHandle) raiseError("The control has no native window: it was disposed, or went with the container it was in.");
    return fHandle;
}

void ControlImpl::pRecreateNativeWindow(const std::string& className, uint32_t style, int64_t nativeHeight,
                                        const std::function<void(HWND)>& fill,
                                        const std::function<void(HWND)>& subclass) {
    HWND old = pLiveHandle();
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
        pSetWindowPos(created, x(), y(), fNativeWidth, nativeHeight, SWP_NOACTIVATE, old);
        errors.rethrow();
    } catch (...) {
        sys::DestroyWindow(created);
        throw;
    }
    pSetWindowLongPtr(created, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    fHandle = created;
    subclass(created);
    if (!fTooltip.empty()) {
        pRemoveTooltip(old);
        pSetTooltip(created, fTooltip);
    }

    // The old window's last messages no longer reach this control.
    pSetWindowLongPtr(old, GWLP_USERDATA, 0);
    pDestroyWindow(old);
    if (focused) focus();
    errors.rethrow();
}

void ControlImpl::tooltip(const std::string& text) {
    pSetTooltip(pLiveHandle(), text);
    Control::tooltip(text);
}

void ControlImpl::cursor(Cursor value) {
    Control::cursor(value);
    pRefreshCursor(*this);
}

void ControlImpl::visible(bool value) {
    pLiveHandle();
    Control::visible(value);
    pShowWindow(fHandle, value ? SW_SHOW : SW_HIDE);
}

void ControlImpl::setSize(int64_t width, int64_t height) {
    pLiveHandle();
    Control::setSize(width, height);
    // A window's content control is its only child: giving it the size it
    // has would change nothing. Every window relayout does. Moves keep the
    // stacking order, which is the order of the children (and of Tab), and
    // repaint the window where it lands: the pixels it would carry along
    // may be older than paints still due.
    bool isContent = !parentControl() && parentWindow();
    if (!isContent || width != fNativeWidth || height != fNativeHeight)
        pSetWindowPos(fHandle, unchanged, unchanged, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOCOPYBITS,
                      HWND_TOP);
    fNativeWidth = width;
    fNativeHeight = height;
    pUpdateScrollBar();
}

void ControlImpl::setPosition(int64_t x, int64_t y) {
    pLiveHandle();
    Control::setPosition(x, y);
    pSetWindowPos(fHandle, x, y, unchanged, unchanged, SWP_NOSIZE | SWP_NOZORDER | SWP_NOCOPYBITS, HWND_TOP);
}

void ControlImpl::focus() {
    PCallErrors errors;
    sys::SetFocus(pLiveHandle());
    errors.rethrow();
}

int64_t ControlImpl::getTextLineWidth(const std::string& text) {
    return fTextMeasurements.lineWidth(text, [&] { return pGetTextSize(*this, text).width; });
}

int64_t ControlImpl::getTextLineHeight() {
    return fTextMeasurements.lineHeight([&] { return pGetTextSize(*this, "a").height; });
}

void ControlImpl::xScrollPos(int64_t value) {
    Control::xScrollPos(value);
    pUpdateScrollBar();
    forceRedraw();
}

void ControlImpl::yScrollPos(int64_t value) {
    Control::yScrollPos(value);
    pUpdateScrollBar();
    forceRedraw();
}

void ControlImpl::scrollableWidth(int64_t value) {
    Control::scrollableWidth(value);
    pUpdateScrollBar();
}

void ControlImpl::scrollableHeight(int64_t value) {
    Control::scrollableHeight(value);
    pUpdateScrollBar();
}

void ControlImpl::setFontFamily(const std::string& family) {
    pLiveHandle();
    // The font is rebuilt before the model's setter lays out with it.
    fFontFamily = family;
    pUpdateFont();
    Control::setFontFamily(family);
}

void ControlImpl::setFontSize(double size) {
    pLiveHandle();
    Control::setFontSize(size);
    pUpdateFont();
}

void ControlImpl::setFontBold(bool bold) {
    pLiveHandle();
    Control::setFontBold(bold);
    pUpdateFont();
}

std::optional<int64_t> ControlImpl::pHandleReflected(unsigned message, uint64_t wParam, int64_t) {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORLISTBOX) return {};
    auto deviceContext = reinterpret_cast<HDC>(wParam);
    sys::SetTextColor(deviceContext, pColorToRGB32(textColor()));
    sys::SetBkColor(deviceContext, pColorToRGB32(backgroundColor()));
    return reinterpret_cast<int64_t>(pBackgroundBrush());
}

void ControlImpl::forceRedraw() { sys::InvalidateRect(pLiveHandle(), nullptr, TRUE); }

void ControlImpl::pUpdateScrollBar() {
    // A control that does not scroll keeps its bars and positions as they are.
    if (scrollableWidth() == -1 && scrollableHeight() == -1) return;
    // A shown bar takes room from the other axis and may call for its bar too.
    int64_t viewWidth = pScrollViewWidth();
    int64_t viewHeight = pScrollViewHeight();
    bool xEnabled = viewWidth < scrollableWidth();
    bool yEnabled = viewHeight < scrollableHeight();
    if (xEnabled && !yEnabled && viewHeight - fScrollbarSize < scrollableHeight()) yEnabled = true;
    if (yEnabled && !xEnabled && viewWidth - fScrollbarSize < scrollableWidth()) xEnabled = true;
    // The room a bar takes is in the control's natural and minimum sizes.
    if (xEnabled != fXScrollEnabled || yEnabled != fYScrollEnabled) noteScrollBarChange();
    fXScrollEnabled = xEnabled;
    fYScrollEnabled = yEnabled;
    // Each bar shown or hidden, its range set and its position clamped.
    HWND bars = pScrollBarWindow();
    int64_t xMaximum = scrollableWidth() + (fYScrollEnabled ? fScrollbarSize : 0);
    fXScrollPos = updateBar(bars, SB_HORZ, fXScrollEnabled, xMaximum, viewWidth, xScrollPos());
    int64_t yMaximum = scrollableHeight() + (fXScrollEnabled ? fScrollbarSize : 0);
    fYScrollPos = updateBar(bars, SB_VERT, fYScrollEnabled, yMaximum, viewHeight, yScrollPos());
}

HWND ControlImpl::pScrollBarWindow() { return fHandle; }

int64_t ControlImpl::pScrollViewWidth() { return width(); }

int64_t ControlImpl::pScrollViewHeight() { return height(); }

void ControlImpl::pUpdateFont() {
    // The previous font goes only once the new one is taken: when both are
    // the same, it is not deleted and made again.
    fFont = pSharedFont(pUtf8ToUtf16(fontFamily()), static_cast<int>(fontSize()), fontBold() ? FW_BOLD : FW_NORMAL);
    fTextMeasurements.clear();
    noteLayoutInputChange();
    PCallErrors errors;
    sys::SendMessageA(fHandle, WM_SETFONT, reinterpret_cast<WPARAM>(fFont.get()), TRUE);
    errors.rethrow();
}

HBRUSH ControlImpl::pBackgroundBrush() {
    Color color = backgroundColor();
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
    return TextSize{static_cast<int32_t>(size.cx), static_cast<int32_t>(size.cy)};
}

TextSize pGetTextSize(ControlImpl& control, const std::string& text) {
    WindowDC deviceContext(control.fHandle);
    return pGetTextSize(deviceContext.get(), control.fFont.get(), text);
}

}  // namespace orvo
