/*
 * Builds a view matrix from an eye point and three axes: Setup gives them their starting values
 * and calls Rebuild, which must be called again after an axis or the eye is changed, or the matrix
 * stays behind.
 */
#include "engine/render/KCCamera.h"

#include <cmath>
#include <numbers>

namespace {

KS_VECTOR3 Cross(const KS_VECTOR3& a, const KS_VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const KS_VECTOR3& a, const KS_VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void Normalize(KS_VECTOR3* v) {
    const float length = std::sqrt(Dot(*v, *v));
    // A zero vector has no direction and stays as it is; dividing would fill it with NaN.
    if (length == 0.0f) return;
    v->x /= length;
    v->y /= length;
    v->z /= length;
}

}  // namespace

KCCamera::KCCamera(int width, int height) { Setup(width, height); }

void KCCamera::Setup(int width, int height) {
    const float h2 = static_cast<float>(height) / 2.0f;
    // Half the field of view is pi/8, so height 600 puts the eye at 300 / 0.4142, about 724.3.
    eye = {static_cast<float>(width) / 2.0f, h2, h2 / std::tan(std::numbers::pi_v<float> / 8.0f)};
    forward = {0.0f, 0.0f, 1.0f};
    up = {0.0f, 1.0f, 0.0f};
    right = {1.0f, 0.0f, 0.0f};
    Rebuild();
}

void KCCamera::Rebuild() {
    Normalize(&forward);
    // Forward keeps its direction and up gives way: right is made from both, replacing its old
    // value, and up is made again from forward and right.
    right = Cross(up, forward);
    Normalize(&right);
    up = Cross(forward, right);
    Normalize(&up);
    view.m[0][0] = right.x;
    view.m[0][1] = up.x;
    view.m[0][2] = forward.x;
    view.m[0][3] = 0.0f;
    view.m[1][0] = right.y;
    view.m[1][1] = up.y;
    view.m[1][2] = forward.y;
    view.m[1][3] = 0.0f;
    view.m[2][0] = right.z;
    view.m[2][1] = up.z;
    view.m[2][2] = forward.z;
    view.m[2][3] = 0.0f;
    // The last row moves the eye to the origin.
    view.m[3][0] = -Dot(right, eye);
    view.m[3][1] = -Dot(up, eye);
    view.m[3][2] = -Dot(forward, eye);
    view.m[3][3] = 1.0f;
}
