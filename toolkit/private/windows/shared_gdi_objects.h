// Fonts and brushes shared between controls: thousands of controls in a
// few fonts and colours hold a few GDI objects instead of thousands (a
// process may hold 10,000).
#pragma once

#include <string>

#include "native_handle_types.h"
#include "win32.h"

namespace orvo {

// The font CreateFontW makes of these arguments (the others are the
// system's defaults); the DPI is in the height. Empty if it cannot be made.
SharedGdiObject<HFONT> pSharedFont(const std::wstring& face, int height, int weight);
// A solid brush of the colour.
SharedGdiObject<HBRUSH> pSharedBrush(COLORREF color);

}  // namespace orvo
