#include "shared_gdi_objects.h"

#include <map>
#include <tuple>

#include "system_functions.h"

namespace orvo {

namespace {

// One live object per key. The pool holds weak references only: the last
// user's release deletes the object and forgets its key.
template <class Key>
class Pool {
public:
    template <class Handle, class Create>
    SharedGdiObject<Handle> use(const Key& key, Create create) {
        if (auto known = fObjects.find(key); known != fObjects.end())
            if (auto object = known->second.lock()) return {object, static_cast<Handle>(object.get())};
        Handle handle = create();
        if (!handle) return {};
        std::shared_ptr<void> object(handle, [this, key](void* released) {
            fObjects.erase(key);
            sys::DeleteObject(static_cast<HGDIOBJ>(released));
        });
        fObjects[key] = object;
        return {object, handle};
    }

private:
    std::map<Key, std::weak_ptr<void>> fObjects;
};

using FontKey = std::tuple<std::wstring, int, int>;

// Never destroyed: controls may let go of their objects while the program
// ends.
Pool<FontKey>& fontPool() {
    static auto* pool = new Pool<FontKey>;
    return *pool;
}

Pool<COLORREF>& brushPool() {
    static auto* pool = new Pool<COLORREF>;
    return *pool;
}

}  // namespace

SharedGdiObject<HFONT> pSharedFont(const std::wstring& face, int height, int weight) {
    return fontPool().use<HFONT>(FontKey{face, height, weight}, [&] {
        // The default character set: under ANSI_CHARSET the font mapper puts
        // a face of that set before the face asked for, and a symbol font
        // chosen by name (Wingdings) came out as another face.
        return sys::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                face.c_str());
    });
}

SharedGdiObject<HBRUSH> pSharedBrush(COLORREF color) {
    return brushPool().use<HBRUSH>(color, [&] { return sys::CreateSolidBrush(color); });
}

}  // namespace orvo
