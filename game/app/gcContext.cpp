#include "game/app/gcContext.h"

gcContext::gcContext() {
    sounds.enabled = false;
    sounds.interval = 1.0f;
    sounds.accumulator = 0.0f;
}
