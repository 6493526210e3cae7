// The native handle types the toolkit's public headers mention, declared
// exactly as the platform headers declare them, so that a program's headers
// need not include <windows.h>.
#pragma once

#include <memory>
#include <type_traits>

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

}  // namespace orvo
