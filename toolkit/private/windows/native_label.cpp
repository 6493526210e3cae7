#include "native_label.h"

#include "native_peer.h"
#include "native_subclass.h"

#include "app.h"
#include "app_impl.h"
#include "native_window.h"

namespace orvo {

std::shared_ptr<Label> newLabel(const std::string& text) {
    auto label = std::make_shared<NativeLabel>();
    label->init();
    label->text(text);
    return label;
}

void NativeLabel::init() {
    // SS_NOPREFIX: "&" shows as written, as the label is measured.
    auto peer = std::make_shared<NativePeer>(*this, &pCallSystemProcedure);
    peer->makeWindow("STATIC", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0);
    fPeer = peer;
    Label::init();
}

void NativeLabel::text(const std::string& value) {
    HWND handle = pPeer(*this).liveHandle();
    Label::text(value);
    pSetWindowText(handle, value);
}

void NativeLabel::textAlign(TextAlign value) {
    HWND handle = pPeer(*this).liveHandle();
    Label::textAlign(value);
    // SS_LEFT, SS_CENTER and SS_RIGHT all break words at the width: the
    // label's line count follows the same rule whatever the alignment.
    LONG_PTR alignment = value == TextAlign_Center ? SS_CENTER : value == TextAlign_Right ? SS_RIGHT : SS_LEFT;
    auto style = pGetWindowLongPtr(handle, GWL_STYLE);
    pSetWindowLongPtr(handle, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | alignment);
    forceRedraw();
}

void NativeLabel::tooltip(const std::string& text) {
    Label::tooltip(text);
    auto style = pGetWindowLongPtr(pPeer(*this).fHandle, GWL_STYLE);
    pSetWindowLongPtr(pPeer(*this).fHandle, GWL_STYLE, text.empty() ? style & ~SS_NOTIFY : style | SS_NOTIFY);
}

}  // namespace orvo
