#pragma once
// The loading screen: a background, a logo and an animation under a run of
// full-screen splash pictures that fade one after another (a key or a click
// starts the next fade at once), shown while the loader thread builds the
// game. It finishes once the loading is complete, every splash has faded and
// the screen transition has been shown.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/bots/KCBotList.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE.h"
#include "engine/platform/KC_LOADER.h"

class KCQuad;

class gcLoaderScreen : public KEL::KC_LOADER {
public:
    static constexpr const char* kDescriptionName = "data/share/main/other screen_loading.xml";

    // Reads the description; a missing or broken one leaves a screen with
    // nothing but the defaults (it still works). The thread function is
    // gcApp::LoaderThread.
    gcLoaderScreen();
    // Stops and joins a still-running loader first, then frees the splash
    // and fill textures, the fade bots and the sprites.
    ~gcLoaderScreen() override;

    // Starts the animation, and the loader thread once the first frame has
    // been presented (it would compete with that frame for the cores): the
    // update after the first drawn frame starts it. A thread that cannot
    // start counts as a failed loader.
    bool Start() override;
    // Whether the loader thread has been asked to start and has not yet.
    bool LoaderStartPending() const { return startPending_; }
    // At 100 % with every splash fading: joins the loader and opens the
    // transition window; true once it has been shown (at once when the
    // description names none or no such window is loaded: the first screen
    // then opens with its own show effect).
    bool IsFinished();
    bool IsDone() const override { return done; }
    void Update() override;
    void Draw() override;
    // Starts the fade of splash `splashIndex`; false when there is none.
    bool FadeSplash();
    // The background, logo and animation acquire their textures: at once
    // when no splash covers them, otherwise once the first frame has been
    // drawn (or as soon as the last splash starts fading).
    void AcquirePictures();
    // The transition window's shown closure: finished; the window starts
    // closing and forgets the closure.
    static void OnFadeTransitionShown(void* self);

    // The loader's result: the worker's exit code, -112 when the worker could
    // not start, 0 while it runs.
    int ExitCode() const;
    bool StartFailed() const { return startFailed_; }

    KEL::G_SPRITE background;
    KEL::G_SPRITE logo;
    KEL::G_ANIMATION animation;
    float fadeTime = 0.2f;
    float splashTime = 2.0f;
    // The window shown between this screen and the first screen: the
    // "transition" attribute of "splashes", "Fade_Transition" without it; an
    // empty one means none.
    std::string transition = "Fade_Transition";
    KEL::G_SPRITE fill;
    std::vector<KCQuad*> splashes;
    bool done = false;
    unsigned splashIndex = 0;
    float splashTimer = 0.0f;
    KCBotList bots;

private:
    // How often a screen with nothing moving looks at the loader's progress.
    static constexpr float kLoaderPoll = 1.0f / 30.0f;
    // Only the first splash is decoded before the first frame: the others,
    // and the pictures under them, are decoded one per frame after it, each
    // before it can show (a fade reveals the next one).
    struct PendingSplash {
        std::string path;  // empty once decoded
        bool centred = false;
    };
    void DecodeSplash(std::size_t index);
    void StartLoader();
    // The first splash, from the top, whose opaque fill hides everything
    // drawn before it; the number of splashes when none does.
    std::size_t CoveringSplash() const;
    void DecodeThrough(std::size_t index);
    void RestorePictures();
    std::vector<PendingSplash> pending_;
    bool picturesWanted_ = false;
    bool picturesRestored_ = false;
    bool drawnOnce_ = false;
    bool startFailed_ = false;
    bool startPending_ = false;
    bool fillOpaque_ = false;  // the back colour has no transparency
    bool joined_ = false;  // the loader has returned: the windows are the main thread's
};
