/*
 * Tracks held keys in one shared list without locking, so calls from several threads would need
 * outside synchronisation.
 */
#include "keyboard.h"

#include <algorithm>

namespace orvo {

std::vector<Key> fDownKeys;

void internalKeyDown(Key key) {
    if (std::find(fDownKeys.begin(), fDownKeys.end(), key) == fDownKeys.end()) fDownKeys.push_back(key);
}

void internalKeyUp(Key key) { std::erase(fDownKeys, key); }

void internalAllKeysUp() { fDownKeys.clear(); }

const std::vector<Key>& downKeys() { return fDownKeys; }

}  // namespace orvo
