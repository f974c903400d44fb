#pragma once
// The game controller: builds the game's services on the loader thread
// (Init), runs the game phase's frame (Update, Draw), routes input to the
// windows and the level, follows the player manager (current player,
// profiles loaded), listens to the volume, display-mode and cursor events,
// keeps the hearts' countdown, and saves and shuts the game down.
//
// Its trophies and statistics are in gcGameTrophies.cpp, its purchases and
// advertising in gcGamePurchases.cpp, its commands and navigation in
// gcGameCommands.cpp. The tutorial is reached through the small private
// step marked "joins with ...".
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Closure.h"
#include "engine/core/gListener.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE.h"
#include "engine/media/KCCursor.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/G_TROPHY.h"
#include "game/progress/KCAdRegistry.h"
#include "game/progress/KCGameCenter_Delegate.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/KCStoreManager.h"
#include "game/progress/KC_IGP_WRAPPER_I.h"
#include "game/progress/KIAdWrapper.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenLinks.h"

class gcContext;
class KCFontLibrary;
class KCStoreItem;
class KCStringTable;
struct KCProperty;

class gcGame : public KC_IGP_DELEGATE,
               public KIAdDelegate,
               public KIPlayerManagerDelegate,
               public KCGameCenter_Delegate,
               public KEL::gListener,
               public gcGameplayHost,
               public gcScreenHost {
public:
    static constexpr const char* kAllTrophies = "achievements_txt_alltrophies_name";
    static constexpr const char* kTrophyWindow = "Trophy_Get";
    static constexpr const char* kPurchaseSuccessWindow = "purchase_success";
    static constexpr const char* kPurchaseFailWindow = "purchase_fail";
    // The notices that the profiles could not be read (the file was kept
    // aside, or in place) or that a save file (the profiles, the settings)
    // cannot be written; each names the file it is about.
    static constexpr const char* kUnreadableNotice = "Players_Unreadable";
    static constexpr const char* kUnsavedNotice = "Players_Unsaved";
    // The notice that the saved settings could not be read (kept aside, or in
    // place); it names the file.
    static constexpr const char* kSettingsUnreadableNotice = "Settings_Unreadable";
    // The notice that the desktop did not grant full screen.
    static constexpr const char* kFullscreenRefusedNotice = "Fullscreen_Refused";

    static constexpr const char* kSoundListName = "data/share/main/other sound.xml";
    static constexpr const char* kCursorName = "data/share/main/other gCursor.xml";
    static constexpr const char* kFontListName = "data/share/font fonts.xml";
    static constexpr const char* kBusyScreenName = "data data.xml";

    // Points into the settings singleton's context and registers the event
    // table (ids 3, 2, 1, 0) with its dispatcher.
    gcGame();
    virtual ~gcGame();
    gcGame(const gcGame&) = delete;
    gcGame& operator=(const gcGame&) = delete;

    // The start-up steps in their order (loader thread). False at the first
    // failing step, or when the loader was asked to stop between steps. A
    // missing player template or sound list is the fatal load error.
    bool Init();
    // Releases every loaded window's resources and loads those of the first
    // screen's windows (and the cursor's texture on desktops); a window that
    // is not loaded is skipped. The other menu windows load their resources
    // when they are first opened. Always true.
    bool PreloadMenuWindows();
    // Releases the menu windows' resources. Always true.
    bool UnloadMenuWindows();
    // The menu windows in their order (the title windows on desktops only).
    std::vector<const char*> MenuWindowNames() const;
    // The windows loaded before the first screen shows: the title's on
    // desktops, else the packs screen's, which comes first there.
    std::vector<const char*> FirstScreenWindowNames() const;

    // The game phase's frame. While a purchase is busy only the spinner runs.
    int Update();
    void Draw();
    // Input from the application: nothing while busy; the windows get every
    // key, the level only the mouse buttons 1, 2 and 4. Always 1.
    int OnMouseDown(int key);
    int OnMouseUp(int key);
    int OnMouseMove();

    // Copies the live progress into the current player, writes "players.xml"
    // (only when the profiles loaded) and the per-user "game.xml". 1.
    int Save();
    // Releases what the start-up acquired (only what it did acquire), then
    // saves. 1.
    int Shutdown();
    // The desktop did not grant full screen (the game stays in a window): the
    // player is told with the full-screen notice at the next update of the
    // game phase.
    void TellFullscreenRefused() { fullscreenRefused_ = true; }

    // A copy of the template with the name, appended to the profiles and
    // selected when it is the only one; null (nothing changes) when a player
    // of exactly that name exists.
    gcPlayer* CreatePlayer(std::wstring name) override;
    // Deletes the profile of that name and saves. When it was the current
    // one, the profile that followed it in the list (the last one when it
    // was last) becomes current; with none left none is. False, changing
    // nothing, when no profile bears the name.
    bool DeletePlayer(const std::wstring& name) override;
    // Makes the profile of that name current and saves at once; false,
    // changing nothing, when no profile bears the name.
    bool SwitchPlayer(const std::wstring& name) override;
    // With hearts in the edition, a current player and no tutorial pack
    // current: the player loses a heart, and the game saves when it did.
    void LoseHeart() override;
    // The level controller's saving.
    void SaveGame() override { Save(); }
    // The in-level windows' heart: at most one per level.
    void LoseLevelHeart() override { gameplay.LoseHeartOnce(); }
    // The tutorial of the current level, for the level controller.
    void ShowTutorialStep(int step) override;
    void NextTutorialStep() override;
    void CloseTutorial() override;
    // The current player, or null.
    gcPlayer* CurrentPlayer() const;

    // KIPlayerManagerDelegate.
    void OnCurrentPlayerChanged(KCPlayerManager* manager, KCPlayer* player) override;
    void OnPlayersLoaded(KCPlayerManager* manager) override;
    // The current player was removed: the loaded windows are refreshed and
    // the player whose trophies were recomputed is forgotten.
    void OnCurrentPlayerRemoved(KCPlayerManager* manager) override;

    // --- Trophies and statistics (gcGameTrophies.cpp) ---
    // After a won level: the training (when every tutorial pack is fully
    // starred; never without tutorial packs), every regular pack, the rows
    // without hints and without errors, the best time, the three-star levels
    // and the money maximum are reported, each completed trophy granted.
    // Nothing without a current player.
    void CheckLevelTrophies() override;
    // A statistic's value reported to one trophy (unsigned), granted when
    // that completes it.
    void ReportTrophy(const std::string& trophy, int value) override;
    // The trophy's bonus to the current player's money, the trophy to the
    // "Trophy_Get" popup (queued once per trophy), then the all-trophies
    // trophy when this grant completed the set. Nothing for an unknown name.
    void GrantTrophy(std::string name);
    // Every trophy's achieved flag recomputed from the player's progress,
    // without bonuses or popups. Nothing for null or for the player
    // recomputed last (remembered by serial number).
    void RestoreTrophies(gcPlayer* player);
    // Every trophy but the all-trophies one is achieved (true for none).
    bool AreAllTrophiesAchieved() const;
    // The current player's statistic changed: EV_STATISTIC_CHANGED with the
    // key and the property, at once.
    void OnStatisticChanged(std::string key, const KCProperty* property);
    // The change callback of the player's "statistic" map: this object's
    // OnStatisticChanged (taken off every other player's map).
    void HookStatistics(gcPlayer* player);

    // --- Purchases and advertising (gcGamePurchases.cpp) ---
    // KC_IGP_DELEGATE.
    void OnProductsUpdated() override;
    // Busy: the spinner runs, input is ignored.
    void OnPurchaseStarted() override;
    // Not busy; a failed (not cancelled) "second_chance" offers the chance
    // again; "purchase_fail" opens unless this purchase succeeded.
    void OnPurchaseFailed(const KS_PRODUCT* product, bool cancelled) override;
    // "purchase_success" opens and applies the product when it closes (at
    // once, without that window); the windows refresh, the first purchase
    // hides the banners for good, and the game saves.
    void OnPurchaseSucceeded(const KS_PRODUCT* product) override;
    // Applies `lastProduct` to the packs or the current player and saves:
    // "pack*" unlocks the regular packs sold by it, "life_refill" fills the
    // hearts, "life*" and "error*" go to the next store step, "second_chance"
    // continues the lost level with one heart back.
    void ApplyPurchase();
    // The store item of that name that gives more than the current player
    // owns, or an endless one; null without a current player.
    KCStoreItem* FindNextStoreItem(std::string name) override;
    // Buys a store item with the current player's coins: what it sells is
    // applied at once, in a level or not ("life_refill" fills the hearts;
    // "life" raises the maximum, fills the hearts and reports the hearts
    // trophy; the level hears "gameplay::buy::" + name), the price comes
    // off the coins and the game saves. False, changing nothing, without a
    // player, with too few coins, or when the item would give nothing now
    // (hearts already full, hints outside a level or not spent).
    bool BuyWithCoins(const KCStoreItem& item) override;
    // Whether buying the store item of that name would give the current
    // player something now.
    bool WouldGive(const std::string& name) const override;
    // The level controller's purchases: the product's price text ("" when
    // it is not confirmed) and its purchase (false when it cannot start,
    // also while another one is pending).
    std::wstring ProductPrice(const std::string& product) override;
    bool BuyProduct(const std::string& product) override;

    // KIAdDelegate.
    void OnAdReward(int amount, const std::string& currency) override;
    void OnAdOpened(int provider) override;
    void OnHideAds(int provider) override;
    void OnAdClosed(int provider) override;
    void OnAdReady(int provider, int kind, const std::string& placement) override;
    void OnOfferAvailable(int provider, const std::string& offer) override;
    // KCGameCenter_Delegate: ads may show; a remembered interstitial is
    // asked for.
    void OnGameCenterSignedIn() override;
    void OnGameCenterChanged() override;

    // The advertising requests (all without effect when no provider is
    // registered).
    void ShowInterstitial(std::string event);
    void ShowBanner();
    void HideAds();
    void PrepareAds();

    // The event handlers (EV_SOUND_VOLUME, EV_MUSIC_VOLUME, EV_DISPLAY_MODE,
    // EV_CURSOR_MODE).
    void OnSoundVolumeChanged();
    void OnMusicVolumeChanged();
    void OnDisplayModeChanged();
    void OnCursorModeChanged();

    // The purchase spinner and its backdrop from "data data.xml", only when
    // the edition sells through a store ("inapp"); false when that document
    // or its "purchase" element is missing.
    bool LoadBusyScreen();

    // Draws the game's own cursor or not, and shows or hides the system
    // cursor (on the main thread) so that it is visible exactly when the
    // game's cursor is not drawn.
    void ChooseCursor(bool gameCursor);

    // Whether a level is running, unsolved and not paused (the focus loss
    // pauses it then).
    bool IsLevelRunning() const;
    // Whether a level is loaded, whether it is paused, and whether it may
    // take more hints.
    bool IsLevelActive() const override { return gameplay.active; }
    bool IsLevelPaused() const override { return gameplay.paused; }
    float LevelProgress() const override { return gameplay.active ? gameplay.process.GetProgress() : 0.0f; }
    bool CanRefillHints() const override { return gameplay.CanRefillHints(); }

    // Commands and navigation (gcGameCommands.cpp).
    //
    // Runs a command of tokens joined by "::" at once by its first token:
    // "gameplay" hands the rest to the level controller, "windows" to
    // RunWindowsCommand; anything else (and the empty command) is ignored.
    void SendCommand(std::string command) override;
    // The first token of a command (empty for the empty command) and the
    // tokens after it; empty tokens stay.
    static std::deque<std::string> SplitCommand(const std::string& command, std::string* receiver);
    // "open" or "close" followed by a window name (with the window's effect).
    void RunWindowsCommand(std::deque<std::string> tokens);
    // The menu's screen groups, each with the menu bars.
    void ShowPacks() override;
    void ShowLevels(bool instant) override;
    void ShowTrophies() override;
    void ShowTutorials() override;
    // Leaves the level for the level list: the level list shows, which
    // closes the level and its windows.
    void LeaveLevelForLevels() override;
    // Hides the title and screen windows of every group but this one.
    void HideOtherScreens(const std::string& groupKey);
    // Closes a loaded level with its windows, then opens "Back", "Sidebar"
    // and the bars.
    void ShowMenuBars();
    // Hides "Back" and the bars at once.
    void CloseHud() override;
    // Hides the level screens and the bars at once; `then` is called when
    // the first of the bars that was open has closed, or at once when none
    // was open.
    void CloseLevelScreens(Closure<void()> then) override;
    // Selects and loads the level ("pack.level"), shows it and starts its
    // intro, tutorial or the tutorial question; false when it cannot load.
    bool StartLevel(const std::string& levelName) override;
    bool ShouldOfferTutorial();
    void OnTutorialQuestion(int answer);

    KCCursor cursor;
    gcPlayer playerTemplate;
    KCFontLibrary* fonts = nullptr;
    KCStringTable* strings = nullptr;
    gcContext* context = nullptr;
    bool busy = false;
    bool purchaseSucceeded = false;
    bool adsReady = false;
    bool interstitialPending = false;
    KEL::G_ANIMATION spinner;
    KEL::G_SPRITE dimmer;
    std::vector<int> interstitialQueue;
    std::vector<int> bannerQueue;
    const KS_PRODUCT* lastProduct = nullptr;
    // The store and the advertising providers (the process-wide ones; tests
    // may point them elsewhere).
    KCStoreManager* storeManager = &KCStoreManager::Instance();
    KCAdRegistry* adRegistry = &KCAdRegistry::Instance();
    // The serial of the player whose trophies were recomputed last (0: none).
    std::uint64_t trophiesPlayer = 0;
    // The level controller, linked to the context's services and the
    // edition's gameplay documents.
    gcGameplay gameplay;

private:
    // The start-up steps, in Init's order.
    bool LoadPlayerTemplate();
    bool LoadPacks();
    bool LoadSounds();
    bool LoadTrophies();
    bool LoadFonts();
    bool LoadPlayers();
    bool LoadPurchases();    // edition "inapp"
    bool LoadAds();          // edition "ad"
    bool BuildTutorial();    // joins with the tutorial manager
    bool LoadStore();
    bool LoadLeaderboards();
    bool LoadCursor();
    bool LoadWindows();
    bool LoadGameplay();

    void SetGroupVolume(const char* group, float volume);
    // KCWindow::OnRefresh on every loaded window.
    void RefreshWindows();
    // Reports to a trophy and grants it when that completed it.
    void ReportAndGrant(const std::string& trophy, const KS_TROPHY_VALUE& value);
    // The answer of "purchase_success": the product is applied.
    static void OnPurchaseWindowClosed(void* self, int answer);
    // The wrapper of a registered provider, or null.
    KIAdWrapper* Provider(int id) const;
    // Asks the providers of the queue, last first, until a registered one
    // takes the request (which then leaves the queue).
    void RequestFromQueue(std::vector<int>& queue, int kind, const std::string& placement);
    // Releases the resources of every loaded window that holds them; at
    // shutdown also of windows caught in an opening or closing.
    void ReleaseWindowResources(bool atShutdown);
    // Whether the current pack is a tutorial pack.
    bool IsTutorialPackCurrent() const;
    // Closes a loaded level: it unloads, its board hides and the windows that
    // stand over it (the pause menu and what it opened, the finish screens)
    // close at once.
    void CloseLevel();
    // The hearts filled to the maximum (pending refills dropped); with
    // `raised`, the maximum was raised: the hearts trophy hears it.
    void FillHearts(gcPlayer& player, bool raised);
    // Opens the pending notices, one window at a time, each once per run:
    // the unreadable settings, the unreadable profiles, then a save file
    // that cannot be written.
    void ShowPlayersNotice();
    // Opens the full-screen notice when a refusal waits to be told and the
    // notice is not open already.
    void ShowFullscreenNotice();
    // Queues the notice that the file cannot be saved, unless one was given
    // or is waiting.
    void TellUnsaved(const std::string& path);
    // The range of the hearts' maximum a player of this data set can reach.
    gcHeartLimits HeartLimitsOfData() const;

    // What the start-up acquired, so the shutdown releases only that.
    bool soundsAcquired_ = false;
    bool fontsLoaded_ = false;
    bool busyScreenLoaded_ = false;
    // The notices: the file each one names ("" none pending), and whether
    // each was shown already.
    std::string settingsNotice_;
    std::string unreadableNotice_;
    std::string unsavedNotice_;
    bool unreadableTold_ = false;
    bool unsavedTold_ = false;
    bool fullscreenRefused_ = false;  // a refusal waits to be told
};
