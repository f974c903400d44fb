/*
 * Edits the current player's volumes and cursor option and the game's full-screen setting in
 * place, so nothing is left to apply when the window closes. Showing the window takes a snapshot;
 * after that a change is first written to its owner and then announced through PostNow. Slider
 * drags arrive through OnMouseMove, clicks through OnControl. Cancel sends the snapshot back along
 * the same write-then-post path, while OK only has the host save.
 */
#include "game/screens/gcWindow_Options.h"

#include "engine/core/KCAppSettings.h"
#include "engine/core/KelEngine.h"
#include "engine/gui/KC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/gui/KC_GUI_SIMPLE_SLIDER.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

namespace {

constexpr int kCreditsClose = 1;

// Without a context the event is dropped; the value already written stays.
void PostNow(int id) {
    if (gcContext* context = gcScreens::Context()) context->events.Post(id);
}

// A missing entry reads as windowed.
bool FullscreenSetting() {
    const KCProperty* fullscreen = gcConfig::Instance()->game.Find("fullscreen");
    return fullscreen != nullptr && fullscreen->asInt != 0;
}

}  // namespace

gcWindow_Options::gcWindow_Options() = default;
gcWindow_Options::~gcWindow_Options() = default;

// Starting positions for the time before a player is known; OnShowBegin replaces the slider values
// once there is one.
void gcWindow_Options::OnLoadGui(const pugi::xml_node& /*gui*/) {
    SetSliderValue(kSoundVolume, 0.5f);
    SetSliderValue(kMusicVolume, 0.5f);
    if (auto* box = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen)) box->SetChecked(false, true);
    if (auto* box = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kGameCursor)) box->SetChecked(true, true);
}

void gcWindow_Options::SetSliderValue(int id, float value) {
    if (auto* slider = Widget<KEL::KC_GUI_SIMPLE_SLIDER>(id)) slider->SetValue(value);
}

void gcWindow_Options::OnShowBegin() {
    player = gcScreens::CurrentPlayer();
    // The player is looked up again at each opening. When there is none, the handlers that would
    // write to it do nothing, because they test this pointer first.
    if (player == nullptr) return;
    // The copy has to be made before a control can write to the player, or cancel would bring back
    // changed values. Full screen is kept apart because it lives in the game's configuration, not
    // in the player.
    saved = std::make_unique<gcPlayer>(*player);
    savedFullscreen = FullscreenSetting();
    SetSliderValue(kMusicVolume, player->music_volume);
    SetSliderValue(kSoundVolume, player->sound_volume);
    if (gcConfig::Instance()->IsMobilePlatform()) return;
    if (auto* box = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kGameCursor)) {
        box->SetChecked(player->game_cursor, true);
    }
    auto* fullscreen = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen);
    auto* label = Widget<KEL::KC_GUI_WLABEL>(kFullscreenLabel);
    const KCAppSettings* app = KEL::g_AppSettings;
    // One short side is enough: 1280x720 counts as small because 720 is below 768, while 1024x768
    // does not. Without application settings the desktop is taken as large enough.
    const bool smallDesktop = app != nullptr && (app->desktopWidth < 1024 || app->desktopHeight < 768);
    if (smallDesktop) {
        if (fullscreen != nullptr && label != nullptr) {
            fullscreen->SetEnabled(false);
            fullscreen->SetVisible(false);
            label->SetVisible(false);
        }
    } else if (fullscreen != nullptr) {
        fullscreen->SetChecked(FullscreenSetting(), true);
    }
}

KS_GUI_EVENT* gcWindow_Options::OnMouseMove() {
    // The move walk (nothing while the window moves); the answer is always
    // null, so the move also reaches the windows below a non-modal one.
    if (KCWindow::OnMouseMove() == nullptr) return nullptr;
    // Reached only when the base walk produced an event. The slider's value goes to the player
    // before the post, so the volume follows the runner without waiting for a click.
    if (lastEvent->code != 0 && player != nullptr) {
        if (lastEvent->id == kSoundVolume || lastEvent->id == kMusicVolume) {
            auto* slider = Widget<KEL::KC_GUI_SIMPLE_SLIDER>(lastEvent->id);
            if (slider != nullptr) {
                if (lastEvent->id == kSoundVolume) {
                    player->sound_volume = slider->value;
                    PostNow(EV_SOUND_VOLUME);
                } else {
                    player->music_volume = slider->value;
                    PostNow(EV_MUSIC_VOLUME);
                }
            }
        }
    }
    return nullptr;
}

void gcWindow_Options::OnUpdate() {
    KCWindow::OnUpdate();
    if (player == nullptr || gcConfig::Instance()->IsMobilePlatform()) return;
    auto* box = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen);
    // A box hidden for a small desktop is left as it is.
    if (box == nullptr || !box->visible) return;
    const bool inForce = FullscreenSetting();
    if (box->IsChecked() != inForce) box->SetChecked(inForce, true);
}

void gcWindow_Options::OnControl(int id) {
    switch (id) {
        case kOk:
            if (gcScreenHost* host = gcScreens::Host()) host->SaveGame();
            Hide(false);
            break;
        case kCancel:
            RestoreSaved();
            Hide(false);
            break;
        // Help closes the options without saving or restoring, so the values set so far stay in
        // the player and the configuration.
        case kHelp:
            Hide(false);
            gcScreens::Open("Help", false);
            break;
        case kCredits:
            if (KCWindow* credits = gcScreens::Open("Credits", false)) {
                credits->onClick = KEL::MakeClosure<&gcWindow_Options::OnCreditsClick>(this);
            }
            break;
        case kFullscreen:
            if (player == nullptr) break;
            if (auto* box = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen)) {
                // The setting is stored before the display event is posted; OnUpdate then compares
                // the box with whatever value the setting ends up holding.
                gcConfig::Instance()->SetFullscreen(box->IsChecked());
                PostNow(EV_DISPLAY_MODE);
            }
            break;
        case kGameCursor:
            if (player == nullptr) break;
            if (auto* box = Widget<KEL::KC_GUI_CHECKBOX_INTERFACE>(kGameCursor)) {
                player->game_cursor = box->IsChecked();
                PostNow(EV_CURSOR_MODE);
            }
            break;
        case kSoundVolume:
        case kMusicVolume:
            if (player == nullptr) break;
            if (auto* slider = Widget<KEL::KC_GUI_SIMPLE_SLIDER>(id)) {
                (id == kSoundVolume ? player->sound_volume : player->music_volume) = slider->value;
                PostNow(id == kSoundVolume ? EV_SOUND_VOLUME : EV_MUSIC_VOLUME);
            }
            break;
        default:
            break;
    }
}

// Needs a snapshot from OnShowBegin. The values are all put back before the first event is posted,
// so a listener that reads the player or the setting finds the restored state.
void gcWindow_Options::RestoreSaved() {
    if (player == nullptr || saved == nullptr) return;
    // On a mobile platform only the volumes are restored and announced, since the cursor and
    // display mode are desktop matters here.
    const bool desktop = !gcConfig::Instance()->IsMobilePlatform();
    if (desktop) {
        player->game_cursor = saved->game_cursor;
        gcConfig::Instance()->game.SetBool("fullscreen", savedFullscreen);
    }
    player->music_volume = saved->music_volume;
    player->sound_volume = saved->sound_volume;
    // The restored values take effect at once.
    PostNow(EV_SOUND_VOLUME);
    PostNow(EV_MUSIC_VOLUME);
    if (desktop) {
        PostNow(EV_CURSOR_MODE);
        PostNow(EV_DISPLAY_MODE);
    }
}

void gcWindow_Options::OnCreditsClick(int id) {
    if (id == kCreditsClose) gcScreens::Hide("Credits", false);
}
