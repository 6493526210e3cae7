/*
 * Shows a label through the system's static control, whose window may be made later than its peer.
 * Until then the setters find no handle and leave the native side alone; text and alignment wait
 * in the label for showState to hand over.
 */
#include "native_label.h"

#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"

namespace orvo {

std::shared_ptr<Label> newLabel(const std::string& text) {
    auto label = makeGuiThreadOwned<Label>();
    label->fPeer = std::make_shared<LabelWindowPeer>(*label);
    label->init();
    label->text(text);
    return label;
}

// SS_NOPREFIX: "&" shows as written, as the label is measured.
LabelWindowPeer::LabelWindowPeer(Label& label) : NativePeer(label, &pCallSystemProcedure) {
    makeWindowWhenPlaced("STATIC", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0);
}

void LabelWindowPeer::showState() {
    NativePeer::showState();
    // The window is created without text and with SS_LEFT, so only other values need sending.
    if (!label().fText.empty()) showCaption();
    if (label().fTextAlign != TextAlign_Left) showTextAlign();
}

std::optional<int64_t> LabelWindowPeer::baseline(int64_t) { return control().textAscent(); }

void LabelWindowPeer::showCaption() {
    if (HWND handle = madeHandle()) pSetWindowText(handle, label().fText);
}

// SS_LEFT, SS_CENTER and SS_RIGHT all break words at the width: the label's
// line count follows the same rule whatever the alignment.
void LabelWindowPeer::showTextAlign() {
    HWND handle = madeHandle();
    if (!handle) return;
    TextAlign align = label().fTextAlign;
    LONG_PTR alignment = align == TextAlign_Center ? SS_CENTER : align == TextAlign_Right ? SS_RIGHT : SS_LEFT;
    auto style = pGetWindowLongPtr(handle, GWL_STYLE);
    // Alignments are values, not flags: SS_RIGHT (2) left in beside SS_CENTER (1) would give 3,
    // which is SS_ICON. SS_NOPREFIX and SS_NOTIFY lie outside the mask and survive.
    pSetWindowLongPtr(handle, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | alignment);
    redraw();
}

void LabelWindowPeer::showTooltip() {
    NativePeer::showTooltip();
    HWND handle = madeHandle();
    if (!handle) return;
    auto style = pGetWindowLongPtr(handle, GWL_STYLE);
    // Only the SS_NOTIFY bit changes, so the current alignment is kept.
    pSetWindowLongPtr(handle, GWL_STYLE, label().fTooltip.empty() ? style & ~SS_NOTIFY : style | SS_NOTIFY);
}

}  // namespace orvo
