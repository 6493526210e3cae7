// The native side of a control: a child window that mirrors the control's
// geometry, visibility, font and scroll state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "control.h"
#include "native_handle_types.h"
#include "text_measurements.h"
#include "text_size.h"

namespace orvo {

class ControlImpl : public Control {
public:
    // A native window still there (the control was never disposed) is
    // destroyed, so that no message reaches a control that is gone.
    ~ControlImpl() override;

    // Creates a window of class "3" unless a subtype has already set
    // fHandle, then runs the model's init, which builds the font and shows
    // the window.
    void init();

    using Control::visible;
    void visible(bool value) override;
    void setSize(int64_t width, int64_t height) override;
    void setPosition(int64_t x, int64_t y) override;
    void focus() override;
    // Measured in the control's font, once per text until the font changes;
    // a line break counts as a character.
    int64_t getTextLineWidth(const std::string& text) override;
    // The height of the letter "a", measured once per font.
    int64_t getTextLineHeight() override;
    using Control::xScrollPos;
    void xScrollPos(int64_t value) override;
    using Control::yScrollPos;
    void yScrollPos(int64_t value) override;
    using Control::scrollableWidth;
    void scrollableWidth(int64_t value) override;
    using Control::scrollableHeight;
    void scrollableHeight(int64_t value) override;
    void setFontFamily(const std::string& family) override;
    void setFontSize(double size) override;
    void setFontBold(bool bold) override;
    void forceRedraw() override;
    using Control::tooltip;
    void tooltip(const std::string& text) override;
    using Control::cursor;
    void cursor(Cursor value) override;

    // Shows or hides the scroll bars for the scrollable size and clamps the
    // scroll positions to what the bars allow.
    virtual void pUpdateScrollBar();
    // The window that shows the scroll bars, and the size of the area they
    // scroll (bars included): the control's own window and size unless the
    // control scrolls only a part of itself.
    virtual HWND pScrollBarWindow();
    virtual int64_t pScrollViewWidth();
    virtual int64_t pScrollViewHeight();

    // Takes the font of the family, size and boldness (shared with every
    // control using the same one) and hands it to the native window.
    void pUpdateFont();
    // The brush answering the native window's colour requests, shared with
    // every control of the same background colour.
    HBRUSH pBackgroundBrush();
    // A message the parent window received from this control's window (a
    // WM_COMMAND or scroll notification, a colour request), handed back to
    // the control: the parent's answer, or none for the system's default.
    // Every control answers the colour requests with its colours.
    virtual std::optional<int64_t> pHandleReflected(unsigned message, uint64_t wParam, int64_t lParam);

    // The native window for an operation of the program's; raises when it
    // is gone (the control was disposed, or went with its container's).
    HWND pLiveHandle();
    // Makes the native window again with another style, for a change the
    // system takes only at creation. fill gives the new window what the old
    // one showed before it is known as this control, so taking that over is
    // no change the program hears of. The new window goes just behind the
    // old one (the Tab order) at the control's place, nativeHeight high,
    // gets the control's procedures from subclass and the focus when the old
    // one (or a child of it) had it; then the old one is destroyed.
    void pRecreateNativeWindow(const std::string& className, uint32_t style, int64_t nativeHeight,
                               const std::function<void(HWND)>& fill, const std::function<void(HWND)>& subclass);

    HWND fHandle = nullptr;  // the outermost native window; unset after destroy
    // The size last given to fHandle; it is created 0 x 0.
    int64_t fNativeWidth = 0;
    int64_t fNativeHeight = 0;
    SharedGdiObject<HFONT> fFont;
    // The text measured in fFont.
    TextMeasurements fTextMeasurements;

protected:
    void destroy() override;

private:
    SharedGdiObject<HBRUSH> fBackgroundBrush;
    Color fBackgroundBrushColor;
};

// The most recent mouse press, for telling clicks: the control, and the
// position relative to the window that received it.
extern std::weak_ptr<Control> pLastMouseButtonDownControl;
extern int64_t pLastMouseButtonDownControlX;
extern int64_t pLastMouseButtonDownControlY;
// The largest move on each axis between press and release that still counts
// as a click; not scaled with the DPI.
extern const int64_t clickMaxXYMove;
// Pixels a scroll-bar arrow, or one line of the wheel, scrolls; not scaled
// with the DPI.
constexpr int64_t scrollLineStep = 15;

// The toolkit control a native window belongs to; null for a native window
// without one, or for one whose object is already going away.
std::shared_ptr<ControlImpl> pControlObject(HWND handle);

// Width and height of one line of text in a font on a device context; 0 x 0
// when the system cannot measure it.
TextSize pGetTextSize(HDC deviceContext, HFONT font, const std::string& text);
TextSize pGetTextSize(ControlImpl& control, const std::string& text);

}  // namespace orvo
