#pragma once
// Window types by key: the creator function that makes a new window of each
// "_type" a description may name. The map is made on first use, so
// registrations during static initialisation find it, and the engine's own
// types are in it from the start: a static-library link that drops unused
// objects cannot lose them, and no caller has to name their classes.
#include <string>

class KCWindow;

class KCWindowRegistry {
public:
    using Creator = KCWindow* (*)();

    // Sets the creator of a key; a second registration of a key replaces the
    // first. Nothing for a null creator.
    static void Register(const std::string& type, Creator creator);
    // A new window of the type; null when the key is not registered.
    static KCWindow* Create(const std::string& type);
    // Whether the key is registered.
    static bool IsRegistered(const std::string& type);
};

namespace KEL {
// Registers the engine's own window types ("G_WINDOW_CONFIRM"); idempotent,
// and run by the registry itself when its map is made.
void RegisterWindowTypes();
}  // namespace KEL
