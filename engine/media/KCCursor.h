#pragma once
// The game's own mouse cursor: a sprite whose top-left corner is the
// pointer's tip, described by an XML resource whose root has a child "file"
// naming the texture.
#include <memory>
#include <string>

#include "engine/media/G_SPRITE.h"

class KCCursor {
public:
    KCCursor() = default;
    KCCursor(const KCCursor&) = delete;
    KCCursor& operator=(const KCCursor&) = delete;
    ~KCCursor() = default;

    // False (nothing changed) when the resource is missing or no document.
    // A second load keeps the sprite and switches its texture.
    bool Load(const std::string& resourceName);

    bool enabled = true;
    std::unique_ptr<KEL::G_SPRITE> sprite;  // null until loaded
};
