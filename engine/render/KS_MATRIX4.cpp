/*
 * Builds 4 x 4 transforms and composes them for row vectors, so the left factor of a product
 * reaches a point first. The static builders start from the identity that a new matrix holds and
 * overwrite just the entries that differ. Rotate and ApplyTransform put each new factor on the
 * left of the current matrix, so the factor added last in code acts on a point first.
 */
#include "engine/render/KS_MATRIX4.h"

#include <cmath>

#include "engine/render/KS_TRANSFORM3.h"

KS_MATRIX4 operator*(const KS_MATRIX4& a, const KS_MATRIX4& b) {
    // A separate result lets a caller assign the product back to one of its operands, as Rotate
    // does.
    KS_MATRIX4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

void KS_MATRIX4::SetIdentity() { *this = KS_MATRIX4{}; }

KS_MATRIX4 KS_MATRIX4::Multiply(const KS_MATRIX4& given) const { return given * *this; }

void KS_MATRIX4::Rotate(float ax, float ay, float az) {
    if (ax != 0.0f) *this = RotationX(ax) * *this;
    if (ay != 0.0f) *this = RotationY(ay) * *this;
    if (az != 0.0f) *this = RotationZ(az) * *this;
}

// Only the pivot's x and y are taken off; its z does not enter the matrix.
void KS_MATRIX4::ApplyTransform(const KS_TRANSFORM3& t) {
    *this = Translation(t.position.x, t.position.y, t.position.z) * *this;
    Rotate(t.rotation.x, t.rotation.y, t.rotation.z);
    *this = Scaling(t.scale.x, t.scale.y, t.scale.z) * *this;
    *this = Translation(-t.pivot.x, -t.pivot.y, 0.0f) * *this;
}

void KS_MATRIX4::TransformPoint(float* x, float* y, float* z) const {
    // The inputs are copied first because *x and *y are overwritten while later sums still need
    // them.
    const float px = *x, py = *y, pz = *z;
    *x = px * m[0][0] + py * m[1][0] + pz * m[2][0] + m[3][0];
    *y = px * m[0][1] + py * m[1][1] + pz * m[2][1] + m[3][1];
    *z = px * m[0][2] + py * m[1][2] + pz * m[2][2] + m[3][2];
}

KS_MATRIX4 KS_MATRIX4::Translation(float x, float y, float z) {
    KS_MATRIX4 r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

KS_MATRIX4 KS_MATRIX4::Scaling(float x, float y, float z) {
    KS_MATRIX4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

KS_MATRIX4 KS_MATRIX4::RotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    KS_MATRIX4 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

KS_MATRIX4 KS_MATRIX4::RotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    KS_MATRIX4 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

KS_MATRIX4 KS_MATRIX4::RotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    KS_MATRIX4 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

KS_MATRIX4 KS_MATRIX4::RotationYawPitchRoll(float yaw, float pitch, float roll) {
    return RotationZ(roll) * RotationX(pitch) * RotationY(yaw);
}

KS_MATRIX4 KS_MATRIX4::PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    KS_MATRIX4 r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // With zNear 1 and zFar 101 this is 1.01 and m[3][2] is -1.01: z = 1 gives 0, and z = 101
    // gives 101, which the divide by w = z turns into 1. Equal planes would divide by zero.
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    r.m[3][3] = 0.0f;
    return r;
}
