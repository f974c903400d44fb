#pragma once
// 4 x 4 row-major matrix, row-vector convention: a point is a row vector
// multiplied on the left and the translation is the last row.

struct KS_TRANSFORM3;

struct KS_MATRIX4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    void SetIdentity();
    // given x this: the given matrix acts first.
    KS_MATRIX4 Multiply(const KS_MATRIX4& given) const;
    // For each non-zero angle in the order x, y, z: this := R x this.
    void Rotate(float ax, float ay, float az);
    // Pre-multiplies the matrix of a transform: a point is moved by minus the
    // pivot, scaled, rotated (z, y, x) and moved to the position.
    void ApplyTransform(const KS_TRANSFORM3& transform);

    // p x M without division: x' = x m00 + y m10 + z m20 + m30, likewise y, z.
    void TransformPoint(float* x, float* y, float* z) const;

    static KS_MATRIX4 Identity() { return {}; }
    static KS_MATRIX4 Translation(float x, float y, float z);
    static KS_MATRIX4 Scaling(float x, float y, float z);
    static KS_MATRIX4 RotationX(float angle);
    static KS_MATRIX4 RotationY(float angle);
    static KS_MATRIX4 RotationZ(float angle);
    // Roll about z, then pitch about x, then yaw about y.
    static KS_MATRIX4 RotationYawPitchRoll(float yaw, float pitch, float roll);
    // Left-handed perspective: depth 0 at the near plane, 1 at the far one.
    static KS_MATRIX4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
};

// a x b (a acts first).
KS_MATRIX4 operator*(const KS_MATRIX4& a, const KS_MATRIX4& b);
