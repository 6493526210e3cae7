// The native handle types the toolkit's public headers mention, declared
// exactly as the platform headers declare them, so that a program's headers
// need not include <windows.h>.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HFONT__;
typedef HFONT__* HFONT;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;

namespace orvo {

struct GdiObjectRelease {
    void operator()(void* object) const;
};

// A font, brush or other GDI object, deleted when it goes away or is
// replaced.
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectRelease>;

// A font or brush that every control asking for the same one shares
// (shared_gdi_objects.h); the object is deleted when the last copy goes.
template <class Handle>
class SharedGdiObject {
public:
    SharedGdiObject() = default;
    // use deletes the object when its last copy goes.
    SharedGdiObject(std::shared_ptr<void> use, Handle handle) : fUse(std::move(use)), fHandle(handle) {}

    Handle get() const { return fHandle; }
    explicit operator bool() const { return fHandle != nullptr; }
    bool operator==(std::nullptr_t) const { return fHandle == nullptr; }
    void reset() { *this = SharedGdiObject(); }

private:
    std::shared_ptr<void> fUse;
    Handle fHandle = nullptr;
};

}  // namespace orvo
