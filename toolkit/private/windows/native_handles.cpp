/*
 * Gives GDI objects back to the system through DeleteObject.
 */
#include "native_handles.h"

namespace orvo {

void GdiObjectRelease::operator()(void* object) const { sys::DeleteObject(static_cast<HGDIOBJ>(object)); }

}  // namespace orvo
