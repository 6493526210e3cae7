// What the widgets showing a caption (button, check box, label) share: how
// a new caption is taken, their natural size around it, and their
// auto-sized defaults.
#pragma once

#include <cstdint>
#include <string>

namespace orvo {

class Control;

// Stores the caption in the widget's field and its tag, asks for a new
// layout when the widget is sized automatically, then redraws it.
void storeCaption(Control& widget, std::string& field, const std::string& caption);
// What the system shows of a caption: the text before its first zero byte.
// Captions are measured as shown.
std::string shownCaption(const std::string& caption);
// The widest caption line plus the margin (scaled to the DPI).
int64_t captionNaturalWidth(Control& widget, const std::string& caption, int64_t margin);
// Every caption line plus the margin (scaled to the DPI).
int64_t captionNaturalHeight(Control& widget, const std::string& caption, int64_t margin);
// Auto-sized in both directions (the fields, not the setters: the first
// layout sizes the widget anyway), at least minimum x minimum (scaled).
void autoSizeWithMinimum(Control& widget, int64_t minimum);

}  // namespace orvo
