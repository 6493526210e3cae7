// The window classes of the common controls (the progress bar, the
// trackbar, the tooltip, the list and tree views), which the common
// controls register on request.
#pragma once

#include "win32.h"

namespace orvo {

// Registers the classes of an ICC_ group, once per process. Should that
// fail, creating a window of the class reports it.
void pRegisterCommonControlClasses(DWORD group);

}  // namespace orvo
