#pragma once
// The GL device's one shader pair: vertices placed as v * M (the row-major
// matrix chain), sprite corners offset in back-buffer pixels, vertex colours
// read as BGRA bytes and multiplied by texture unit 0.
#include <epoxy/gl.h>

#include "engine/render/KS_MATRIX4.h"

namespace KEL {

class KCGLProgram {
public:
    // Compiles and links the pair and makes it the one in use; false (with
    // the driver's message on stderr) when the driver refuses it.
    bool Create();
    void Release();
    // The matrix the next draws use; a matrix already set costs nothing.
    void SetMatrix(const KS_MATRIX4& matrix);
    // The back buffer's size, which sprite corners are measured in.
    void SetTargetSize(int width, int height);

private:
    GLuint program_ = 0;
    GLint uMatrix_ = -1;
    GLint uPixel_ = -1;
    KS_MATRIX4 matrix_;
    bool matrixKnown_ = false;
};

}  // namespace KEL
