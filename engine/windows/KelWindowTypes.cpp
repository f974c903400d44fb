// The engine's own window types by key. A new self-registering engine type
// adds one line here.
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"

namespace KEL {

void RegisterWindowTypes() { KCWindowRegistry::Register("G_WINDOW_CONFIRM", &KCWindow_Confirm::Create); }

}  // namespace KEL
