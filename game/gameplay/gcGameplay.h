#pragma once
// The level controller: loads a puzzle level from its file, runs it frame by
// frame, takes the level screen's mouse input, applies the rules of play to
// the puzzle's events (sounds, money, mistakes, hints, the win and the loss)
// and ends the level with the finish window or the loss dialogs. It also
// runs the "gameplay::" commands of the rest of the game. One lives inside
// the game object for the whole run.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/bots/G_EFFECT.h"
#include "engine/bots/KCBotList.h"
#include "engine/core/gListener.h"
#include "engine/media/G_SPRITE.h"
#include "game/gameplay/GEElement.h"
#include "game/gameplay/GG_EFFECT_BONUS.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcBoardView.h"
#include "game/gameplay/gcControls.h"
#include "game/gameplay/gcGameplayLinks.h"
#include "game/gameplay/gcGameplayServices.h"
#include "game/gameplay/gcHintFlight.h"
#include "game/gameplay/gcArrow.h"
#include "game/gameplay/gcProcess.h"

class KCEventDispatcher;
class KCLevel;
class KCPack;
class gcPlayer;

// What a finished level hands the finish window.
struct gcLevelResults {
    bool inapp = false;
    float time = 0.0f;
    std::int32_t mistakes = 0;
    std::uint32_t hintsEarned = 0;
    std::uint32_t hintsAvailable = 0;
    std::uint32_t hintsUsed = 0;
    std::int32_t money = 0;
    // The solved picture, taken at the win: columns x rows cells, row by
    // row, 1 for a filled cell and 0 for an empty one.
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<std::uint8_t> picture;
};

// The finish windows ("GP_Finish", "Tutorial_Finish") take the results
// through this interface; a window without it gets none.
class gcFinishResultsReceiver {
public:
    virtual ~gcFinishResultsReceiver() = default;
    virtual void SetResults(const gcLevelResults* results) = 0;
};

class gcGameplay : public gcControl_Delegate, public KEL::gListener {
public:
    using Tokens = std::deque<std::string>;

    static constexpr float kDialogDelay = 2.0f;
    static constexpr float kMusicDipVolume = 0.1f;
    static constexpr int kRefillHints = 4;

    // The in-app flag comes from the edition's "inapp" (read now); the rule
    // listeners register last, after the process and the clue model.
    gcGameplay(KCEventDispatcher& events, const gcGameplayLinks& links, const gcGameplayServices& services);
    ~gcGameplay() override;
    gcGameplay(const gcGameplay&) = delete;
    gcGameplay& operator=(const gcGameplay&) = delete;

    // Start-up (loader thread): the "settings" document's money and hint
    // defaults (always true); the controls' documents; the "effects"
    // document.
    bool LoadSettings();
    bool LoadControls();
    bool LoadEffects();

    // The level lifecycle.
    bool LoadLevel(const std::string& path);
    bool Unload();
    // Starts the loaded level over; nothing without one.
    void Restart();
    void Show();
    void Hide();
    void Pause();
    void Resume();
    // Ends the level once with a win or a loss.
    void Finish(bool win);
    void SecondChance();

    // 0 when the level ran, -1 when it is not active or paused.
    int Update();
    void Draw();

    // Input from the game object.
    int OnMouseDown(int button);
    int OnMouseMove();
    // The release over the level screen (the game object calls it when the
    // level takes input): the controls, then the selection is applied with
    // the released button's tool.
    int OnMouseUp(int button);
    GEElement::Type ToolForButton(int button) const;
    GEElement::Type ToolForHeldButtons() const;
    void OnControl(int id) override;

    // The commands after "gameplay".
    void OnMessage(Tokens tokens);
    void OnMessageText(const std::string& text);

    // The heart a lost level costs, taken at most once per level: leaving or
    // restarting a level that has already cost one takes no second heart.
    void LoseHeartOnce();
    // The store may offer "refill_hint".
    bool CanRefillHints() const;
    // Asks "Confirm_SecondChance" (false when that window is not loaded).
    bool OfferSecondChance();
    // Whether the level takes presses and releases now.
    bool TakesInput() const { return active && !paused && !inputBlocked; }

    // The rules (listeners of the process's events) and the hint.
    void OnCellRight(gcElement* cell);
    void OnCellWrong(gcElement* cell);
    void OnOpenDone(const gcProcess::CellList* cells);
    void OnOpenDoneWithErrors(const gcProcess::CellList* cells);
    void OnOpenUndone(const gcProcess::CellList* cells);
    void UseHint();
    void OnHintArrived(gcElement* cell);
    void StartBonusReward(gcElement* cell);

    bool IsTutorialLevel() const;
    gcPlayer* CurrentPlayer() const;
    KCPack* CurrentPack() const;
    KCLevel* CurrentLevel() const;

    // Rule defaults and their current copies.
    std::int32_t defaultAllowance = 6;
    std::uint32_t defaultMaxHints = 4;
    std::int32_t defaultMoneyPerCell = 0;
    std::int32_t defaultMoneyPerBonus = 0;
    std::int32_t allowance = 6;
    std::uint32_t maxHints = 4;
    std::int32_t moneyPerCell = 0;
    std::int32_t moneyPerBonus = 0;

    std::string levelPath;
    gcLevelResults results;
    gcBoardSettings board;
    KCBotList bots;  // the finish-window and music-restore timers of a win
    std::vector<G_EFFECT_BASE*> effects;  // owned: hint and bonus flights
    gcGameplayServices services;
    gcGameplayLinks links;
    gcProcess process;
    gcBoardView view;
    gcControls controls;
    // The tutorial's arrow (the "arrow" messages).
    gcArrow arrow;
    KEL::G_SPRITE backgroundSprite;
    bool pointerOnBoard = false;
    bool active = false;
    bool paused = false;
    bool finished = false;
    bool inputBlocked = false;
    gcHintFlight hintFlight;
    GG_EFFECT_BONUS bonusTemplate;
    std::vector<GG_EFFECT_BONUS*> bonuses;  // owned, running rewards
    // Whether the music was lowered for the win and waits to come back.
    bool musicDipped = false;
    // Whether this level has cost its heart.
    bool heartTaken = false;

private:
    void ResetLevelState();
    // Sizes the pack's background to the screen, repeating a smaller picture.
    void FitBackground();
    void Win();
    void Lose();
    void RecordWin();
    // The board's picture into the results (its filled cells).
    void RecordPicture();
    void RecordLoss();
    void UnlockAfterWin(KCLevel* level, KCPack* pack);
    void SetPointerOnBoard(bool on);
    void UpdateEffects();
    void DrawEffects();
    void RestoreEffects();
    void ReleaseEffects();
    // Ends every flight and reward without its callbacks.
    void DropEffects();
    void PlaySound(const char* name) const;
    int PlayerItem(const char* item) const;
    void ReadAllowance();
    std::string EditionText(const char* key) const;
    int EditionInt(const char* key) const;

    // Windows of the finish and the loss.
    KCWindowManager* Windows() const { return services.windows; }
    const char* FinishWindowName() const;
    void ShowFinishWindow();
    void RestoreMusicVolume();
    void PrepareRestartConfirm();
    // The lost-level confirmation's text label (2) keeps its loaded text as
    // a printf-style format and shows the hearts left through it.
    void ShowHeartsLeft(int hearts);
    void OpenConfirm(const char* name, void (*answer)(void*, int));
    void AnswerRestart(bool restart, int shop);
    void GoToLevels();
    void GoToLevelsAndShop();

    static void HintCallback(void* self);
    static void OnHintFlightEnd(void* self, gcElement* cell);
    static void OnBonusArrived(void* self, GG_EFFECT_BONUS* reward);
    static void OnBonusDone(void* self, GG_EFFECT_BONUS* reward);
    static int OnFinishTimer(void* self);
    static int OnMusicTimer(void* self);
    static void OnSecondChanceAnswer(void* self, int answer);
    static void OnSecondChanceBuyAnswer(void* self, int answer);
    static void OnRestartFinishAnswer(void* self, int answer);
    static void OnHealthEmptyAnswer(void* self, int answer);
    static void PauseFromWindow(void* self);
    static void GoToLevelsFromFade(void* self);
    static void GoToLevelsAndShopFromFade(void* self);

    // Ends the player's drag on the board: the selection goes without its
    // events and the round drop-drag button returns to its rest colour.
    void EndDrag();
    // What each revealed cell paid (money, and whether it earned a hint), so
    // that a reveal taken back gives back what it paid.
    struct CellPay {
        std::int64_t money = 0;
        bool hint = false;
    };
    void TakeBackPay(const gcProcess::CellList* cells);

    KCEventDispatcher& events_;
    std::unordered_map<const gcElement*, CellPay> paid_;
    // A hint is flying: the hint button waits for its arrival.
    bool hintFlying_ = false;
    bool hintSpent_ = false;  // the flying hint was taken from the count
    KCLevel* playedLevel_ = nullptr;  // the level whose play counts were raised
    std::wstring heartsLeftFormat_;    // label 2 of "Confirm_Restart_Finish" as loaded
};
