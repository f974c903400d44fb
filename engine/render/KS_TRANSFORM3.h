#pragma once
// Where a drawn object sits: a pivot, a rotation, a scale and a position,
// optionally carried by a parent transform.
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"

struct KS_TRANSFORM3 {
    int flags = 0;
    KS_VECTOR3 pivot;
    KS_VECTOR3 rotation;
    KS_VECTOR3 scale{1.0f, 1.0f, 1.0f};
    KS_VECTOR3 position;
    KS_TRANSFORM3* parent = nullptr;  // not owned

    // Copies pivot, rotation, scale, position and parent; not the flags.
    void CopyFrom(const KS_TRANSFORM3& other);
    // This transform combined with its whole parent chain.
    KS_TRANSFORM3 GetWorld() const;
    // Combines with one parent: scale, then translation, then rotation about
    // the parent's position.
    void ApplyParent(const KS_TRANSFORM3& parentTransform, bool skipTranslation, bool skipRotation, bool skipScale);
    // Twelve numbers: position, pivot, rotation, scale (x y z each); fewer
    // leave the transform unchanged.
    void ParseText(const std::string& text);
    void Parse(const char* text);
};

// A transform whose position may come from fractions of the 1024 x 768 screen.
struct KS_TRANSFORM3_AUTO : KS_TRANSFORM3 {
    float auto_x = 0.0f;
    float auto_y = 0.0f;

    KS_TRANSFORM3_AUTO() = default;
    KS_TRANSFORM3_AUTO(const KS_TRANSFORM3_AUTO& other) { *this = other; }
    // Copies everything but the flags word.
    KS_TRANSFORM3_AUTO& operator=(const KS_TRANSFORM3_AUTO& other);

    // The node's text as twelve numbers, then its "auto_x" and "auto_y"
    // attributes as screen fractions.
    void ReadXml(const pugi::xml_node& node);
};

namespace KEL {

// Maps a screen point into the local frame of a transform (with its parents):
// the world position is taken off, the world z rotation undone and the pivot
// added back. The world scale is not undone.
void WorldToLocal(float* x, float* y, const KS_TRANSFORM3* t);

}  // namespace KEL
