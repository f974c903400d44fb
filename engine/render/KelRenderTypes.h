#pragma once
// The records every draw hands to the renderer: vertex formats, the texture
// record and the 32-bit render-state word.
#include <cstdint>

#include "engine/core/KelTypes.h"

// The vertex of every mesh: position, normal (unused, lighting is off),
// 0xAARRGGBB colour, texture coordinates.
struct KS_VERTEX {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    KS_COLOR color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(KS_VERTEX) == 36, "KS_VERTEX is 36 bytes");

// A point sprite: centre, size in pixels, colour.
struct KS_POINT_VERTEX {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float size = 0.0f;
    KS_COLOR color = 0;
};
static_assert(sizeof(KS_POINT_VERTEX) == 20, "KS_POINT_VERTEX is 20 bytes");

// A device's texture object; 0 is none.
using KS_DEVICE_TEXTURE = std::uintptr_t;

// The renderer's texture record. width and height are the source image's
// size; texture stays 0 until the device object exists (an upload queued
// from another thread) or when no image could be made at all.
struct KS_TEXTURE {
    KS_DEVICE_TEXTURE texture = 0;
    int width = 0;
    int height = 0;
};

// The render-state word carried by every mesh.
using KS_RENDER_STATE = std::uint32_t;

namespace KEL {

// Bits of the render-state word.
constexpr KS_RENDER_STATE RS_BLEND_OFF = 1u << 0;
constexpr KS_RENDER_STATE RS_ALPHA_BLEND = 1u << 1;
constexpr KS_RENDER_STATE RS_ADDITIVE = 1u << 2;
constexpr int RS_FILTER_SHIFT = 4;
constexpr KS_RENDER_STATE RS_FILTER_MASK = 0xFu << RS_FILTER_SHIFT;
constexpr KS_RENDER_STATE RS_DEPTH_TEST = 1u << 9;
constexpr KS_RENDER_STATE RS_TEXTURED = 1u << 10;
constexpr KS_RENDER_STATE RS_LIGHTING = 1u << 11;
constexpr int RS_KIND_SHIFT = 12;
constexpr KS_RENDER_STATE RS_KIND_MASK = 0x7u << RS_KIND_SHIFT;
constexpr KS_RENDER_STATE RS_WRAP_U = 1u << 15;
constexpr KS_RENDER_STATE RS_WRAP_V = 1u << 16;
constexpr KS_RENDER_STATE RS_CAMERA_A = 1u << 17;
constexpr KS_RENDER_STATE RS_ANTIALIAS = 1u << 18;
// The bits that batching compares.
constexpr KS_RENDER_STATE RS_COMPARED = (1u << 18) - 1;

// Primitive kinds of bits 12-14.
constexpr unsigned KIND_POINTS = 0;
constexpr unsigned KIND_LINES = 1;
constexpr unsigned KIND_TRIANGLES = 2;
constexpr unsigned KIND_POINT_SPRITES = 3;

// The word every quad and sprite starts with: alpha blending, filter 3,
// textured, triangles.
constexpr KS_RENDER_STATE RS_QUAD_DEFAULT = 0x2432;

// Equal for batching: the same bits 0 to 17.
bool RenderStateEquals(KS_RENDER_STATE a, KS_RENDER_STATE b);
// a ^ b, with bit 0 set when the words differ in bits 0 to 17.
KS_RENDER_STATE RenderStateDiff(KS_RENDER_STATE a, KS_RENDER_STATE b);

inline unsigned RenderStateFilter(KS_RENDER_STATE s) { return (s & RS_FILTER_MASK) >> RS_FILTER_SHIFT; }
inline unsigned RenderStateKind(KS_RENDER_STATE s) { return (s & RS_KIND_MASK) >> RS_KIND_SHIFT; }

}  // namespace KEL
