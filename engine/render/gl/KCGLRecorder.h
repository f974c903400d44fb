#pragma once
// What the GL device records of a scene before drawing it: the buffers the
// caller locks and fills, the states, matrix and texture the next draw
// takes, and each clear and draw in order (KCGLFrame). Beside the scene being
// recorded it keeps the scene on screen, to tell whether the new one changes
// the picture and where (its damage). It issues no GL calls: the device
// draws what it recorded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/KIRenderDevice.h"
#include "engine/render/KS_MATRIX4.h"
#include "engine/render/gl/KCGLDamage.h"
#include "engine/render/gl/KCGLFrame.h"
#include "engine/render/gl/KCGLTextures.h"

namespace KEL {

class KCGLRecorder {
public:
    // Draws record the contents version of their texture from textures.
    explicit KCGLRecorder(const KCGLTextures& textures) : textures_(textures) {}

    // Buffers of that many vertices, indices and points, zeroed; Release
    // leaves none (no draw is recorded without them).
    void SizeBuffers(int vertices, int indices, int points);
    void ReleaseBuffers();
    // A range of a buffer to fill; null when it lies outside the buffer.
    KS_VERTEX* Vertices(int first, int count);
    std::uint16_t* Indices(int first, int count);
    KS_POINT_VERTEX* Points(int first, int count);

    void SetState(KE_DEVICE_STATE state, unsigned value);
    void SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix);
    void BindTexture(std::uintptr_t texture) { texture_ = texture; }
    // The texture is gone: draws that follow draw with none.
    void ForgetTexture(std::uintptr_t texture);

    // Each records one command from the current states; false (nothing
    // recorded) when its counts are empty or run past the buffers.
    bool RecordIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount);
    bool RecordArrays(KE_PRIMITIVE kind, int primitiveCount);
    bool RecordPoints(int first, int count);
    void RecordClear(KS_COLOR color, float depth) { frame_.AddClear(color, depth); }

    // A new scene: nothing recorded, nothing drawn of it.
    void StartScene();
    // The scene being recorded, and how many of its commands were drawn.
    const KCGLFrame& Frame() const { return frame_; }
    std::size_t Executed() const { return executed_; }
    bool AllExecuted() const { return executed_ >= frame_.Commands().size(); }
    // The commands recorded so far are drawn (or need no drawing).
    void MarkExecuted() { executed_ = frame_.Commands().size(); }
    void MarkOneExecuted() { ++executed_; }
    // Whether drawing the scene gives the picture on screen.
    bool SameAsShown() const { return frame_.SamePicture(shown_); }
    // Where the scene differs from the one on screen, on a target of
    // width x height.
    KS_GL_DAMAGE Damage(int width, int height) const { return ComputeDamage(shown_, frame_, width, height); }
    // The scene was drawn: it is the one on screen now.
    void SceneShown() { std::swap(frame_, shown_); }

private:
    // The command every draw starts from: the current states, matrix and
    // texture.
    KS_GL_COMMAND DrawBase();

    const KCGLTextures& textures_;

    // What the caller locks and fills.
    std::vector<KS_VERTEX> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<KS_POINT_VERTEX> points_;
    std::vector<KS_GL_SPRITE_VERTEX> sprites_;

    // The states the next draw records.
    KS_MATRIX4 world_, view_, projection_;
    KS_MATRIX4 matrix_;
    bool matrixDirty_ = true;
    KS_GL_DRAW_STATES states_;
    bool pointSprites_ = false;
    std::uintptr_t texture_ = 0;

    KCGLFrame frame_;  // the scene being recorded
    KCGLFrame shown_;  // the scene on screen
    std::size_t executed_ = 0;  // commands of frame_ drawn so far
};

}  // namespace KEL
