/*
 * Builds the shader pair every draw goes through and feeds its uniforms. Create compiles, links
 * and leaves the program in use, which the two setters rely on, since a uniform call writes to the
 * program in use. The last matrix uploaded is kept so that repeated draws with it skip the upload.
 */
#include "engine/render/gl/KCGLProgram.h"

#include <cstdio>
#include <cstring>

namespace KEL {
namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_corner;
uniform mat4 u_matrix;
uniform vec2 u_pixel;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 p = vec4(a_position, 1.0) * u_matrix;
    p.xy += a_corner * u_pixel * p.w;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    v_color = a_color;
    v_uv = a_uv;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Prints why a shader did not compile or the program did not link, as GL
// logged it; getLog reads a shader's or a program's log (same signature).
void PrintLog(const char* what, GLuint object, PFNGLGETSHADERINFOLOGPROC getLog) {
    char text[1024] = {};
    getLog(object, sizeof text, nullptr, text);
    std::fprintf(stderr, "%s: %s\n", what, text);
}

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        PrintLog("GL shader", shader, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool KCGLProgram::Create() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here; GL frees it with the program, so
    // Release has one object to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        PrintLog("GL program", program_, glGetProgramInfoLog);
        Release();
        return false;
    }
    glUseProgram(program_);
    uMatrix_ = glGetUniformLocation(program_, "u_matrix");
    uPixel_ = glGetUniformLocation(program_, "u_pixel");
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    // A newly linked program's matrix is all zero, so the first SetMatrix has to upload even a
    // matrix equal to the cached one.
    matrixKnown_ = false;
    return true;
}

void KCGLProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    matrixKnown_ = false;
}

void KCGLProgram::SetMatrix(const KS_MATRIX4& matrix) {
    if (matrixKnown_ && std::memcmp(matrix_.m, matrix.m, sizeof matrix.m) == 0) return;
    // GL_TRUE transposes on upload, so the shader sees the same rows as the row-major m.
    glUniformMatrix4fv(uMatrix_, 1, GL_TRUE, &matrix.m[0][0]);
    matrix_ = matrix;
    matrixKnown_ = true;
}

void KCGLProgram::SetTargetSize(int width, int height) {
    // Clip space is 2 wide, so a pixel is 2 / width: on a target 800 wide, a corner 8 pixels out
    // moves by 0.02. Neither size may be zero.
    glUniform2f(uPixel_, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
}

}  // namespace KEL
