// A control's style: font, colours, tooltip and pointer shape, and text
// measured in its font.
#include "control.h"

#include <utility>

#include "app.h"
#include "font_size.h"
#include "text_lines.h"

namespace orvo {

// The peer call goes in as a callback, so fTextMeasurements decides when to measure. What it holds
// applies to one font, which is why fontChanged clears it.
int64_t Control::getTextLineWidth(const std::string& text) {
    return fTextMeasurements.lineWidth(text, [&] { return peer().measureLine(text); });
}

int64_t Control::getTextLineHeight() {
    return fTextMeasurements.lineHeight([&] { return peer().measureLine("a").height; });
}

int64_t Control::textAscent() {
    return fTextMeasurements.ascent([&] { return peer().measureAscent(); });
}

std::optional<int64_t> Control::baseline(int64_t height) { return peer().baseline(height); }

// Each line is measured through getTextLineWidth, so multi-line text shares the measurements of
// single lines.
int64_t Control::getTextWidth(const std::string& text) {
    return widestLine(text, [this](const std::string& line) { return getTextLineWidth(line); });
}

std::string Control::fontFamily() { return fFontFamily.get(); }

// The value is marked as the control's own only after setFontFamily succeeds: if the native window
// is gone, requireNative raises and own is not reached.
void Control::fontFamily(const std::string& family) {
    setFontFamily(family);
    fFontFamily.own(family);
}

void Control::setFontFamily(const std::string& family) {
    peer().requireNative();
    fFontFamily.set(family);
    fontChanged();
}

double Control::fontSize() { return fFontSize.get(); }

void Control::fontSize(double size) {
    // setFontSize does not check the size itself, so a bad one has to be refused here, before
    // anything changes.
    checkFontSize(size);
    setFontSize(size);
    fFontSize.own(size);
}

void Control::setFontSize(double size) {
    peer().requireNative();
    fFontSize.set(size);
    fontChanged();
}

bool Control::fontBold() { return fFontBold; }

void Control::fontBold(bool bold) { setFontBold(bold); }

void Control::setFontBold(bool bold) {
    peer().requireNative();
    fFontBold = bold;
    fontChanged();
}

// The order matters: wantedSizeChanged can lead to a relayout that measures text again
// (DatePicker::naturalWidth does), so the old measurements must be dropped and the peer given the
// new font first.
void Control::fontChanged() {
    fTextMeasurements.clear();
    peer().showFont();
    wantedSizeChanged();
}

Color Control::backgroundColor() { return fBackgroundColor.get(); }

void Control::backgroundColor(Color color) {
    setBackgroundColor(color);
    fBackgroundColor.own(color);
}

// A colour does not affect the wanted size, so this repaints without asking for a layout.
void Control::setBackgroundColor(Color color) {
    fBackgroundColor.set(color);
    forceRedraw();
}

void Control::initStyle() {
    // The colours go into the fields directly: nothing is drawn yet.
    fBackgroundColor.follow(fDefaultBackgroundColor);
    fTextColor.follow(fDefaultTextColor);
    // The setters bring the default font to the peer; the follow calls below then tie both values
    // to the defaults.
    setFontFamily(fDefaultFontFamily);
    setFontSize(fDefaultFontSize);
    fFontFamily.follow(fDefaultFontFamily);
    fFontSize.follow(fDefaultFontSize);
}

void Control::useFieldColours() {
    fBackgroundColor.own(peer().fieldBackground());
    fTextColor.own(fDefaultTextColor);
}

std::string Control::tooltip() { return fTooltip; }

void Control::tooltip(const std::string& text) {
    peer().requireNative();
    // A tip the system refuses is not kept.
    std::string previous = std::exchange(fTooltip, text);
    try {
        peer().showTooltip();
    } catch (...) {
        // The peer reads the text from the control, so fTooltip had to change before showTooltip
        // and is put back when that raises.
        fTooltip = previous;
        throw;
    }
}

Cursor Control::cursor() { return fCursor; }

void Control::cursor(Cursor value) {
    // Cursor_NotAllowed is the highest value accepted, so a cursor added after it in the
    // enumeration needs this bound moved.
    if (value > Cursor_NotAllowed)
        raiseError("Invalid cursor: " + std::to_string(static_cast<int>(value)) + ".");
    // A disposed control raises, as it does for every other setting.
    peer().requireNative();
    fCursor = value;
    peer().showCursor();
}

Color Control::textColor() { return fTextColor.get(); }

void Control::textColor(Color color) {
    setTextColor(color);
    fTextColor.own(color);
}

void Control::setTextColor(Color color) {
    fTextColor.set(color);
    forceRedraw();
}

}  // namespace orvo
