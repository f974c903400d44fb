#include "engine/resources/KCResourceManager.h"

KCResourceManager::KCResourceManager() = default;
KCResourceManager::~KCResourceManager() = default;

#include "engine/core/KelEngine.h"

namespace KEL {
int ReleaseResource(void*) { return 0; }
}  // namespace KEL
