#include "engine/bots/KC_BASE.h"

namespace KEL {

KC_BASE::~KC_BASE() = default;

}  // namespace KEL
