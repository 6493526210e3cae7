// The native side of a text box or text area: the system's edit control,
// single-line or multi-line, which holds the text as the user edits it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "native_peer.h"
#include "text_box.h"

namespace orvo {

class TextFieldPeer : public NativePeer, public TextEditingPeer {
public:
    // Makes the edit control: single-line (a tab stop), or multi-line with a
    // vertical scroll bar (not a tab stop: Tab is typed into it).
    TextFieldPeer(TextBox& box, bool multiline);
    // A single-line field whose messages go to procedure first (a spin
    // box's, which hands on to the text box's).
    TextFieldPeer(TextBox& box, WNDPROC procedure);

    // The edit control's EN_CHANGE raises onTextChange.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

    std::string text() override;
    void setText(const std::string& value) override;
    void appendText(const std::string& value) override;
    int64_t selectionStart() override;
    int64_t selectionEnd() override;
    void select(int64_t start, int64_t end) override;
    void scrollToEnd() override;
    // The edit control's border and margins: 9, not scaled.
    int64_t lineMargin() override { return 9; }
    void showEditable() override;
    void showPassword() override;
    void showMaxLength() override;
    // The system's control wraps or not as it was made, so a change makes
    // the native control again, with the text, selection, font, state and
    // place of the one it replaces.
    void showWrap() override;
    std::optional<int64_t> baseline(int64_t height) override;

private:
    TextBox& box() const { return static_cast<TextBox&>(control()); }
};

}  // namespace orvo
