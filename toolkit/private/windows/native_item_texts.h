// The items of the system's combo box and list box, which take their texts
// by the same rules, each with its own messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "native_peer.h"
#include "win32.h"

namespace orvo {

struct ItemTextMessages {
    UINT insert;       // CB_INSERTSTRING, LB_INSERTSTRING
    UINT remove;       // CB_DELETESTRING, LB_DELETESTRING
    UINT initStorage;  // CB_INITSTORAGE, LB_INITSTORAGE
    const char* refusal;
};

extern const ItemTextMessages pComboBoxTexts;
extern const ItemTextMessages pListBoxTexts;

// Inserts the texts from index on (the system cuts each at a zero byte); a
// text the system refuses raises, after the ones inserted before it are
// taken away again. The system is told the number and size first, so that
// it does not grow its storage once per item.
void pInsertItemTexts(HWND handle, const ItemTextMessages& messages, int64_t index,
                      const std::vector<std::string>& texts);

// The widest of the texts as shown (up to a zero byte) in the peer's font,
// all measured with one device context.
int64_t pWidestText(NativePeer& peer, const std::vector<std::string>& texts);

}  // namespace orvo
