// The system clipboard's text, shared with every other program.
#pragma once

#include <string>

namespace orvo {

// Whether the clipboard holds text.
bool clipboardHasText();
// The clipboard's text, up to a zero character; "" when it holds none.
std::string clipboardText();
// Puts the text on the clipboard in place of everything it held. Text after
// a zero byte does not reach it.
void clipboardText(const std::string& text);

}  // namespace orvo
