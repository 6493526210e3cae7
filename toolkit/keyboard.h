// The keys currently held down. The backend keeps the list up to date from
// the system's key messages; programs may read it.
#pragma once

#include <vector>

#include "types.h"

namespace orvo {

// In the order they went down, each at most once.
extern std::vector<Key> fDownKeys;

// Adds the key unless it is already down (a held key repeats).
void internalKeyDown(Key key);
// Removes the key if it is down; the others keep their order.
void internalKeyUp(Key key);
// The window lost the focus: no key counts as down any more.
void internalAllKeysUp();

// The keys held down now, oldest first.
const std::vector<Key>& downKeys();

}  // namespace orvo
