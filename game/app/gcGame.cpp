/*
 * Runs the game between the settings' start-up and shutdown. Init carries out a fixed list of load
 * steps; after that Update and Draw serve the frames, and the mouse handlers pass input to the
 * windows first and then to the level. The services live in the settings' context, which has to
 * exist before the game object and outlast it. Changes of the current player arrive as delegate
 * calls and are spread to the cursor, volumes, packs, trophies and windows. Flags set by the load
 * steps tell Shutdown what there is to release.
 */
#include "game/app/gcGame.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCMainThreadQueue.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KCThread.h"
#include "engine/platform/KIWindowBackend.h"
#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/render/KelRenderTypes.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundResources.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGameWindowLinks.h"
#include "engine/windows/KCWindow.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCAdRegistry.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCStoreManager.h"
#include "game/screens/gcLevelWindowTypes.h"
#include "game/tutorial/gcTutorialManager.h"

namespace {

// An absent key reads as empty text. Several load steps, such as LoadPurchases and LoadAds, take
// that as "this edition has none" and succeed without loading.
std::string EditionText(const char* key) {
    const KCProperty* p = gcConfig::Instance()->edition.Find(key);
    return p != nullptr ? p->text : std::string();
}

// An absent key reads as 0, which its callers treat as switched off: no hearts are lost and no
// default player is made.
int EditionInt(const char* key) {
    const KCProperty* p = gcConfig::Instance()->edition.Find(key);
    return p != nullptr ? p->asInt : 0;
}

bool IsDesktop() {
    int code = gcConfig::Instance()->PlatformCode();
    return code == 0 || code == 1;
}

bool IsMouseButton(int key) { return key == 1 || key == 2 || key == 4; }

gcGameplayLinks GameplayLinks(gcContext* context) {
    gcGameplayLinks links;
    links.documents = &gcConfig::Instance()->gameplay;
    links.fonts = &context->fonts;
    links.strings = &context->strings;
    return links;
}

// Everything handed over is a pointer into the context or the settings, or a closure over one, so
// the gameplay object must be gone before the context is deleted.
gcGameplayServices GameplayServices(gcContext* context, gcGameplayHost* host) {
    gcGameplayServices services;
    services.playSound = KEL::MakeClosure<&KCSoundManager::PlaySound>(&context->sounds);
    services.sounds = &context->sounds;
    services.players = &context->players;
    services.packs = &context->packs;
    services.windows = &context->windows;
    services.edition = &gcConfig::Instance()->edition;
    services.host = host;
    return services;
}

// Hides the system cursor until its counter is below -1, or shows it until
// the counter is at least 1, on the main thread.
void ShowSystemCursor(bool show) {
    // The window is tested inside the queued step, not before it, because the step may run later
    // than this call when it comes from the loader thread.
    KEL::RunOnMainThread([show] {
        if (KEL::g_SystemWindow == nullptr) return;
        if (show) {
            while (KEL::ShowCursor(true) < 1) {
            }
        } else {
            while (KEL::ShowCursor(false) >= -1) {
            }
        }
    });
}

}  // namespace

// The initialisers read the settings' context directly and do not test it, so the context must be
// in place before the game object is made.
gcGame::gcGame()
    : context(gcConfig::Instance()->context),
      gameplay(gcConfig::Instance()->context->events, GameplayLinks(gcConfig::Instance()->context),
               GameplayServices(gcConfig::Instance()->context, this)) {
    cursor.enabled = true;
    fonts = &context->fonts;
    strings = &context->strings;
    // Fills a slot only when it is still empty, so a closure that is already there is kept.
    auto add = [this](int id, boost::any closure) {
        boost::any& slot = Slot(id);
        if (slot.empty()) slot = std::move(closure);
    };
    add(EV_CURSOR_MODE, KEL::MakeClosure<&gcGame::OnCursorModeChanged>(this));
    add(EV_DISPLAY_MODE, KEL::MakeClosure<&gcGame::OnDisplayModeChanged>(this));
    add(EV_MUSIC_VOLUME, KEL::MakeClosure<&gcGame::OnMusicVolumeChanged>(this));
    add(EV_SOUND_VOLUME, KEL::MakeClosure<&gcGame::OnSoundVolumeChanged>(this));
    context->events.AddListener(this);
    // The screens reach the game, packs, players and events through these shared links; the
    // destructor resets them if they still name this object.
    gcScreens::Links() = gcScreenLinks{this, &context->packs, &context->players, &context->events};
    gcRegisterLevelWindowTypes();
}

// Each delegate is cleared only if it still points here, so an object that took over in the
// meantime stays connected. The context must still be alive, since its players are read.
gcGame::~gcGame() {
    if (context != nullptr && context->players.delegate == this) context->players.delegate = nullptr;
    // The store and the advertising registry outlive the game object.
    if (storeManager != nullptr && storeManager->delegate == this) storeManager->delegate = nullptr;
    if (adRegistry != nullptr && adRegistry->delegate == this) adRegistry->delegate = nullptr;
    if (gcScreens::Links().host == this) gcScreens::Links() = gcScreenLinks{};
}

// Answers null both when nobody is current and when the current player is not a gcPlayer, so
// callers need a single test.
gcPlayer* gcGame::CurrentPlayer() const { return dynamic_cast<gcPlayer*>(context->players.current); }

bool gcGame::Init() {
    using Step = bool (gcGame::*)();
    // The order matters. LoadPlayers needs the template for the heart limits and for a default
    // player, and choosing a player restores packs and trophies and sets the sound volumes, so
    // those steps come before it. BuildTutorial likewise takes the packs loaded earlier. The first
    // step to answer false ends the start-up.
    static constexpr Step kSteps[] = {
        &gcGame::LoadPlayerTemplate, &gcGame::LoadPacks,     &gcGame::LoadSounds,   &gcGame::LoadTrophies,
        &gcGame::LoadFonts,          &gcGame::LoadPlayers,   &gcGame::LoadPurchases, &gcGame::LoadAds,
        &gcGame::BuildTutorial,      &gcGame::LoadStore,     &gcGame::LoadLeaderboards, &gcGame::LoadCursor,
        &gcGame::LoadWindows,        &gcGame::LoadBusyScreen, &gcGame::LoadGameplay,
    };
    for (Step step : kSteps) {
        // A close during loading ends the start-up between two steps.
        if (KEL::ThreadShouldStop()) return false;
        if (!(this->*step)()) return false;
    }
    return true;
}

bool gcGame::LoadPlayerTemplate() {
    const std::string name = EditionText("player");
    pugi::xml_document* doc = KEL::RequireXml(name);
    playerTemplate.Load(doc->first_child());
    KEL::ReleaseXml(doc);
    return true;
}

bool gcGame::LoadPacks() { return context->packs.Load(&context->strings, EditionText("pack_item")); }

bool gcGame::LoadSounds() {
    pugi::xml_document* doc = KEL::RequireXml(kSoundListName);
    context->sounds.Load(doc->child("sound"));
    KCSoundResourceStreams source(KEL::g_ResourceManager);
    for (const char* name : {"music", "sounds"}) {
        if (KCSoundGroup* group = context->sounds.FindGroup(name)) group->AcquireSounds(source);
    }
    // Set once both groups have been asked for their sounds. Shutdown releases them only when this
    // is set, so a start that stopped earlier gives back nothing it never took.
    soundsAcquired_ = true;
    KEL::ReleaseXml(doc);
    return true;
}

// Every data file the start-up cannot use ends it the same way: the load
// error naming the file.
bool gcGame::LoadTrophies() {
    const std::string name = EditionText("trophies");
    if (!context->trophies.Load(name)) KEL::FatalLoadError(name);
    return true;
}

bool gcGame::LoadFonts() {
    // Set ahead of the load, so that Shutdown releases the font textures even when the load was
    // begun but did not finish.
    fontsLoaded_ = true;
    if (!context->fonts.Load(kFontListName)) KEL::FatalLoadError(kFontListName);
    return true;
}

gcHeartLimits gcGame::HeartLimitsOfData() const {
    // A new player starts with the template's hearts; the shop's tiers of
    // "life" are the only way to more (its document is read again later).
    gcHeartLimits limits;
    // A negative count is raised to 0. The highest starts equal to the lowest and stays there when
    // the store document cannot be had.
    limits.lowest = std::max(playerTemplate.GetItemCount("life"), 0);
    limits.highest = limits.lowest;
    limits.period = playerTemplate.health.period;
    if (pugi::xml_document* doc = KEL::AcquireXml(EditionText("store"))) {
        KCStoreItemList store;
        store.Load(doc->first_child());
        KEL::ReleaseXml(doc);
        // Each tier found gives more than the one before: the walk ends.
        while (const KCStoreItem* tier = store.FindItem("life", limits.highest)) {
            // An endless tier sets no limit and ends the walk. So does one that gives no more than
            // the highest so far, which would otherwise be found again for ever. With 5 hearts in
            // the template and tiers found giving 6 and then 8, the highest goes 5, 6, 8 and the
            // limits are 5 to 8.
            if (tier->IsEndless() || tier->GetValue() <= limits.highest) break;
            limits.highest = tier->GetValue();
        }
    }
    return limits;
}

bool gcGame::LoadPlayers() {
    // The limits and the delegate are set before the profiles are read, so that both are in place
    // for whatever the load creates or reports.
    gcPlayer::SetHeartLimits(HeartLimitsOfData());
    KCPlayerManager& players = context->players;
    players.delegate = this;
    const std::string folder = gcConfig::Instance()->GetUserFolder();
    if (folder.empty()) {
        // Called by hand because no load takes place: the default player, the cursor and the
        // volumes must still be set up.
        OnPlayersLoaded(&players);  // nowhere to read from: no profiles
    } else {
        players.Load(folder);
        // Told in the game once it runs (this is the loader thread).
        unreadableNotice_ = players.UnreadableFile();
        settingsNotice_ = gcConfig::Instance()->TakeUnreadableSettings();
    }
    return true;
}

bool gcGame::LoadPurchases() {
    const std::string name = EditionText("inapp");
    if (name.empty()) return true;
    pugi::xml_document* doc = KEL::RequireXml(name);
    KCStoreManager& store = *storeManager;
    // Stays null when there is no system window or it has no backend; the store is loaded either
    // way.
    void* window = KEL::g_SystemWindow != nullptr && KEL::g_SystemWindow->Backend() != nullptr
                       ? KEL::g_SystemWindow->Backend()->NativeHandle()
                       : nullptr;
    store.Load(doc->first_child(), KCStoreManager::kDefaultAppKey, window);
    store.delegate = this;
    KEL::ReleaseXml(doc);
    return true;
}

bool gcGame::LoadAds() {
    const std::string name = EditionText("ad");
    if (name.empty()) return true;
    pugi::xml_document* doc = KEL::RequireXml(name);
    KCAdRegistry& ads = *adRegistry;
    ads.delegate = this;
    ads.Load(doc->child("ad"));
    KEL::ReleaseXml(doc);
    PrepareAds();
    return true;
}

bool gcGame::BuildTutorial() {
    gcTutorialManager::Instance().Build(&context->packs, &context->windows, EditionText("tutorial_postfix"));
    return true;
}

void gcGame::ShowTutorialStep(int step) {
    // A tutorial step is looked up by the current level's name, so without a current pack and
    // level there is nothing to show.
    const KCPack* pack = context->packs.current;
    if (pack == nullptr || pack->currentLevel == nullptr) return;
    gcTutorialManager::Instance().ShowStep(pack->currentLevel->Name(), static_cast<unsigned>(step));
}

void gcGame::NextTutorialStep() { gcTutorialManager::Instance().NextStep(); }
void gcGame::CloseTutorial() { gcTutorialManager::Instance().Stop(); }

bool gcGame::LoadStore() {
    pugi::xml_document* doc = KEL::RequireXml(EditionText("store"));
    // Fills the shop's own list. HeartLimitsOfData read the same document into a temporary list,
    // because the players load before this step.
    context->storeItems.Load(doc->first_child());
    KEL::ReleaseXml(doc);
    return true;
}

bool gcGame::LoadLeaderboards() {
    const std::string name = EditionText("leaderboard");
    if (!name.empty()) context->leaderboards.Load(name);
    return true;
}

bool gcGame::LoadCursor() {
    if (gcConfig::Instance()->IsMobilePlatform()) return true;
    if (!cursor.Load(kCursorName)) KEL::FatalLoadError(kCursorName);
    return true;
}

bool gcGame::LoadWindows() {
    // The window list the edition names ("scenes"); none: no windows.
    const std::string list = EditionText("scenes");
    return list.empty() || context->windows.LoadList(list);
}

bool gcGame::LoadGameplay() {
    // The results are not examined: a missing document ends the game with
    // the fatal load error, a refused control is logged.
    gameplay.LoadSettings();
    gameplay.LoadControls();
    gameplay.LoadEffects();
    return true;
}

bool gcGame::LoadBusyScreen() {
    // The dimmer and spinner are loaded only for an edition with purchases. Shutdown releases them
    // only if busyScreenLoaded_ was set below.
    if (EditionText("inapp").empty()) return true;
    pugi::xml_document* doc = KEL::RequireXml(kBusyScreenName);
    pugi::xml_node purchase = doc->first_child().child("purchase");
    if (!purchase) KEL::FatalLoadError(kBusyScreenName);
    spinner.Load(purchase.child("animation"));
    dimmer.Load(purchase.child("background"));
    dimmer.Restore();
    spinner.Restore();
    busyScreenLoaded_ = true;
    KEL::ReleaseXml(doc);
    return true;
}

// The windows Shutdown unloads by name: seven everywhere, with the two title windows in front on a
// desktop.
std::vector<const char*> gcGame::MenuWindowNames() const {
    std::vector<const char*> names;
    if (IsDesktop()) names = {"Title", "Title_Top"};
    for (const char* name : {"Options", "Confirm_Exit", "Players", "Packs", "Sidebar", "Trophy", "Levels"}) {
        names.push_back(name);
    }
    return names;
}

std::vector<const char*> gcGame::FirstScreenWindowNames() const {
    // Only what the first frame of the game shows: every other window loads
    // on its first opening, which lengthens that one frame (its pictures are
    // small), while preloaded ones would hold their textures from the start
    // whether the player ever opens them or not.
    if (IsDesktop()) return {"Title", "Title_Top"};
    return {"Packs", "Sidebar"};
}

void gcGame::ReleaseWindowResources(bool atShutdown) {
    for (KCWindow* window : context->windows.loaded) {
        // Windows that hold no resources are passed over, so calling this twice in a row does no
        // harm to those already released.
        if (!window->resourcesLoaded) continue;
        // Nothing runs any more at shutdown: an opening or closing that never
        // ended would keep the release pending for ever.
        if (atShutdown) window->inTransition = 0;
        window->ReleaseResources();
    }
}

bool gcGame::PreloadMenuWindows() {
    // The order keeps the memory peak down: windows give up their resources, whatever fell out of
    // use is freed, and only then are the first screen's windows loaded. A name without a window
    // is skipped.
    ReleaseWindowResources(false);
    KEL::FreeUnusedResources();
    if (IsDesktop() && cursor.sprite) cursor.sprite->Restore();
    for (const char* name : FirstScreenWindowNames()) {
        if (KCWindow* window = context->windows.FindWindow(name)) window->LoadResources();
    }
    return true;
}

bool gcGame::UnloadMenuWindows() {
    for (const char* name : MenuWindowNames()) context->windows.UnloadWindow(name);
    return true;
}

int gcGame::Update() {
    // The store's own timing runs with a player, and whenever a purchase is
    // pending (one started before the player was removed still ends).
    if (KC_IGP_WRAPPER_I* store = storeManager != nullptr ? storeManager->wrapper.get() : nullptr) {
        // This comes ahead of the busy test, which returns early; placed after it, a pending
        // purchase would get no ticks while the busy screen is up.
        if (CurrentPlayer() != nullptr || store->IsPurchasePending()) store->Tick();
    }
    // While busy only the spinner moves. Notices, the level, the windows, the heart countdown and
    // the events all wait, and the mouse handlers return at once.
    if (busy) {
        spinner.Update();
        return 1;
    }
    if (!settingsNotice_.empty() || !unreadableNotice_.empty() || !unsavedNotice_.empty()) ShowPlayersNotice();
    if (fullscreenRefused_) ShowFullscreenNotice();
    gameplay.Update();
    context->windows.Update();
    if (gcPlayer* player = CurrentPlayer(); player != nullptr && player->health.increment) {
        // The countdown loses the frame's time and RefillHeart runs once it is at 0 or below. With
        // 0.25 left and a frame of 0.5 it reaches -0.25 and a refill follows. The test is then
        // made afresh, so WakeWithin gets either the remaining time or a new countdown set by the
        // refill.
        player->health.countdown -= static_cast<double>(KEL::g_FrameDelta.load());
        if (player->health.countdown <= 0.0) player->health.RefillHeart();
        if (player->health.countdown > 0.0) KEL::WakeWithin(static_cast<float>(player->health.countdown));
    }
    // Flushed after the level and the windows have updated, so that events they posted in this
    // frame go out in the same frame.
    context->events.Flush();
    return 1;
}

void gcGame::Draw() {
    if (gameplay.active) gameplay.Draw();
    context->windows.Draw();
    // The drawing order is the stacking order: level, windows, dimmer, spinner, the store's own
    // picture, and last the cursor, which therefore lies over all of them.
    if (busy) {
        dimmer.Draw();
        spinner.Draw();
        if (storeManager != nullptr && storeManager->wrapper != nullptr) storeManager->wrapper->Draw();
    }
    if (IsDesktop() && cursor.enabled && cursor.sprite && cursor.sprite->mesh.transform != nullptr &&
        KEL::g_MousePosition != nullptr) {
        KEL::DrawMeshAt(&cursor.sprite->mesh, static_cast<float>(KEL::g_MousePosition[0]),
                        static_cast<float>(KEL::g_MousePosition[1]), 0.0f, 1.0f, 1.0f);
    }
}

int gcGame::OnMouseDown(int key) {
    if (busy) return 1;
    // Every key reaches the windows; only the mouse buttons reach the level,
    // whatever the windows answered.
    context->windows.OnMouseDown(key);
    if (IsMouseButton(key)) gameplay.OnMouseDown(key);
    return 1;
}

int gcGame::OnMouseUp(int key) {
    if (busy) return 1;
    context->windows.OnMouseUp(key);
    // Over a running, unpaused, unblocked level: the in-level controls, then
    // the selection with the released button's tool.
    if (IsMouseButton(key) && gameplay.TakesInput()) gameplay.OnMouseUp(key);
    return 1;
}

int gcGame::OnMouseMove() {
    if (busy) return 1;
    context->windows.OnMouseMove();
    gameplay.OnMouseMove();
    return 1;
}

bool gcGame::IsLevelRunning() const {
    // A level whose progress has reached exactly 1.0 already counts as over, and a paused one does
    // not count as running.
    return gameplay.active && !gameplay.paused && gameplay.process.GetProgress() < 1.0f;
}

bool gcGame::IsTutorialPackCurrent() const {
    return context->packs.current != nullptr && context->packs.current->category == KCPack::kTutorial;
}

int gcGame::Save() {
    // This comes before the profiles are written, so that the file holds the packs' latest
    // progress for the current player.
    context->packs.SaveProgress(CurrentPlayer());
    const std::string folder = gcConfig::Instance()->GetUserFolder();
    if (!folder.empty()) {
        context->players.Save(folder);  // refused when the profiles never loaded
        // The player hears once that nothing is kept.
        if (context->players.SaveFailed()) {
            TellUnsaved((std::filesystem::path(folder) / KCPlayerManager::kFileName).string());
        }
    }
    // The folder already ends in "/", so the name is simply appended. Without a folder
    // SaveUserSettings answers true and nothing is told. Save itself answers 1 even when a file
    // could not be written; the notice is what reports it.
    if (!gcConfig::Instance()->SaveUserSettings()) TellUnsaved(folder + gcConfig::kUserSettingsName);
    return 1;
}

void gcGame::TellUnsaved(const std::string& path) {
    // Once a run, naming the first file: a folder that takes no file fails
    // both saves at once, which is one thing to tell.
    if (!unsavedTold_ && unsavedNotice_.empty()) unsavedNotice_ = path;
}

namespace {
// The most characters of a path a notice shows (its window is sized for
// them).
constexpr std::size_t kNoticePathLength = 56;

// Opens the notice window with the file's path, a long one keeping its end,
// which names the file.
void OpenNotice(KCWindowManager& windows, const char* name, const std::string& file) {
    KCWindow* window = windows.Open(name, false);
    std::wstring path = KEL::Utf8ToWide(file);
    // The path is cut as wide text, so no UTF-8 sequence is split. A path of 60 characters loses
    // its first 7: "..." and the last 53 make up the 56 allowed.
    if (path.size() > kNoticePathLength) path = L"..." + path.substr(path.size() - (kNoticePathLength - 3));
    // A null window, or one that takes no extra text, fails the cast and the notice goes without
    // the path.
    if (auto* text = dynamic_cast<gcExtraTextReceiver*>(window)) text->SetExtraText(path);
}
}  // namespace

// Update calls this while a notice text is waiting. At most one window opens per call, in a fixed
// order: unreadable settings, unreadable profiles, then unsaved files. The texts not yet shown
// stay set, which is what brings the next call.
void gcGame::ShowPlayersNotice() {
    KCWindowManager& windows = context->windows;
    // One at a time: the next waits until the one on screen has closed.
    for (const char* notice : {kSettingsUnreadableNotice, kUnreadableNotice, kUnsavedNotice}) {
        if (windows.FindOpenWindow(notice) != nullptr) return;
    }
    if (!settingsNotice_.empty()) {
        OpenNotice(windows, kSettingsUnreadableNotice, settingsNotice_);
        settingsNotice_.clear();
        return;
    }
    if (!unreadableNotice_.empty() && !unreadableTold_) {
        unreadableTold_ = true;
        OpenNotice(windows, kUnreadableNotice, unreadableNotice_);
        unreadableNotice_.clear();
        return;
    }
    // Drops a text whose notice was already told; left in place, it would make Update call this
    // every frame.
    unreadableNotice_.clear();
    if (unsavedNotice_.empty() || unsavedTold_) return;
    unsavedTold_ = true;
    OpenNotice(windows, kUnsavedNotice, unsavedNotice_);
    unsavedNotice_.clear();
}

void gcGame::ShowFullscreenNotice() {
    // Cleared first, so one refusal asks for the notice once. If the window is still open from an
    // earlier refusal, no second one is opened.
    fullscreenRefused_ = false;
    KCWindowManager& windows = context->windows;
    if (windows.FindOpenWindow(kFullscreenRefusedNotice) == nullptr) windows.Open(kFullscreenRefusedNotice, false);
}

// Can follow a start that stopped between two steps: the flags and null tests limit the releases
// to what was loaded. The windows let go of their resources before the unused ones are freed, and
// saving comes last.
int gcGame::Shutdown() {
    if (IsDesktop() && cursor.sprite) cursor.sprite->Release();
    gameplay.Unload();
    gameplay.Hide();
    UnloadMenuWindows();
    ReleaseWindowResources(true);
    KEL::FreeUnusedResources();
    if (fontsLoaded_) context->fonts.ReleaseTextures();
    if (busyScreenLoaded_) {
        dimmer.Release();
        spinner.Release();
    }
    if (soundsAcquired_) {
        KCSoundResourceStreams source(KEL::g_ResourceManager);
        for (const char* name : {"music", "sounds"}) {
            if (KCSoundGroup* group = context->sounds.FindGroup(name)) {
                group->ReleaseSounds(source);
                group->Clear();
            }
        }
    }
    Save();
    return 1;
}

gcPlayer* gcGame::CreatePlayer(std::wstring name) {
    auto player = std::make_unique<gcPlayer>(playerTemplate);
    player->name = std::move(name);
    // The bare pointer is taken before ownership moves to the manager. It is returned only if the
    // manager accepted the player; on a refusal the caller gets null.
    gcPlayer* created = player.get();
    if (!context->players.AddPlayer(std::move(player))) return nullptr;
    return created;
}

bool gcGame::DeletePlayer(const std::wstring& name) {
    KCPlayerManager& players = context->players;
    std::size_t index = 0;
    while (index < players.players.size() && players.players[index]->name != name) ++index;
    if (index == players.players.size()) return false;
    // Has to be read before the removal, after which the entry is gone from the list.
    const bool wasCurrent = players.current == players.players[index].get();
    players.RemovePlayer(name);
    // The game never plays on as a profile nobody chose: the next one is
    // greeted and kept as current.
    if (wasCurrent && !players.players.empty()) {
        // The index now names the player that followed the deleted one. Of three players, deleting
        // the current first leaves index 0, the former second. Deleting the current third gives
        // min(2, 1) = 1, the new last.
        players.SelectPlayer(players.players[std::min(index, players.players.size() - 1)].get());
    }
    Save();
    return true;
}

bool gcGame::SwitchPlayer(const std::wstring& name) {
    if (!context->players.SelectPlayerByName(name)) return false;
    Save();
    return true;
}

void gcGame::LoseHeart() {
    // Costs a heart only in an edition with hearts, with a current player, and outside the
    // tutorial pack. The game is saved only when health reports a loss.
    if (EditionInt("heart") == 0) return;
    gcPlayer* player = CurrentPlayer();
    if (player == nullptr || IsTutorialPackCurrent()) return;
    if (player->health.LoseHeart()) Save();
}

void gcGame::ChooseCursor(bool gameCursor) {
    cursor.enabled = gameCursor;
    ShowSystemCursor(!gameCursor);
}

void gcGame::SetGroupVolume(const char* group, float volume) {
    // An unknown group is ignored, so a volume may be set even when the sounds are not loaded.
    if (KCSoundGroup* g = context->sounds.FindGroup(group)) g->SetVolume(volume);
}

// Applies everything that depends on who is playing. The windows are refreshed last, when
// progress, trophies and statistics already belong to the new player. A null player changes
// nothing here.
void gcGame::OnCurrentPlayerChanged(KCPlayerManager* /*manager*/, KCPlayer* player) {
    if (player == nullptr) return;
    if (IsDesktop()) ChooseCursor(player->game_cursor);
    gcConfig::Instance()->ApplyDisplayMode();
    SetGroupVolume("music", player->music_volume);
    SetGroupVolume("sounds", player->sound_volume);
    context->packs.RestoreProgress(player);
    gcPlayer* current = dynamic_cast<gcPlayer*>(player);
    RestoreTrophies(current);
    HookStatistics(current);
    RefreshWindows();
}

void gcGame::OnCurrentPlayerRemoved(KCPlayerManager* /*manager*/) {
    trophiesPlayer = 0;
    RefreshWindows();
}

void gcGame::OnPlayersLoaded(KCPlayerManager* manager) {
    if (EditionInt("default_player") != 0 && manager->players.empty()) CreatePlayer(L"player");
    // With a current player there is nothing left to do, as OnCurrentPlayerChanged applies that
    // player's choices. Otherwise the template supplies the cursor and volumes until somebody is
    // chosen.
    if (manager->current != nullptr) return;
    if (!gcConfig::Instance()->IsMobilePlatform()) ChooseCursor(playerTemplate.game_cursor);
    SetGroupVolume("music", playerTemplate.music_volume);
    SetGroupVolume("sounds", playerTemplate.sound_volume);
}

void gcGame::OnSoundVolumeChanged() {
    const gcPlayer* player = CurrentPlayer();
    // Without a player the template's volume applies, the same value OnPlayersLoaded starts with.
    SetGroupVolume("sounds", (player != nullptr ? *player : playerTemplate).sound_volume);
}

void gcGame::OnMusicVolumeChanged() {
    const gcPlayer* player = CurrentPlayer();
    SetGroupVolume("music", (player != nullptr ? *player : playerTemplate).music_volume);
}

void gcGame::OnDisplayModeChanged() { gcConfig::Instance()->ApplyDisplayMode(); }

void gcGame::OnCursorModeChanged() {
    if (!IsDesktop()) return;
    const gcPlayer* player = CurrentPlayer();
    // With no player the game's own cursor is chosen, whatever the template holds.
    ChooseCursor(player == nullptr || player->game_cursor);
}
