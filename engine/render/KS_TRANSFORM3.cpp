/*
 * Combines a transform with its parents, reads transforms from text or XML, and maps points back
 * into a local frame. GetWorld climbs the parent pointers recursively and folds each parent's
 * world result into a copy through ApplyParent. WorldToLocal starts from that result, so it
 * follows the current state of the whole chain.
 */
#include "engine/render/KS_TRANSFORM3.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

void KS_TRANSFORM3::CopyFrom(const KS_TRANSFORM3& other) {
    pivot = other.pivot;
    rotation = other.rotation;
    scale = other.scale;
    position = other.position;
    parent = other.parent;
}

KS_TRANSFORM3 KS_TRANSFORM3::GetWorld() const {
    KS_TRANSFORM3 result = *this;
    // The recursion ends at a null parent, so the chain must not loop. The result still holds its
    // parent pointer; calling GetWorld on it would apply the parents twice.
    if (parent != nullptr) result.ApplyParent(parent->GetWorld(), false, false, false);
    return result;
}

// Position z and the pivot stay the child's own; only x and y of the position follow the parent.
void KS_TRANSFORM3::ApplyParent(const KS_TRANSFORM3& p, bool skipTranslation, bool skipRotation, bool skipScale) {
    if (!skipScale) {
        scale.x *= p.scale.x;
        scale.y *= p.scale.y;
        scale.z *= p.scale.z;
        position.x *= p.scale.x;
        position.y *= p.scale.y;
    }
    if (!skipTranslation) {
        position.x += p.position.x;
        position.y += p.position.y;
    }
    if (!skipRotation) {
        const float a = p.rotation.z;
        if (a != 0.0f) {
            // The offset is measured after scaling and translation. With the parent at (100, 50)
            // turned by pi/2, a child at (110, 50) lands on (100, 60).
            const float dx = position.x - p.position.x;
            const float dy = position.y - p.position.y;
            const float c = std::cos(a), s = std::sin(a);
            position.x = p.position.x + dx * c - dy * s;
            position.y = p.position.y + dy * c + dx * s;
        }
        rotation.x += p.rotation.x;
        rotation.y += p.rotation.y;
        rotation.z += p.rotation.z;
    }
}

void KS_TRANSFORM3::ParseText(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string token; std::getline(in, token, ' ');) {
        // Runs of spaces yield empty tokens, which are dropped so they do not shift the numbers.
        if (!token.empty()) tokens.push_back(token);
    }
    if (tokens.size() < 12) return;
    float v[12];
    // A token that is not a number reads as 0, and tokens past the twelfth are ignored.
    for (int i = 0; i < 12; ++i) v[i] = static_cast<float>(std::atof(tokens[static_cast<std::size_t>(i)].c_str()));
    position = {v[0], v[1], v[2]};
    pivot = {v[3], v[4], v[5]};
    rotation = {v[6], v[7], v[8]};
    scale = {v[9], v[10], v[11]};
}

void KS_TRANSFORM3::Parse(const char* text) {
    if (text != nullptr) ParseText(text);
}

KS_TRANSFORM3_AUTO& KS_TRANSFORM3_AUTO::operator=(const KS_TRANSFORM3_AUTO& other) {
    CopyFrom(other);
    auto_x = other.auto_x;
    auto_y = other.auto_y;
    return *this;
}

void KS_TRANSFORM3_AUTO::ReadXml(const pugi::xml_node& node) {
    ParseText(node.text().as_string());
    if (pugi::xml_attribute a = node.attribute("auto_x")) {
        auto_x = a.as_float();
        // Runs after the text is parsed, so the attribute overrides its x: 0.5 gives 512.
        position.x = 1024.0f * auto_x;
    }
    if (pugi::xml_attribute a = node.attribute("auto_y")) {
        auto_y = a.as_float();
        position.y = 768.0f * auto_y;
    }
}

namespace KEL {

void WorldToLocal(float* x, float* y, const KS_TRANSFORM3* t) {
    const KS_TRANSFORM3 w = t->GetWorld();
    const float dx = *x - w.position.x;
    const float dy = *y - w.position.y;
    if (w.rotation.z != 0.0f) {
        // Turning by the negated angle reverses the rotation made in ApplyParent.
        const float a = -w.rotation.z;
        const float c = std::cos(a), s = std::sin(a);
        *x = dx * c - dy * s + w.pivot.x;
        *y = dx * s + dy * c + w.pivot.y;
    } else {
        *x = dx + w.pivot.x;
        *y = dy + w.pivot.y;
    }
}

}  // namespace KEL
