// Tarnwick's main routine: the demo window and the event loop.
#pragma once

namespace tarnwick {

// Binds the two system functions the demo calls itself (GetModuleHandleA from
// kernel32, LoadIconA from user32), with the toolkit's all-or-nothing rule.
void bindApplicationFunctions();

void tarnwickMain();

}  // namespace tarnwick
