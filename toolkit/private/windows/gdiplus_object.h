// Ownership of GDI+ objects. Deletion goes through the bound function table,
// read at the moment of deletion.
#pragma once

#include <utility>

#include "system_errors.h"
#include "system_functions.h"

namespace orvo {

// Owns one GDI+ object; deleteObject is the table entry that deletes it.
template <class T, auto& deleteObject>
class GdiplusObject {
public:
    GdiplusObject() = default;
    GdiplusObject(const GdiplusObject&) = delete;
    GdiplusObject& operator=(const GdiplusObject&) = delete;
    GdiplusObject(GdiplusObject&& other) noexcept : fObject(other.release()) {}
    GdiplusObject& operator=(GdiplusObject&& other) noexcept {
        discard();
        fObject = other.release();
        return *this;
    }
    ~GdiplusObject() { discard(); }

    T* get() const { return fObject; }
    explicit operator bool() const { return fObject != nullptr; }

    // For the creating call. GDI+ leaves the pointer alone when it fails, so
    // the handle stays empty then.
    T** out() {
        discard();
        return &fObject;
    }

    T* release() { return std::exchange(fObject, nullptr); }

    // Deletes the object now and raises a failed status; the handle is empty
    // afterwards either way.
    void reset() {
        if (fObject) pCheckGdiplusStatus(deleteObject(release()));
    }

    // Deletes without a status: for destructors and error paths, which cannot
    // report a second failure.
    void discard() noexcept {
        if (fObject) deleteObject(release());
    }

private:
    T* fObject = nullptr;
};

using GdiplusFont = GdiplusObject<Gdiplus::GpFont, sys::GdipDeleteFont>;
using GdiplusFontFamily = GdiplusObject<Gdiplus::GpFontFamily, sys::GdipDeleteFontFamily>;
using GdiplusSolidFill = GdiplusObject<Gdiplus::GpSolidFill, sys::GdipDeleteBrush>;
using GdiplusPen = GdiplusObject<Gdiplus::GpPen, sys::GdipDeletePen>;
using GdiplusGraphics = GdiplusObject<Gdiplus::GpGraphics, sys::GdipDeleteGraphics>;
using GdiplusBitmap = GdiplusObject<Gdiplus::GpBitmap, sys::GdipDisposeImage>;

}  // namespace orvo
