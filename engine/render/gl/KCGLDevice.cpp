#include "engine/render/gl/KCGLDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/render/gl/KCGLWindowBuffer.h"
#ifdef KEL_HAVE_X11
#include "engine/platform/sdl/KelX11Display.h"
#endif

namespace KEL {
namespace {

GLenum ModeOf(KE_PRIMITIVE kind) {
    switch (kind) {
        case KE_PRIMITIVE::POINTS: return GL_POINTS;
        case KE_PRIMITIVE::LINES: return GL_LINES;
        case KE_PRIMITIVE::TRIANGLES: return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

GLint FilterOf(unsigned filter) { return filter == FILTER_POINT ? GL_NEAREST : GL_LINEAR; }

void Enable(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

std::unique_ptr<KIRenderDevice> CreateGLDevice() { return std::make_unique<KCGLDevice>(); }

KCGLDevice::~KCGLDevice() { Release(); }

void KCGLDevice::Release() {
    if (context_ == nullptr) return;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    ReleaseBuffers();
    program_.Release();
    if (sampler_) glDeleteSamplers(1, &sampler_);
    sampler_ = 0;
    textures_.Release();
    ReleaseFramebufferObject();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    presenter_.Detach();
}

int KCGLDevice::Create(void* nativeWindow, int width, int height) {
    if (nativeWindow == nullptr || width <= 0 || height <= 0) return -1;
    window_ = static_cast<SDL_Window*>(nativeWindow);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#ifdef KEL_HAVE_X11
    // The driver runs on the display's connection here: not on a dead one.
    CheckX11Display();
#endif
    SDL_GLContext context = SDL_GL_CreateContext(window_);
#ifdef KEL_HAVE_X11
    CheckX11Display();
#endif
    if (context == nullptr) {
        std::fprintf(stderr, "No OpenGL 3.3 context: %s\n", SDL_GetError());
        return -1;
    }
    context_ = context;
    SDL_GL_MakeCurrent(window_, context);
    if (epoxy_gl_version() < 33) {
        std::fprintf(stderr, "OpenGL 3.3 is needed, the driver gives %d.%d\n", epoxy_gl_version() / 10,
                     epoxy_gl_version() % 10);
        Release();
        return -1;
    }
    SDL_GL_SetSwapInterval(1);

    if (!program_.Create()) {
        Release();
        return -1;
    }

    // Textures have no mipmaps, and without them anisotropic filtering only
    // multiplies the texture fetches (heavily on software rasterisers) for a
    // picture that linear filtering already gives; so none is offered, and
    // the renderer falls back to linear filtering.
    caps_ = {false, false, 1};
    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    SetState(KE_DEVICE_STATE::MAG_FILTER, FILTER_POINT);
    SetState(KE_DEVICE_STATE::MIN_FILTER, FILTER_POINT);
    SetState(KE_DEVICE_STATE::ADDRESS_U, 0);
    SetState(KE_DEVICE_STATE::ADDRESS_V, 0);

    textures_.Create();

    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glVertexAttrib2f(3, 0.0f, 0.0f);
    glStatesKnown_ = false;

    // The window is made without a depth buffer when it can be (the
    // engine's scenes are flat; a window-sized one costs 4 bytes a pixel,
    // all of it touched on a software rasteriser). A scene that tests depth
    // is then drawn into the framebuffer object, which has one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthKind = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthKind);
    windowHasDepth_ = depthKind != GL_NONE;
    depthWanted_ = false;

    if (!MakeTarget(width, height)) {
        Release();
        return -1;
    }
    // A software rasteriser's swap is a copy that waits for nothing: there,
    // presenting by a copy of the damage only is as good and cheaper.
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = rendererName != nullptr &&
                          (std::strstr(rendererName, "llvmpipe") != nullptr ||
                           std::strstr(rendererName, "softpipe") != nullptr ||
                           std::strstr(rendererName, "swrast") != nullptr);
    if (givenBuffer_ != nullptr) {
        presenter_.Attach(std::move(givenBuffer_));
    } else {
        presenter_.Attach(std::make_unique<KCGLWindowBuffer>(window_, software));
    }
    ContentsLost();
    return 1;
}

void KCGLDevice::UseWindowBuffer(std::unique_ptr<KIGLWindowBuffer> buffer) {
    if (context_ != nullptr) {
        presenter_.Attach(std::move(buffer));
        ContentsLost();
    } else {
        givenBuffer_ = std::move(buffer);
    }
}

void KCGLDevice::ContentsLost() {
    redrawAll_ = true;
    presenter_.ContentsLost();
    presenter_.WindowSize(&windowWidth_, &windowHeight_);
    if (windowWidth_ <= 0 || windowHeight_ <= 0) SDL_GL_GetDrawableSize(window_, &windowWidth_, &windowHeight_);
}

bool KCGLDevice::MakeTarget(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // The framebuffer object is made when a scene first needs it: a back
    // buffer of the window's size never does.
    ReleaseFramebufferObject();
    width_ = width;
    height_ = height;
    depthDirty_ = true;
    // The window's back buffer takes the new size from the window: what it
    // held is gone, and copies from it wait until its size is known.
    ContentsLost();
    glViewport(0, 0, width, height);
    program_.SetTargetSize(width, height);
    return true;
}

bool KCGLDevice::MakeFramebufferObject() {
    if (fbo_ != 0) return true;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    std::fprintf(stderr, "No %d x %d framebuffer object\n", width_, height_);
    ReleaseFramebufferObject();
    return false;
}

void KCGLDevice::ReleaseFramebufferObject() {
    if (target_ == fbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        target_ = 0;
    }
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
}

int KCGLDevice::Reset(int width, int height, bool) {
    if (context_ == nullptr) return -1;
    return MakeTarget(width, height) ? 1 : -1;
}

bool KCGLDevice::CreateBuffers(int vertices, int indices, int points) {
    if (context_ == nullptr) return false;
    ReleaseBuffers();
    recorder_.SizeBuffers(vertices, indices, points);

    glGenVertexArrays(1, &meshVao_);
    glGenBuffers(1, &meshVbo_);
    glGenBuffers(1, &meshIbo_);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    const GLsizei stride = sizeof(KS_VERTEX);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KS_VERTEX, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(KS_VERTEX, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KS_VERTEX, u)));

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    const GLsizei sstride = sizeof(KS_GL_SPRITE_VERTEX);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(KS_GL_SPRITE_VERTEX, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sstride,
                          reinterpret_cast<void*>(offsetof(KS_GL_SPRITE_VERTEX, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(KS_GL_SPRITE_VERTEX, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(KS_GL_SPRITE_VERTEX, cx)));
    spriteIndexCapacity_ = 0;
    glBindVertexArray(0);
    redrawAll_ = true;
    return true;
}

void KCGLDevice::ReleaseBuffers() {
    if (context_ != nullptr && meshVao_ != 0) ExecutePending();  // draws recorded on the old buffers
    GLuint arrays[] = {meshVao_, spriteVao_};
    for (GLuint a : arrays) {
        if (a) glDeleteVertexArrays(1, &a);
    }
    GLuint buffers[] = {meshVbo_, meshIbo_, spriteVbo_, spriteIbo_};
    for (GLuint b : buffers) {
        if (b) glDeleteBuffers(1, &b);
    }
    meshVao_ = meshVbo_ = meshIbo_ = 0;
    spriteVao_ = spriteVbo_ = spriteIbo_ = 0;
    recorder_.ReleaseBuffers();
}

// The buffers are written on the CPU and handed to GL whole at the draw that
// reads them: every batch starts with a discard, so a draw's data is always
// the range from 0 that it names, uploaded into a fresh (orphaned) store.
// Orphaning is what keeps an earlier draw's data intact: GL gives the old
// store to the draws already issued, so no fence or wait is needed (on a
// software rasteriser a fence would also end its scene at every draw).
KS_VERTEX* KCGLDevice::LockVertices(int first, int count, KE_LOCK) { return recorder_.Vertices(first, count); }

std::uint16_t* KCGLDevice::LockIndices(int first, int count, KE_LOCK) { return recorder_.Indices(first, count); }

KS_POINT_VERTEX* KCGLDevice::LockPoints(int first, int count, KE_LOCK) { return recorder_.Points(first, count); }

void KCGLDevice::SetState(KE_DEVICE_STATE state, unsigned value) { recorder_.SetState(state, value); }

void KCGLDevice::ApplyStates(const KS_GL_DRAW_STATES& want) {
    const KS_GL_DRAW_STATES& have = glStates_;
    const bool all = !glStatesKnown_;
    if (all || want.blend != have.blend) Enable(GL_BLEND, want.blend != 0);
    if (all || want.additive != have.additive) {
        glBlendFunc(GL_SRC_ALPHA, want.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    if (all || want.depthTest != have.depthTest) Enable(GL_DEPTH_TEST, want.depthTest != 0);
    if (all || want.magFilter != have.magFilter) {
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, FilterOf(want.magFilter));
    }
    if (all || want.minFilter != have.minFilter) {
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, FilterOf(want.minFilter));
    }
    if (all || want.wrapU != have.wrapU) {
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, want.wrapU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    if (all || want.wrapV != have.wrapV) {
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, want.wrapV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    if (all || want.antialias != have.antialias) Enable(GL_LINE_SMOOTH, want.antialias != 0);
    glStates_ = want;
    glStatesKnown_ = true;
}

void KCGLDevice::SetTransform(KE_TRANSFORM which, const KS_MATRIX4& matrix) {
    recorder_.SetTransform(which, matrix);
}

void KCGLDevice::BindTexture(KS_DEVICE_TEXTURE texture) { recorder_.BindTexture(texture); }

void KCGLDevice::DrawIndexed(KE_PRIMITIVE kind, int vertexCount, int primitiveCount) {
    if (meshVao_ != 0 && recorder_.RecordIndexed(kind, vertexCount, primitiveCount)) Recorded();
}

void KCGLDevice::Draw(KE_PRIMITIVE kind, int primitiveCount) {
    if (meshVao_ != 0 && recorder_.RecordArrays(kind, primitiveCount)) Recorded();
}

void KCGLDevice::DrawPoints(int first, int count) {
    if (spriteVao_ != 0 && recorder_.RecordPoints(first, count)) Recorded();
}

void KCGLDevice::Recorded() {
    // From the first draw that tests depth on, scenes that would be drawn
    // into a window without a depth buffer are drawn into the framebuffer
    // object instead.
    if (!windowHasDepth_ && !depthWanted_ && recorder_.Frame().Commands().back().states.depthTest != 0) {
        depthWanted_ = true;
        if (inScene_ && target_ == 0 && recorder_.Executed() == 0) RetargetToFramebufferObject();
    }
    if (!inScene_) ExecutePending();
}

void KCGLDevice::RetargetToFramebufferObject() {
    if (!MakeFramebufferObject()) return;
    target_ = fbo_;
    depthDirty_ = true;
    redrawAll_ = true;
}

void KCGLDevice::Execute(const KS_GL_COMMAND& c) {
    if (c.kind == KS_GL_COMMAND::KIND::CLEAR) {
        ClearNow(c.clearColor, c.clearDepth);
        return;
    }
    ApplyStates(c.states);
    program_.SetMatrix(c.matrix);
    textures_.Bind(c.texture);
    switch (c.kind) {
        case KS_GL_COMMAND::KIND::INDEXED:
            glBindVertexArray(meshVao_);
            glDrawRangeElementsBaseVertex(ModeOf(c.primitive), 0, static_cast<GLuint>(c.count - 1), c.indexCount,
                                          GL_UNSIGNED_SHORT,
                                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.indexFirst) * 2),
                                          c.first);
            break;
        case KS_GL_COMMAND::KIND::ARRAYS:
            glBindVertexArray(meshVao_);
            glDrawArrays(ModeOf(c.primitive), c.first, c.count);
            break;
        case KS_GL_COMMAND::KIND::SPRITES:
            glBindVertexArray(spriteVao_);
            glDrawElementsBaseVertex(GL_TRIANGLES, c.count / 4 * 6, GL_UNSIGNED_SHORT, nullptr, c.first);
            break;
        case KS_GL_COMMAND::KIND::CLEAR:
            break;
    }
    depthDirty_ = depthDirty_ || c.states.depthTest != 0;
}

// Hands the recorded vertices to GL in one upload each (a fresh store every
// time: draws already issued keep the old one, so nothing waits).
bool KCGLDevice::UploadPending() {
    if (recorder_.AllExecuted()) return false;
    const KCGLFrame& frame = recorder_.Frame();
    // Drawn outside a scene, the buffer no longer holds the scene on screen.
    if (!inScene_) redrawAll_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    if (!frame.Vertices().empty() || !frame.Indices().empty()) {
        glBindVertexArray(meshVao_);
        glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.Vertices().size() * sizeof(KS_VERTEX)),
                     frame.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.Indices().size() * 2),
                     frame.Indices().data(), GL_STREAM_DRAW);
    }
    if (!frame.Sprites().empty()) {
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.Sprites().size() * sizeof(KS_GL_SPRITE_VERTEX)),
                     frame.Sprites().data(), GL_STREAM_DRAW);
        const int count = frame.MaxSprites();
        if (count > spriteIndexCapacity_) {
            std::vector<std::uint16_t> idx(static_cast<std::size_t>(count) * 6);
            for (int i = 0; i < count; ++i) {
                const auto b = static_cast<std::uint16_t>(i * 4);
                const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                               b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
                std::memcpy(&idx[static_cast<std::size_t>(i) * 6], quad, sizeof quad);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
            spriteIndexCapacity_ = count;
        }
    }
    return true;
}

void KCGLDevice::ExecutePending() {
    if (!UploadPending()) return;
    const auto& commands = recorder_.Frame().Commands();
    for (std::size_t i = recorder_.Executed(); i < commands.size(); ++i) {
        Execute(commands[i]);
        recorder_.MarkOneExecuted();
    }
}

int KCGLDevice::BeginScene() {
    if (context_ == nullptr) return 0;
    // A back buffer of the window's size is the window's own: no copy at
    // present. Any other size draws into the framebuffer object.
    GLuint target = 0;
    if (windowWidth_ != width_ || windowHeight_ != height_ || (depthWanted_ && !windowHasDepth_)) {
        if (!MakeFramebufferObject()) return 0;
        target = fbo_;
    }
    if (target != target_) {
        depthDirty_ = true;
        redrawAll_ = true;
    }
    target_ = target;
    if (target_ == 0) presenter_.BeforeDrawing();
    // A scene begun again after part of it was drawn left those draws behind.
    if (inScene_ && !resolved_ && recorder_.Executed() > 0) redrawAll_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, width_, height_);
    recorder_.StartScene();
    inScene_ = true;
    resolved_ = false;
    // A scene drawn and never presented: the window does not show it.
    if (presentPending_) presenter_.Unshown();
    presentPending_ = false;
    return 1;
}

int KCGLDevice::Clear(KS_COLOR color, float depth) {
    if (context_ == nullptr) return -1;
    recorder_.RecordClear(color, depth);
    if (!inScene_) ExecutePending();
    return 1;
}

void KCGLDevice::ClearNow(KS_COLOR color, float depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glDepthMask(GL_TRUE);
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 24) & 0xFF) / 255.0f);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depthDirty_ || depth != clearedDepth_) {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        // A clear within the scissor leaves the depth outside it as it was.
        if (!scissored_) {
            depthDirty_ = false;
            clearedDepth_ = depth;
        }
    }
    glClear(mask);
}

void KCGLDevice::Resolve(bool force) {
    if (!inScene_ || resolved_) return;
    resolved_ = true;
    // Something already drawn this scene (a texture changed under it) means
    // the back buffer no longer holds the picture on screen.
    const bool started = recorder_.Executed() > 0;
    const bool redraw = redrawAll_;
    redrawAll_ = false;
    if (!force && !started && !redraw && recorder_.SameAsShown()) {
        ++sceneCounts_.unchanged;
        lastSceneUnchanged_ = true;
        // Drawn before and never shown: shown now, whole.
        if (presenter_.FrontStale()) {
            presentDamage_ = KS_GL_DAMAGE{true, {}};
            presentPending_ = true;
        }
        return;
    }
    lastSceneUnchanged_ = false;
    KS_GL_DAMAGE damage;
    damage.full = true;
    if (damageTracking_ && !started && !redraw && TargetHoldsShown()) {
        damage = recorder_.Damage(width_, height_);
    }
    presentDamage_ = damage;
    if (damage.full) {
        ExecutePending();
    } else {
        ExecuteWithin(damage);
        ++sceneCounts_.partial;
    }
    if (target_ == 0) presenter_.AfterDrawing(width_, height_);
    ++sceneCounts_.drawn;
    presentPending_ = true;
    recorder_.SceneShown();
}

bool KCGLDevice::TargetHoldsShown() const {
    // The framebuffer object keeps whatever was drawn into it last.
    return target_ != 0 || presenter_.BackHoldsShown();
}

// Every command is drawn once, the scissor keeping it inside the box around
// the damage: the pixels outside come out the same without being drawn.
void KCGLDevice::ExecuteWithin(const KS_GL_DAMAGE& damage) {
    const KS_GL_RECT all{0, 0, width_, height_};
    if (UploadPending()) {
        const KCGLFrame& frame = recorder_.Frame();
        const auto& commands = frame.Commands();
        // Where each command draws: a command that cannot be bounded (a
        // clear) is drawn in every rectangle.
        commandBoxes_.resize(commands.size());
        for (std::size_t i = recorder_.Executed(); i < commands.size(); ++i) {
            if (!CommandBox(frame, commands[i], width_, height_, &commandBoxes_[i])) commandBoxes_[i] = all;
        }
        glEnable(GL_SCISSOR_TEST);
        scissored_ = true;
        for (const KS_GL_RECT& rect : damage.rects) {
            const KS_GL_RECT r = Intersection(rect, all);
            if (r.Empty()) continue;
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            for (std::size_t i = recorder_.Executed(); i < commands.size(); ++i) {
                if (!Intersection(commandBoxes_[i], r).Empty()) Execute(commands[i]);
            }
        }
        scissored_ = false;
        glDisable(GL_SCISSOR_TEST);
    }
    recorder_.MarkExecuted();
}

void KCGLDevice::EndScene() {
    Resolve(false);
    inScene_ = false;
    recorder_.StartScene();
}

void KCGLDevice::Present() {
    if (context_ == nullptr) return;
    if (inScene_) EndScene();
    if (!presentPending_) return;
    presentPending_ = false;
    if (target_ == 0) {
        presenter_.Present(presentDamage_, width_, height_);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    presenter_.Swap();
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

void KCGLDevice::TextureChanging() {
    if (inScene_ && !resolved_) ExecutePending();
}

KS_DEVICE_TEXTURE KCGLDevice::CreateTexture(int width, int height) {
    if (context_ == nullptr) return 0;
    return textures_.Add(width, height);
}

bool KCGLDevice::UpdateTexture(KS_DEVICE_TEXTURE texture, const std::uint8_t* rgba, int width, int height) {
    if (context_ == nullptr) return false;
    TextureChanging();
    return textures_.Update(texture, rgba, width, height);
}

void KCGLDevice::DestroyTexture(KS_DEVICE_TEXTURE texture) {
    if (context_ == nullptr || texture == 0) return;
    TextureChanging();
    recorder_.ForgetTexture(texture);
    textures_.Destroy(texture);
}

std::vector<std::uint8_t> KCGLDevice::ReadBackBuffer() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    if (context_ == nullptr) return pixels;
    Resolve(true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    if (target_ == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

void KCGLDevice::Finish() {
    if (context_ != nullptr) glFinish();
}

void KCGLDevice::MakeCurrent() {
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void KCGLDevice::SetVsync(bool on) {
    if (context_ != nullptr) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace KEL
