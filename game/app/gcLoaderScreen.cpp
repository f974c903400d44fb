#include "game/app/gcLoaderScreen.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "engine/bots/KC_BOT_COLOR.h"
#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCThread.h"
#include "engine/render/KCQuad.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/render/KelRenderTypes.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"

namespace {

KCWindowManager* Windows() {
    gcContext* context = gcConfig::Instance()->context;
    return context != nullptr ? &context->windows : nullptr;
}

// A texture the screen made itself, unless it is the renderer's default one.
void DestroyOwnTexture(KS_TEXTURE* texture) {
    KCRenderer* renderer = KEL::g_Renderer;
    if (texture == nullptr || renderer == nullptr || texture == renderer->defaultTexture) return;
    renderer->DestroyTexture(texture);
}

}  // namespace

gcLoaderScreen::gcLoaderScreen() {
    threadFn = &gcApp::LoaderThread;
    pugi::xml_document* doc = KEL::AcquireXml(kDescriptionName);
    if (doc == nullptr) return;
    pugi::xml_node root = doc->first_child();
    background.Load(root.child("background"));
    logo.Load(root.child("logo"));
    animation.Load(root.child("animation"));

    pugi::xml_node list = root.child("splashes");
    if (pugi::xml_attribute a = list.attribute("time_per_splash")) splashTime = a.as_float(0.0f);
    if (pugi::xml_attribute a = list.attribute("time_fade")) fadeTime = a.as_float(0.0f);
    if (pugi::xml_attribute a = list.attribute("transition")) transition = a.value();
    KCAppSettings* app = KEL::g_AppSettings;
    const float width = app != nullptr ? static_cast<float>(app->width) : 1024.0f;
    const float height = app != nullptr ? static_cast<float>(app->height) : 768.0f;
    if (pugi::xml_attribute a = list.attribute("back_color"); a && KEL::g_Renderer != nullptr) {
        KS_COLOR colour = 0xFFFFFFFF;
        KEL::ParseColorARGB(&colour, a.value());
        if (KS_TEXTURE* texture = KEL::g_Renderer->CreateTexture(2, 2, colour)) {
            fill.mesh.texture = texture;
            fill.mesh.state |= KEL::RS_TEXTURED;
            fill.SetSize(width, height);
            fill.SetHotSpot(0.0f, 0.0f, fill.hotSpot);
            fill.mesh.transform->position = {width / 2.0f, height / 2.0f, 0.0f};
            fillOpaque_ = (colour >> 24) == 0xFFu;
        }
    }
    for (pugi::xml_node splash = list.first_child(); splash; splash = splash.next_sibling()) {
        if (splash.type() != pugi::node_element) continue;
        const std::string path = splash.child("FILE").text().get();
        std::error_code error;
        // Regular files only: a folder reads as nothing, and a device or a
        // pipe ("/dev/zero") would be read without end.
        if (path.empty() || !std::filesystem::is_regular_file(path, error) || KEL::g_Renderer == nullptr) continue;
        auto* quad = new KCQuad;
        quad->SetTransform(nullptr);
        KS_VECTOR2 pos{0.0f, 0.0f};
        KEL::ParseVector2(&pos, splash.child("POS").text().get());
        quad->transform->position = {pos.x, pos.y, 0.0f};
        splashes.push_back(quad);
        pending_.push_back({path, static_cast<bool>(splash.child("HOT_SPOT"))});
    }
    DecodeSplash(0);
    KEL::ReleaseXml(doc);
}

gcLoaderScreen::~gcLoaderScreen() {
    Stop();  // the worker uses this object: it ends before anything goes
    if (thread != nullptr) {
        KEL::ForgetThread(thread);  // its result has been read by now
        thread = nullptr;
    }
    DestroyOwnTexture(fill.mesh.texture);
    fill.mesh.texture = nullptr;
    for (KCQuad* quad : splashes) {
        DestroyOwnTexture(quad->texture);
        delete quad;
    }
    splashes.clear();
    bots.Clear();
}

void gcLoaderScreen::DecodeSplash(std::size_t index) {
    if (index >= pending_.size() || pending_[index].path.empty() || KEL::g_Renderer == nullptr) return;
    KS_TEXTURE* texture = KEL::g_Renderer->LoadTexture(pending_[index].path);
    pending_[index].path.clear();
    if (texture == nullptr) return;
    KCQuad* quad = splashes[index];
    const KS_TRANSFORM3 placed = *quad->transform;
    KS_TEXTURE_REGION region;
    region.texture = texture;
    region.width = static_cast<float>(texture->width);
    region.height = static_cast<float>(texture->height);
    quad->SetRegion(&region, nullptr);
    *quad->transform = placed;
    if (pending_[index].centred) quad->SetHotSpot(0.0f, 0.0f, 4);
}

void gcLoaderScreen::DecodeThrough(std::size_t index) {
    for (std::size_t i = 0; i <= index && i < pending_.size(); ++i) DecodeSplash(i);
    if (index >= splashes.size() && picturesWanted_) RestorePictures();
}

void gcLoaderScreen::RestorePictures() {
    if (picturesRestored_) return;
    picturesRestored_ = true;
    background.Restore();
    logo.Restore();
    animation.Restore();
}

void gcLoaderScreen::AcquirePictures() {
    picturesWanted_ = true;
    if (splashes.empty()) RestorePictures();
}

bool gcLoaderScreen::Start() {
    startPending_ = true;
    animation.Start();
    return true;
}

void gcLoaderScreen::StartLoader() {
    startPending_ = false;
    startFailed_ = !KC_LOADER::Start();
    if (startFailed_) progress = 100;  // nothing will load: finish as a failure
}

int gcLoaderScreen::ExitCode() const {
    if (startFailed_) return -112;
    if (thread == nullptr || thread->IsRunning()) return 0;
    return thread->exitCode.load();
}

void gcLoaderScreen::Update() {
    // After the first frame, one picture a frame: the next splash still
    // waiting, then the pictures under the splashes.
    if (drawnOnce_) {
        if (startPending_) StartLoader();
        std::size_t next = 0;
        while (next < pending_.size() && pending_[next].path.empty()) ++next;
        if (next < pending_.size()) {
            DecodeSplash(next);
        } else if (picturesWanted_) {
            RestorePictures();
        }
    }
    animation.Update();
    bots.Tick();
    if (splashIndex < splashes.size()) {
        splashTimer += KEL::g_FrameDelta.load();
        if (splashTimer >= splashTime) {
            splashTimer = 0.0f;
            FadeSplash();
            splashIndex += 1;
        }
        if (splashIndex < splashes.size()) KEL::WakeWithin(splashTime - splashTimer);
    }
    // The loader's end is seen by polling: a screen that waits for it never
    // sleeps longer than a frame at the idle pace.
    if (!joined_) KEL::WakeWithin(kLoaderPoll);
    // Once every splash fades, the windows run, but only once the loader
    // has been joined: until then they are the loader's.
    else if (KCWindowManager* windows = Windows(); windows != nullptr && joined_) {
        windows->Update();
    }
}

bool gcLoaderScreen::FadeSplash() {
    if (splashes.empty() || splashIndex >= splashes.size()) return false;
    // The fade shows what lies under this splash: that is decoded first.
    DecodeThrough(splashIndex + 1);
    bots.objects.push_back(KEL::KC_BOT_COLOR::Make(splashes[splashIndex], fadeTime, 0.0f, 0x00FFFFFFu));
    return true;
}

std::size_t gcLoaderScreen::CoveringSplash() const {
    if (!fillOpaque_ || fill.mesh.texture == nullptr) return splashes.size();
    for (std::size_t i = 0; i < splashes.size(); ++i) {
        if ((splashes[i]->vertexArray[0].color >> 24) == 0xFFu) return i;
    }
    return splashes.size();
}

void gcLoaderScreen::Draw() {
    drawnOnce_ = true;
    // What an opaque fill covers is not drawn: while a splash waits, the
    // spinner turning under it changes nothing on screen, so every frame
    // is the same scene (which the renderer does not draw again), and a
    // fade draws only the splashes it mixes.
    const std::size_t cover = CoveringSplash();
    if (cover == splashes.size()) {
        if (splashIndex >= splashes.size() && joined_) {
            if (KCWindowManager* windows = Windows()) windows->Draw();
        }
        background.Draw();
        logo.Draw();
        animation.Draw();
    }
    for (std::size_t i = std::min(cover + 1, splashes.size()); i-- > 0;) {
        KCQuad* quad = splashes[i];
        const KS_COLOR alpha = quad->vertexArray[0].color & 0xFF000000u;
        for (KS_VERTEX& v : fill.vertexArray) v.color = (v.color & 0x00FFFFFFu) | alpha;
        if (fill.mesh.texture != nullptr) fill.Draw();
        KEL::DrawMesh(*quad);
    }
}

bool gcLoaderScreen::IsFinished() {
    if (progress.load() > 99 && splashIndex >= splashes.size() && !done) {
        // The loader set 100 as its last act: wait for it to return, so its
        // result is known and it touches nothing more.
        Join();
        joined_ = true;
        KCWindowManager* windows = Windows();
        KCWindow* window = windows != nullptr && !transition.empty() ? windows->Open(transition, false) : nullptr;
        if (window == nullptr) {
            done = true;
        } else {
            window->onShown = Closure<void()>{this, &gcLoaderScreen::OnFadeTransitionShown};
        }
    }
    return done;
}

void gcLoaderScreen::OnFadeTransitionShown(void* self) {
    auto* screen = static_cast<gcLoaderScreen*>(self);
    screen->done = true;
    KCWindowManager* windows = Windows();
    if (KCWindow* window = windows != nullptr ? windows->FindOpenWindow(screen->transition) : nullptr) {
        window->Hide(false);
        window->onShown = {};
    }
}
