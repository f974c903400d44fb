/*
 * Refuses whatever settings it is given, without reading them.
 */
#include "game/progress/KCAdWrapperTest.h"

bool KCAdWrapperTest::Init(const KCPropertyMap&) { return false; }
