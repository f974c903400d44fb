/*
 * Calls application functions through heap-made records and defines the global slots, which are
 * null until assigned. CallSlot skips a slot with nothing to call and drops the result of Invoke,
 * so code that needs the result calls Invoke directly.
 */
#include "engine/core/KS_CALLBACK.h"

#include <cstdint>

KS_CALLBACK* KS_CALLBACK::Create(KS_CALLBACK_FN fn) {
    auto* record = new KS_CALLBACK;
    record->fn = fn;
    return record;
}

int KS_CALLBACK::Invoke(KS_CALLBACK* record, void* arg) {
    if (record == nullptr) return -108;
    if (record->fn == nullptr) return 0;
    return record->fn(arg != nullptr ? arg : record->user);
}

namespace KEL {

KS_CALLBACK* g_OnResourcesReady = nullptr;
KS_CALLBACK* g_OnDeviceReset = nullptr;
KS_CALLBACK* g_PumpFrame = nullptr;
KS_CALLBACK* g_ReleaseResource = nullptr;
KS_CALLBACK* g_OnStart = nullptr;
KS_CALLBACK* g_OnUpdate = nullptr;
KS_CALLBACK* g_OnStop = nullptr;
KS_CALLBACK* g_OnDraw = nullptr;
KS_CALLBACK* g_OnInit = nullptr;
KS_CALLBACK* g_OnClose = nullptr;
KS_CALLBACK* g_OnMain = nullptr;
KS_CALLBACK* g_OnKeyUp = nullptr;
KS_CALLBACK* g_OnFocusLost = nullptr;
KS_CALLBACK* g_OnFocusGained = nullptr;
KS_CALLBACK* g_OnMouseMove = nullptr;
KS_CALLBACK* g_OnKeyDown = nullptr;

void CallSlot(KS_CALLBACK* slot, void* arg) {
    if (slot == nullptr || slot->fn == nullptr) return;
    KS_CALLBACK::Invoke(slot, arg);
}

void CallKeySlot(KS_CALLBACK* slot, unsigned key) {
    // The code travels as the pointer's value: key 65 arrives as address 65, which the function
    // must cast back and not dereference.
    CallSlot(slot, reinterpret_cast<void*>(static_cast<std::uintptr_t>(key)));
}

}  // namespace KEL
