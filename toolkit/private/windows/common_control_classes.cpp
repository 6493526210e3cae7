#include "common_control_classes.h"

#include "system_functions.h"

namespace orvo {

void pRegisterCommonControlClasses(DWORD group) {
    // The groups registered so far: the GUI thread's alone.
    static DWORD registered = 0;
    if ((registered & group) == group) return;
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), group};
    if (sys::InitCommonControlsEx(&classes)) registered |= group;
}

}  // namespace orvo
