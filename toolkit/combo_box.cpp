/*
 * Takes the chosen text from the edit field or the items, as fEditable says.
 */
#include "combo_box.h"

namespace orvo {

ComboBoxPeer& ComboBox::comboBoxPeer() { return dynamic_cast<ComboBoxPeer&>(peer()); }

std::string ComboBox::selectedText() {
    if (editable()) {
        peer().requireNative();
        return comboBoxPeer().editText();
    }
    int64_t index = selectedIndex();
    return index < 0 ? std::string() : item(index);
}

bool ComboBox::editable() { return fEditable; }

void ComboBox::editable(bool value) {
    peer().requireNative();
    fEditable = value;
    comboBoxPeer().showEditable();
    // Last, because the natural height comes from the peer, which must have switched its field
    // first.
    wantedSizeChanged();
}

int64_t ComboBox::naturalHeight() { return comboBoxPeer().closedHeight(); }

}  // namespace orvo
