#pragma once
// The engine's callback record and the sixteen callback slots through which
// the application plugs into the engine.
#include <string>

using KS_CALLBACK_FN = int (*)(void*);

struct KS_CALLBACK {
    void* user = nullptr;
    std::string name;
    KS_CALLBACK_FN fn = nullptr;

    // A new record with that function, an empty name and null user data.
    static KS_CALLBACK* Create(KS_CALLBACK_FN fn);
    // -108 for a null record, 0 when it has no function, else the function's
    // result; the function gets `arg`, or the record's user data when `arg`
    // is null.
    static int Invoke(KS_CALLBACK* record, void* arg = nullptr);
};

namespace KEL {

extern KS_CALLBACK* g_OnResourcesReady;
extern KS_CALLBACK* g_OnDeviceReset;
extern KS_CALLBACK* g_PumpFrame;
extern KS_CALLBACK* g_ReleaseResource;
extern KS_CALLBACK* g_OnStart;
extern KS_CALLBACK* g_OnUpdate;
extern KS_CALLBACK* g_OnStop;
extern KS_CALLBACK* g_OnDraw;
extern KS_CALLBACK* g_OnInit;
extern KS_CALLBACK* g_OnClose;
extern KS_CALLBACK* g_OnMain;
extern KS_CALLBACK* g_OnKeyUp;
extern KS_CALLBACK* g_OnFocusLost;
extern KS_CALLBACK* g_OnFocusGained;
extern KS_CALLBACK* g_OnMouseMove;
extern KS_CALLBACK* g_OnKeyDown;

// Calls a slot: nothing when the slot is null or has no function.
void CallSlot(KS_CALLBACK* slot, void* arg = nullptr);

// Calls a key slot with a key code: the record's user data when the code is 0.
void CallKeySlot(KS_CALLBACK* slot, unsigned key);

}  // namespace KEL
