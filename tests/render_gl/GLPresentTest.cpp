// How the GL device shows its scenes on the window: the window system's
// buffer replaced by a fake that records every copy and swap, on real
// pixels drawn under SDL's offscreen driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/KCSystemWindow.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/render/gl/KIGLWindowBuffer.h"
#include "tests/support/OffscreenGL.h"

namespace {

using KEL::KS_GL_RECT;

// What the fake window system was asked, and what it answers.
struct FakeWindow {
    int width = 1024;
    int height = 768;
    int age = 0;
    bool canCopy = true;
    std::vector<KS_GL_RECT> copies;
    int swaps = 0;
};

class FakeBuffer final : public KEL::KIGLWindowBuffer {
public:
    explicit FakeBuffer(FakeWindow& window) : window_(window) {}
    int Age() const override { return window_.age; }
    bool CanCopy() const override { return window_.canCopy; }
    void Copy(const KS_GL_RECT& r) override { window_.copies.push_back(r); }
    void Swap() override { ++window_.swaps; }
    void WindowSize(int* width, int* height) const override {
        *width = window_.width;
        *height = window_.height;
    }

private:
    FakeWindow& window_;
};

// A quad in clip space (x, y from -1 to 1, z from 0 to 1).
struct ClipQuad {
    float x0, y0, x1, y1, z;
    KS_COLOR color;
};

class GLPresent : public KELTest::GLRendererTest {
protected:
    void SetUp() override {
        KELTest::GLRendererTest::SetUp();
        if (HasFatalFailure()) return;
        gl->UseWindowBuffer(std::make_unique<FakeBuffer>(fake));
        IdentityTransforms();
    }

    // Vertices are drawn where they are, in clip space.
    void IdentityTransforms() {
        KS_MATRIX4 identity;
        identity.SetIdentity();
        for (auto which : {KEL::KE_TRANSFORM::WORLD, KEL::KE_TRANSFORM::VIEW, KEL::KE_TRANSFORM::PROJECTION}) {
            gl->SetTransform(which, identity);
        }
    }
    // Clip-space draws, without blending, that test and write depth.
    void OpaqueDepthTested() {
        IdentityTransforms();
        gl->SetState(KEL::KE_DEVICE_STATE::ALPHA_BLEND, 0);
        gl->SetState(KEL::KE_DEVICE_STATE::DEPTH_TEST, 1);
    }

    void Draw(const ClipQuad& q) {
        KS_VERTEX* v = gl->LockVertices(0, 4, KEL::KE_LOCK::DISCARD);
        std::uint16_t* idx = gl->LockIndices(0, 6, KEL::KE_LOCK::DISCARD);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(idx, nullptr);
        const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
        for (int k = 0; k < 4; ++k) {
            v[k] = KS_VERTEX{};
            v[k].x = xs[k];
            v[k].y = ys[k];
            v[k].z = q.z;
            v[k].color = q.color;
        }
        const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        std::copy(quad, quad + 6, idx);
        gl->DrawIndexed(KEL::KE_PRIMITIVE::TRIANGLES, 4, 2);
    }

    // One scene: a clear and the quads; presented unless told not to.
    void Scene(const std::vector<ClipQuad>& quads, bool present = true) {
        ASSERT_EQ(gl->BeginScene(), 1);
        gl->Clear(0xFF000000, 1.0f);
        for (const ClipQuad& q : quads) Draw(q);
        gl->EndScene();
        if (present) gl->Present();
    }

    // The back buffer's pixel at (x, y), row 0 on top.
    std::uint32_t Pixel(int x, int y) {
        const std::vector<std::uint8_t> p = gl->ReadBackBuffer();
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(gl->Width()) + x) * 4;
        return static_cast<std::uint32_t>(p[i]) << 16 | static_cast<std::uint32_t>(p[i + 1]) << 8 | p[i + 2];
    }

    FakeWindow fake;
};

constexpr ClipQuad kLeft{-0.9f, -0.9f, -0.5f, -0.5f, 0.2f, 0xFFFF0000};
constexpr ClipQuad kRight{0.5f, 0.5f, 0.9f, 0.9f, 0.2f, 0xFFFF0000};

// A hidden window made without a depth or stencil buffer, as the game's own
// window is. Under SDL's offscreen driver the last window made chooses the
// configuration every new context takes, so on the way out one of the
// default kind is made and closed again, for the windows of later tests.
class DepthlessWindow {
public:
    DepthlessWindow() {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window = SDL_CreateWindow("depthless", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);  // SDL's default
    }
    ~DepthlessWindow() {
        if (window != nullptr) SDL_DestroyWindow(window);
        if (SDL_Window* w = SDL_CreateWindow("default", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
            SDL_DestroyWindow(w);
        }
    }
    DepthlessWindow(const DepthlessWindow&) = delete;
    DepthlessWindow& operator=(const DepthlessWindow&) = delete;
    SDL_Window* window = nullptr;
};

// On a window without a depth buffer, draws that test depth still hide what
// lies behind the nearer draws before them: from the first scene that tests
// depth on, in that scene and the ones after it, drawn in full or within
// their damage.
TEST_F(GLPresent, DepthTestedScenesOnAWindowWithoutDepthBufferHideWhatLiesBehind) {
    renderer.reset();
    DepthlessWindow depthless;
    ASSERT_NE(depthless.window, nullptr) << SDL_GetError();
    renderer = KELTest::MakeGLRenderer(depthless.window);
    ASSERT_NE(renderer, nullptr);
    gl = static_cast<KEL::KCGLDevice*>(renderer->Device());
    GLint depthKind = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthKind);
    if (depthKind != GL_NONE) {
        renderer.reset();
        GTEST_SKIP() << "the driver gave the window a depth buffer anyway";
    }
    gl->UseWindowBuffer(std::make_unique<FakeBuffer>(fake));
    OpaqueDepthTested();
    // The near red quad first, then a far green one across its right half.
    for (float shift : {0.0f, 0.1f, 0.1f}) {
        const ClipQuad nearer{-0.5f + shift, -0.5f, 0.0f + shift, 0.5f, 0.2f, 0xFFFF0000};
        const ClipQuad farther{-0.25f + shift, -0.5f, 0.25f + shift, 0.5f, 0.6f, 0xFF00FF00};
        Scene({nearer, farther});
        const int overlap = static_cast<int>((0.5f + (-0.125f + shift) / 2) * 1024);
        const int beside = static_cast<int>((0.5f + (0.125f + shift) / 2) * 1024);
        EXPECT_EQ(Pixel(overlap, 384), 0xFF0000u) << "where the near quad hides the far one, shift " << shift;
        EXPECT_EQ(Pixel(beside, 384), 0x00FF00u) << "the far quad beside it, shift " << shift;
    }
    renderer.reset();
}

TEST_F(GLPresent, APartialDrawCopiesTheBoxAroundItsDamageOnly) {
    Scene({kLeft});
    ASSERT_FALSE(fake.copies.empty());
    EXPECT_EQ(fake.copies.back(), (KS_GL_RECT{0, 0, 1024, 768})) << "the first scene is shown whole";
    const int swaps = fake.swaps;
    ClipQuad moved = kLeft;
    moved.x0 += 0.1f;
    moved.x1 += 0.1f;
    Scene({moved});
    EXPECT_EQ(gl->SceneCounts().partial, 1u);
    EXPECT_EQ(fake.swaps, swaps);
    ASSERT_EQ(fake.copies.size(), 2u);
    // The quad spans x 51..256 then 102..307, y 38..192 (rows bottom-up),
    // plus the padding around every bounded draw.
    const KS_GL_RECT r = fake.copies.back();
    EXPECT_LE(r.x0, 51);
    EXPECT_GE(r.x1, 307);
    EXPECT_LE(r.y0, 38);
    EXPECT_GE(r.y1, 192);
    EXPECT_LT(r.Area(), 1024 * 768 / 8);
    // Nothing changed: nothing drawn, nothing copied.
    Scene({moved});
    EXPECT_EQ(fake.copies.size(), 2u);
}

// The driver sized the back buffer when the context was made: the first
// scene on a window still of that size is drawn and copied without a swap
// before it (which would show an undrawn buffer and hold up the first
// frame); a window that took another size first is swapped before drawing.
TEST_F(GLPresent, TheFirstSceneOnAWindowOfItsFirstSizeNeedsNoSwap) {
    Scene({kLeft});
    EXPECT_EQ(fake.swaps, 0);
    ASSERT_EQ(fake.copies.size(), 1u);
    EXPECT_EQ(fake.copies.back(), (KS_GL_RECT{0, 0, 1024, 768}));
    EXPECT_EQ(Pixel(200, 650), 0xFF0000u);

    FakeWindow resized;
    gl->UseWindowBuffer(std::make_unique<FakeBuffer>(resized));
    resized.width = 1100;
    resized.height = 800;  // another size since the buffer was attached
    Scene({kLeft});
    EXPECT_GE(resized.swaps, 1) << "the back buffer's size is learnt by a swap";
    EXPECT_TRUE(resized.copies.empty()) << "nothing is copied at a size not known";
}

// Two changes far apart are drawn and copied each within its own rectangle,
// never the box around both: a pixel between them, painted behind the
// device's back, keeps that paint, and no copy reaches it.
TEST_F(GLPresent, DistantChangesAreDrawnAndCopiedEachWithinItsOwnRectangle) {
    Scene({kLeft, kRight});
    // Between the two quads: the middle of the buffer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(500, 370, 24, 24);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const std::size_t copies = fake.copies.size();
    ClipQuad left = kLeft, right = kRight;
    left.color = right.color = 0xFF0000FF;
    Scene({left, right});
    EXPECT_EQ(gl->SceneCounts().partial, 1u);
    EXPECT_EQ(Pixel(512, 384), 0x00FF00u) << "drawn beyond its damage";
    EXPECT_EQ(Pixel(200, 650), 0x0000FFu) << "the left change";
    EXPECT_EQ(Pixel(800, 100), 0x0000FFu) << "the right change";
    ASSERT_EQ(fake.copies.size(), copies + 2);
    for (std::size_t i = copies; i < fake.copies.size(); ++i) {
        const KS_GL_RECT& r = fake.copies[i];
        EXPECT_TRUE(Intersection(r, KS_GL_RECT{500, 370, 524, 394}).Empty()) << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
    }
}

// After the window's pixels are lost, the next scene is drawn whole and
// shown whole; and no copy is made while the window is not of the back
// buffer's size (the driver sizes the back buffer from the window, and a
// copy from it at the old size reads outside it).
TEST_F(GLPresent, LostContentsAndAWindowOfAnotherSizeAreShownWhole) {
    Scene({kLeft});
    struct Step {
        const char* what;
        int width, height;  // the window as the window system has it
        bool copied;        // shown by a copy of the whole buffer (else by a swap)
    };
    const Step steps[] = {
        {"exposed", 1024, 768, true},
        {"grown", 1100, 800, false},
        {"shrunk", 800, 600, false},
        {"back to the back buffer's size", 1024, 768, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        fake.width = step.width;
        fake.height = step.height;
        gl->ContentsLost();
        const auto counts = gl->SceneCounts();
        const std::size_t copies = fake.copies.size();
        const int swaps = fake.swaps;
        Scene({kLeft});
        EXPECT_EQ(gl->SceneCounts().drawn, counts.drawn + 1) << "drawn again";
        EXPECT_EQ(gl->SceneCounts().partial, counts.partial) << "drawn whole";
        if (step.copied) {
            ASSERT_EQ(fake.copies.size(), copies + 1);
            EXPECT_EQ(fake.copies.back(), (KS_GL_RECT{0, 0, 1024, 768}));
        } else {
            EXPECT_EQ(fake.copies.size(), copies);
            EXPECT_GT(fake.swaps, swaps);
        }
    }
    // Sizes agreeing again, a changed scene is copied within its damage.
    Scene({kLeft, kRight});
    EXPECT_LT(fake.copies.back().Area(), 1024 * 768 / 4);
}

TEST_F(GLPresent, ASceneDrawnButNotShownIsShownWhenTheSameSceneFollows) {
    Scene({kLeft});
    const std::size_t copies = fake.copies.size();
    Scene({kRight}, false);
    EXPECT_EQ(fake.copies.size(), copies);
    Scene({kRight});
    ASSERT_EQ(fake.copies.size(), copies + 1) << "the window must get the scene";
    EXPECT_EQ(fake.copies.back(), (KS_GL_RECT{0, 0, 1024, 768}));
    // Where every present is a swap, it is swapped.
    fake.canCopy = false;
    Scene({kLeft});
    const int swaps = fake.swaps;
    Scene({kRight}, false);
    Scene({kRight});
    EXPECT_EQ(fake.swaps, swaps + 1);
}

// A partial frame clears the depth only within its scissor: the depth
// outside stays what the draws before left, and a later frame must clear
// it before testing against it. Drawn into the framebuffer object (the back
// buffer larger than the window), which always holds the scene before.
TEST_F(GLPresent, DepthOutsideAPartialFramesScissorIsClearedBeforeItIsTestedAgain) {
    KEL::g_DesktopWidth = 1280;
    KEL::g_DesktopHeight = 1024;
    renderer->SetDisplayMode(1024, 768, true, true);
    ASSERT_EQ(gl->Width(), 1280);
    OpaqueDepthTested();
    Scene({kLeft, kRight});                       // depth 0.2 under both quads
    Scene({});                                    // both gone: a partial frame around them
    EXPECT_EQ(gl->SceneCounts().partial, 1u);
    ClipQuad farther = kRight;
    farther.z = 0.6f;
    farther.color = 0xFF00FF00;
    Scene({farther});                             // behind where the old quad was
    EXPECT_EQ(gl->SceneCounts().partial, 2u);
    // Row 0 on top: the quad's centre is at 85 % across, 15 % down.
    EXPECT_EQ(Pixel(1280 * 85 / 100, 1024 * 15 / 100), 0x00FF00u);
    renderer->SetDisplayMode(1024, 768, false, true);
}

}  // namespace
