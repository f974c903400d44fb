/*
 * Hands the window manager its strings, and the trophies their dispatcher.
 */
#include "game/app/gcContext.h"

#include "game/app/gcApp.h"

gcContext::gcContext() : windows(&strings, &gcApp::CreateWindow) {
    sounds.enabled = false;
    sounds.interval = 1.0f;
    sounds.accumulator = 0.0f;
    trophies.dispatcher = &events;
}
