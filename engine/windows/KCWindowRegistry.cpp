#include "engine/windows/KCWindowRegistry.h"

#include <map>

namespace {

using CreatorMap = std::map<std::string, KCWindowRegistry::Creator>;

CreatorMap& Creators() {
    static CreatorMap creators;
    return creators;
}

// The engine's types go in before anything else is registered or looked
// up, so a later registration of the same key replaces them. The flag is
// set first: the engine's registrations come back through Register.
void EnsureEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    KEL::RegisterWindowTypes();
}

}  // namespace

void KCWindowRegistry::Register(const std::string& type, Creator creator) {
    EnsureEngineTypes();
    if (creator != nullptr) Creators()[type] = creator;
}

KCWindow* KCWindowRegistry::Create(const std::string& type) {
    EnsureEngineTypes();
    auto it = Creators().find(type);
    return it != Creators().end() ? it->second() : nullptr;
}

bool KCWindowRegistry::IsRegistered(const std::string& type) {
    EnsureEngineTypes();
    return Creators().count(type) != 0;
}
