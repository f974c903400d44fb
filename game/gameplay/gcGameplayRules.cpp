// The rules of play of the level controller: what every revealed cell gives,
// the mistakes of each open command, hints, the bonus reward, the win and
// the loss with what they record, and the windows that follow them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/bots/KCBot.h"
#include "engine/bots/KelEffects.h"
#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelFormat.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/sound/KCSoundGroup.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/gameplay/gcBot_Elements.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/gcPlayer.h"

namespace {

// Money amounts come from data: a sum holds at the int range's ends instead
// of overflowing.
void AddMoney(std::int32_t& total, std::int64_t amount) {
    // The sum is made in 64 bits and then cut to the int range: 2,147,483,600 plus 100 gives
    // 2,147,483,700, which is stored as 2,147,483,647. Negative amounts work the same way, and
    // TakeBackPay relies on that.
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    total = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// A null list counts as no mistakes, so the open handlers can pass on what they were given. The
// list's own cells must not be null.
int CountWrong(const gcProcess::CellList* cells) {
    if (cells == nullptr) return 0;
    return static_cast<int>(std::count_if(cells->begin(), cells->end(), [](const gcElement* c) { return !c->correct; }));
}

// Answers null for a null item, so callers can pass a level that may not exist and test only the
// property.
KCProperty* Property(KEL::KCPagesItem* item, const char* key) {
    return item != nullptr ? item->GetProperty(key) : nullptr;
}

}  // namespace

// --- cells --------------------------------------------------------------------

void gcGameplay::OnCellRight(gcElement* cell) {
    // A correctly marked empty cell only makes its sound: it pays nothing, gets no entry in paid_
    // and does not lead to a hint.
    if (cell->type != GEElement::FILLED) {
        PlaySound("emptytileclick");
        return;
    }
    PlaySound("fulltileclick");
    // The entry starts at zero when it is new. Everything this cell gives is added to it, because
    // TakeBackPay subtracts exactly what is noted here.
    CellPay& pay = paid_[cell];
    AddMoney(results.money, moneyPerCell);
    AddMoney(view.money.money, moneyPerCell);
    pay.money += moneyPerCell;
    if (cell->bonus) {
        StartBonusReward(cell);
        // The bonus is noted as paid now, although view.money gets it only when the flight
        // arrives. If the reveal is taken back before that, the view goes down first and the
        // arrival evens it out.
        pay.money += moneyPerBonus;
    }
    if (results.hintsAvailable < maxHints) {
        // The thresholds split the progress into maxHints + 1 equal parts. With maxHints 4 the
        // step is 0.2, so the first hint needs progress above 0.2 and the second above 0.4.
        // hintsEarned counts hints gained rather than hints left, so spending one does not lower
        // the next threshold.
        const float threshold = (1.0f / (static_cast<float>(maxHints) + 1.0f)) * static_cast<float>(results.hintsEarned + 1);
        if (process.GetProgress() > threshold) {
            // With the in-app flag set, play earns no hints and the counts stay as they are; the
            // button is still refreshed.
            if (!results.inapp) {
                ++results.hintsEarned;
                ++results.hintsAvailable;
                pay.hint = true;
            }
            controls.SetHintCount(static_cast<int>(results.hintsAvailable));
        }
    }
}

void gcGameplay::OnCellWrong(gcElement* cell) {
    PlaySound("errorclick");
    // A wrong move on a filled cell still pays the cell's money outside the tutorial, but starts
    // no bonus and earns no hint. The mistake itself is counted in OnOpenDoneWithErrors, once the
    // whole open command is over.
    if (!IsTutorialLevel() && cell->type == GEElement::FILLED) {
        AddMoney(results.money, moneyPerCell);
        AddMoney(view.money.money, moneyPerCell);
        paid_[cell].money += moneyPerCell;
    }
}

void gcGameplay::OnOpenDone(const gcProcess::CellList* /*cells*/) {
    // The win is tested once the command has finished, so every cell of a drag has been paid
    // before the results are recorded.
    if (process.GetProgress() >= 1.0f) Finish(true);
}

void gcGameplay::OnOpenDoneWithErrors(const gcProcess::CellList* cells) {
    const bool tutorial = IsTutorialLevel();
    if (!tutorial) results.mistakes += CountWrong(cells);
    // The loss is tested before the win: a move that completes the board but uses up the allowance
    // loses the level. With an allowance of 6, five earlier mistakes and two new ones make 7,
    // which is a loss.
    if (results.mistakes >= allowance) {
        Finish(false);
        return;
    }
    // A tutorial move with errors does not win here, even at full progress; OnOpenDone gives the
    // win after a move without errors.
    if (tutorial) return;
    if (process.GetProgress() >= 1.0f) Finish(true);
}

void gcGameplay::OnOpenUndone(const gcProcess::CellList* cells) {
    // Pay is returned on every level, but mistakes only outside the tutorial, because tutorial
    // moves never added any.
    TakeBackPay(cells);
    if (IsTutorialLevel()) return;
    results.mistakes = std::max(0, results.mistakes - CountWrong(cells));
}

// Coins and hints come only from cells that stay revealed: a reveal taken
// back (the tutorial's undo of a wrong move) gives back its coins, and the
// hint it earned while that hint is still unused. The earned count falls
// with it, so the same progress earns it again.
void gcGameplay::TakeBackPay(const gcProcess::CellList* cells) {
    if (cells == nullptr) return;
    bool hintTaken = false;
    for (const gcElement* cell : *cells) {
        const auto found = paid_.find(cell);
        if (found == paid_.end()) continue;
        // The entry is copied before the erase, which makes the iterator invalid. Once it is gone,
        // a second undo of the same cell takes nothing, and a new reveal starts from zero.
        const CellPay pay = found->second;
        paid_.erase(found);
        AddMoney(results.money, -pay.money);
        AddMoney(view.money.money, -pay.money);
        // Hints are a plain count, so any hint still left stands for the one this cell earned. At
        // zero nothing is taken and hintsEarned stays, so the player cannot earn the spent hint a
        // second time.
        if (pay.hint && results.hintsAvailable > 0) {
            --results.hintsAvailable;
            if (results.hintsEarned > 0) --results.hintsEarned;
            hintTaken = true;
        }
    }
    if (hintTaken) controls.SetHintCount(static_cast<int>(results.hintsAvailable));
}

// --- the bonus reward -----------------------------------------------------------

void gcGameplay::StartBonusReward(gcElement* cell) {
    // The results get the bonus at once, so a win recorded while the reward is still flying
    // already includes it.
    AddMoney(results.money, moneyPerBonus);
    auto* reward = new GG_EFFECT_BONUS(bonusTemplate);
    // The copy is restored before its flight starts; OnBonusDone and DropEffects match this with
    // Release before they delete it.
    reward->Restore();
    bonuses.push_back(reward);
    // The flight is a separate object kept in effects, while the reward stays in bonuses. Both
    // callbacks get this controller as their user pointer.
    effects.push_back(reward->StartFlight(cell->transform.position.x, cell->transform.position.y, this,
                                          &gcGameplay::OnBonusArrived, &gcGameplay::OnBonusDone));
}

void gcGameplay::OnBonusArrived(void* self, GG_EFFECT_BONUS* reward) {
    auto* level = static_cast<gcGameplay*>(self);
    // Only the view's counter is raised here, since StartBonusReward has already put the bonus
    // into the results.
    AddMoney(level->view.money.money, level->moneyPerBonus);
    reward->SetValue(level->moneyPerBonus);
}

void gcGameplay::OnBonusDone(void* self, GG_EFFECT_BONUS* reward) {
    auto* level = static_cast<gcGameplay*>(self);
    auto& list = level->bonuses;
    const auto found = std::find(list.begin(), list.end(), reward);
    // A reward that is not in the list is left alone, so it cannot be deleted twice. After this
    // call the pointer is dead and its caller must not use it.
    if (found == list.end()) return;
    list.erase(found);
    reward->Release();
    delete reward;
}

// --- hints ----------------------------------------------------------------------

void gcGameplay::HintCallback(void* self) { static_cast<gcGameplay*>(self)->UseHint(); }

void gcGameplay::UseHint() {
    // While a hint is flying no cell is picked, so another press only refreshes the button and
    // leaves.
    gcElement* cell = hintFlying_ ? nullptr : process.PickHintCell();
    if (cell == nullptr || !active || finished) {
        controls.SetHintCount(static_cast<int>(results.hintsAvailable));
        return;
    }
    events_.Post(EV_HINT_STARTED);
    // The board keeps taking the player's drags while the hint flies: a drag
    // made meanwhile is applied as at any other time. Only the hint button
    // waits for the arrival.
    hintFlying_ = true;
    if (gcControl_ButtonHint* button = controls.Hint()) button->flying = true;
    // An in-app level does not count its hints here. The test above zero also keeps the unsigned
    // count from wrapping around.
    const bool spent = !results.inapp && results.hintsAvailable > 0;
    if (spent) {
        ++results.hintsUsed;
        --results.hintsAvailable;
    }
    controls.SetHintCount(static_cast<int>(results.hintsAvailable));
    // This must be set before the flight starts: without a "hint" animation OnHintArrived runs
    // inside this very call and reads it to know whether there is a hint to give back.
    hintSpent_ = spent;
    const auto found = board.animations.find("hint");
    if (found != board.animations.end()) {
        effects.push_back(hintFlight.Start(found->second, cell, this, &gcGameplay::OnHintFlightEnd));
    } else {
        OnHintArrived(cell);  // nothing to fly: the cell opens at once
    }
}

void gcGameplay::OnHintFlightEnd(void* self, gcElement* cell) { static_cast<gcGameplay*>(self)->OnHintArrived(cell); }

void gcGameplay::OnHintArrived(gcElement* cell) {
    const auto found = board.animations.find("hint");
    if (found != board.animations.end()) hintFlight.Arrive(found->second);
    // The flag and the button are freed before the early returns below; otherwise a hint that ends
    // without opening a cell would block the button for good.
    hintFlying_ = false;
    if (gcControl_ButtonHint* button = controls.Hint()) button->flying = false;
    // A level that ended meanwhile takes no hint.
    if (!active || finished) return;
    // The player's own drag may have revealed the hint's cell (or be
    // revealing it) during the flight: the hint opens another one, and gives
    // itself back when none is left.
    gcElement* target = cell;
    if (target == nullptr || target->opened || target->IsBusy()) target = process.PickHintCell();
    if (target == nullptr) {
        // Only a hint that was really taken is returned. With 3 available and 0 used, the start
        // made it 2 and 1, and this makes it 3 and 0 again.
        if (hintSpent_) {
            --results.hintsUsed;
            ++results.hintsAvailable;
        }
        hintSpent_ = false;
        controls.SetHintCount(static_cast<int>(results.hintsAvailable));
        return;
    }
    hintSpent_ = false;
    process.OpenCell(gcCellPoint{target->column, target->row});
    if (gcPlayer* player = CurrentPlayer()) {
        // The statistic is raised first because the trophy report below reads the new total from
        // it.
        player->AddStatistic("hint_use", 1);
        events_.Post(EV_HINT_USED, true);
        if (services.host != nullptr) {
            services.host->ReportTrophy("achievements_txt_hints01_name", player->GetStatistic("hint_use"));
        }
    } else {
        events_.Post(EV_HINT_USED, true);
    }
}

bool gcGameplay::CanRefillHints() const {
    // A refill needs a player, an empty hint count and a "hint_start" item above zero; hints still
    // in hand rule it out.
    return CurrentPlayer() != nullptr && results.hintsAvailable == 0 && PlayerItem("hint_start") > 0;
}

// --- effects --------------------------------------------------------------------

void gcGameplay::UpdateEffects() {
    KEL::UpdateEffects(effects);
    const auto found = board.animations.find("hint");
    if (found != board.animations.end()) hintFlight.Update(found->second);
    // The loop runs over a copy because OnBonusDone erases the reward from bonuses and deletes it,
    // which would break a walk over the list itself.
    for (GG_EFFECT_BONUS* reward : std::vector<GG_EFFECT_BONUS*>(bonuses)) reward->Update();
}

void gcGameplay::DrawEffects() {
    const auto found = board.animations.find("hint");
    if (found != board.animations.end()) hintFlight.Draw(found->second);
    // Rewards are drawn after the hint flight, so they lie over it where the two meet.
    for (GG_EFFECT_BONUS* reward : bonuses) reward->Draw();
}

void gcGameplay::RestoreEffects() {
    hintFlight.Restore();
    for (GG_EFFECT_BONUS* reward : bonuses) reward->Restore();
}

void gcGameplay::ReleaseEffects() {
    hintFlight.Release();
    for (GG_EFFECT_BONUS* reward : bonuses) reward->Release();
}

void gcGameplay::DropEffects() {
    // The flights go before the rewards that started them, so none outlives its reward. As no
    // callback runs, the view does not get a bonus still on its way, and hintFlying_ keeps its
    // value here.
    for (G_EFFECT_BASE* effect : effects) delete effect;
    effects.clear();
    for (GG_EFFECT_BONUS* reward : bonuses) {
        reward->Release();
        delete reward;
    }
    bonuses.clear();
    const auto found = board.animations.find("hint");
    // The hint animation belongs to the board and outlives the flight, so it has to be stopped and
    // hidden by hand.
    if (found != board.animations.end()) {
        found->second.playing = false;
        gcHintFlight::SetVisible(found->second, false);
    }
}

// --- the win ----------------------------------------------------------------------

void gcGameplay::Win() {
    inputBlocked = true;
    const KCProperty* endTime = board.settings.Find("end_level_time");
    const float t = endTime != nullptr ? endTime->asFloat : 0.0f;
    // The result comes as soon as the sweep has crossed the board and its
    // last sparkle has played: the player never waits on a still board.
    float sweepEnd = gcBot_ElementsEffect_Line::Duration(t);
    const auto sweep = board.animations.find("end_level");
    if (sweep != board.animations.end()) {
        process.AddEffectBot(new gcBot_ElementsEffect_Line(process.List(gcProcess::kFilledCells), &sweep->second, t, 0.0f));
        // The wait covers the sweep and one full sparkle: a sweep of 1.5 and a sparkle of 0.5 give
        // a timer of 2.0. Without the "end_level" animation the timer keeps the sweep's duration
        // alone.
        sweepEnd += gcAnimationLength(sweep->second);
    }
    // The timer delays only the window. The recording, the hand-over and the save below run now,
    // so the results are complete long before they are shown.
    auto* finishTimer = new KEL::KCBot_Tick(sweepEnd, 0.0f);
    finishTimer->completionUser = this;
    finishTimer->completionFn = &gcGameplay::OnFinishTimer;
    finishTimer->owner = &bots;
    bots.objects.push_back(finishTimer);
    gcPlayer* player = CurrentPlayer();
    // The music is only ever lowered: a volume of 0.8 drops to 0.1, while 0.05 stays and needs no
    // timer to restore it.
    if (player != nullptr && player->music_volume > kMusicDipVolume && services.sounds != nullptr) {
        if (KCSoundGroup* music = services.sounds->FindGroup("music")) music->SetVolume(kMusicDipVolume);
        musicDipped = true;
        auto* musicTimer =
            new KEL::KCBot_Tick(static_cast<float>(services.sounds->SoundLength("sounds", "levelwin")), 0.0f);
        // This timer lasts as long as the "levelwin" sound, so the music comes back when that
        // sound is over.
        musicTimer->completionUser = this;
        musicTimer->completionFn = &gcGameplay::OnMusicTimer;
        musicTimer->owner = &bots;
        bots.objects.push_back(musicTimer);
    }
    PlaySound("levelwin");
    RecordWin();
    RecordPicture();
    if (KCWindowManager* windows = Windows()) {
        if (auto* receiver = dynamic_cast<gcFinishResultsReceiver*>(windows->FindWindow(FinishWindowName()))) {
            // The window gets a pointer to the member itself, so the hand-over comes after
            // RecordWin and RecordPicture have filled it in.
            receiver->SetResults(&results);
        }
    }
    // Saving comes after the recording, so that the new statistics, stars and unlocks are already
    // set when the host saves.
    if (services.host != nullptr) services.host->SaveGame();
}

// Win and ShowFinishWindow both ask here, so the window that receives the results is also the one
// that opens.
const char* gcGameplay::FinishWindowName() const { return IsTutorialLevel() ? "Tutorial_Finish" : "GP_Finish"; }

void gcGameplay::RecordPicture() {
    results.columns = board.columns;
    results.rows = board.rows;
    // Sizes the picture and clears what an earlier win left. Both factors are widened before the
    // multiplication.
    results.picture.assign(static_cast<std::size_t>(board.columns) * static_cast<std::size_t>(board.rows), 0);
    for (std::int32_t row = 0; row < board.rows; ++row) {
        for (std::int32_t column = 0; column < board.columns; ++column) {
            const gcElement* cell = process.GetCell(column, row);
            const bool filled = cell != nullptr && cell->type == GEElement::FILLED;
            // Cells lie row by row: with 10 columns, row 2 and column 3 go to index 23. A missing
            // cell is stored as empty.
            results.picture[static_cast<std::size_t>(row) * static_cast<std::size_t>(board.columns) +
                            static_cast<std::size_t>(column)] = filled ? 1 : 0;
        }
    }
}

void gcGameplay::RecordWin() {
    gcPlayer* player = CurrentPlayer();
    // Streaks and the best time leave tutorial levels out, but the money below is credited for
    // them too.
    if (player != nullptr && !IsTutorialLevel()) {
        if (results.hintsUsed == 0) {
            player->AddStatistic("without_hint_in_row", 1);
        } else {
            player->ResetStatistic("without_hint_in_row");
        }
        if (results.mistakes == 0) {
            player->AddStatistic("without_error_in_row", 1);
        } else {
            player->ResetStatistic("without_error_in_row");
        }
        player->ResetStatistic("fail_level_in_row");
        KCProperty* best = player->statistic.Find("level_time_min");
        // A missing record counts as beaten, so the first win creates it. The level's own "time"
        // further down is changed only where the property already exists.
        if (best == nullptr || best->asFloat > results.time) player->statistic.SetFloat("level_time_min", results.time);
    }
    if (player != nullptr) player->AddStatistic("money", results.money);
    KCLevel* level = CurrentLevel();
    // No mistakes give 3 stars, one gives 2 and more give 1. The stored value only rises, so a
    // worse replay keeps the better rating.
    const unsigned stars = results.mistakes == 0 ? 3u : (results.mistakes == 1 ? 2u : 1u);
    if (KCProperty* stored = Property(level, "stars"); stored != nullptr && stars > stored->asUnsigned) {
        stored->SetUnsigned(stars);
    }
    if (KCProperty* time = Property(level, "time"); time != nullptr && time->asFloat > results.time) {
        time->SetFloat(results.time);
    }
    // This follows the storing of the stars, so that the star total read for the unlocks can
    // include this win.
    UnlockAfterWin(level, CurrentPack());
}

void gcGameplay::UnlockAfterWin(KCLevel* level, KCPack* pack) {
    if (level == nullptr || pack == nullptr) return;
    const KCProperty* number = Property(level, "number");
    // Level numbers start at 1: in a pack of 20 the level numbered 20 is the last. A level without
    // a number is not taken as the last.
    const bool last = number != nullptr && number->asInt == static_cast<int>(pack->LevelCount());
    if (!last) {
        if (KCProperty* open = Property(pack->GetNextLevel(), "is_open")) open->SetBool(true);
    }
    if (services.packs == nullptr) return;
    // The edition picks one of two rules. With star logic, any win may unlock regular packs by the
    // total; otherwise only the win of a pack's last level opens the next pack and its first
    // level.
    if (EditionInt("pack_logic_stars") != 0) {
        const unsigned total = services.packs->GetTotalStars();
        for (KCPack& regular : services.packs->GetCategory(KCPack::kRegular)) {
            if (regular.Unlock(total)) {
                if (KCProperty* lock = regular.GetProperty("is_lock")) lock->SetBool(false);
            }
        }
    } else if (last && services.packs->HasNextPack()) {
        KCPack* next = services.packs->NextPack();
        if (KCProperty* open = next->GetProperty("is_open")) open->SetBool(true);
        if (KCProperty* lock = next->GetProperty("is_lock")) lock->SetBool(false);
        if (KCProperty* open = Property(next->GetFirstLevel(), "is_open")) open->SetBool(true);
    }
}

int gcGameplay::OnFinishTimer(void* self) {
    static_cast<gcGameplay*>(self)->ShowFinishWindow();
    return 0;
}

void gcGameplay::ShowFinishWindow() {
    if (services.host != nullptr) services.host->CheckLevelTrophies();
    events_.Post(EV_FINISH_SHOWN);
    KCWindowManager* windows = Windows();
    if (windows == nullptr || windows->FindWindow(FinishWindowName()) == nullptr) return;
    // With other windows waiting, the finish window joins the queue instead of opening over them.
    if (windows->queue.empty()) {
        windows->Open(FinishWindowName(), false);
    } else {
        windows->Queue(FinishWindowName());
    }
}

int gcGameplay::OnMusicTimer(void* self) {
    static_cast<gcGameplay*>(self)->RestoreMusicVolume();
    return 0;
}

void gcGameplay::RestoreMusicVolume() {
    // The flag makes a second call do nothing, and a volume that was never lowered is not touched.
    if (!musicDipped) return;
    musicDipped = false;
    const gcPlayer* player = CurrentPlayer();
    if (player == nullptr || services.sounds == nullptr) return;
    // The volume is read from the player now, so a change made during the win sound is kept.
    if (KCSoundGroup* music = services.sounds->FindGroup("music")) music->SetVolume(player->music_volume);
}

// --- the loss ---------------------------------------------------------------------

void gcGameplay::Lose() {
    // Input stops at once, with or without a dialog to answer.
    inputBlocked = true;
    PlaySound("levelloose");
    RecordLoss();
    // The heart goes before the dialogs are chosen, because they read the hearts that are left
    // after this loss.
    LoseHeartOnce();
    if (OfferSecondChance()) return;
    PrepareRestartConfirm();
}

void gcGameplay::RecordLoss() {
    gcPlayer* player = CurrentPlayer();
    if (player == nullptr) return;
    player->AddStatistic("fail_level_in_row", 1);
    player->ResetStatistic("without_error_in_row");
    player->ResetStatistic("without_hint_in_row");
}

void gcGameplay::LoseHeartOnce() {
    if (heartTaken) return;
    // The flag is set even without a host, and before the call, so a repeated request cannot take
    // another heart.
    heartTaken = true;
    if (services.host != nullptr) services.host->LoseHeart();
}

void gcGameplay::PauseFromWindow(void* self) { static_cast<gcGameplay*>(self)->Pause(); }

void gcGameplay::OpenConfirm(const char* name, void (*answer)(void*, int)) {
    // Input stops before the window is looked up, so it stays blocked even when the dialog is
    // missing.
    inputBlocked = true;
    KCWindowManager* windows = Windows();
    if (windows == nullptr) return;
    auto* confirm = dynamic_cast<KCWindow_Confirm*>(windows->FindWindow(name));
    if (confirm == nullptr) {
        std::fprintf(stderr, "Kelvane: the confirmation \"%s\" is not loaded\n", name);
        return;
    }
    // The level pauses only when the dialog is shown, after kDialogDelay, so its effects can run
    // on in the meantime.
    confirm->onShown = Closure<void()>{this, &gcGameplay::PauseFromWindow};
    confirm->showDelay = kDialogDelay;
    windows->OpenConfirm(name, this, answer);
}

void gcGameplay::ShowHeartsLeft(int hearts) {
    KCWindowManager* windows = Windows();
    KCWindow* confirm = windows != nullptr ? windows->FindWindow("Confirm_Restart_Finish") : nullptr;
    if (confirm == nullptr || confirm->gui == nullptr || confirm->gui->root == nullptr) return;
    auto* label = dynamic_cast<KEL::KC_GUI_WLABEL*>(confirm->gui->root->FindById(2));
    if (label == nullptr) return;
    // The loaded text is kept on the first use because the label is overwritten below. A format
    // such as "Hearts: %d" with 2 becomes "Hearts: 2", which has no place left for the next
    // number.
    if (heartsLeftFormat_.empty()) heartsLeftFormat_ = label->text;
    constexpr unsigned kCapacity = 512;
    std::array<wchar_t, kCapacity> text{};
    KEL::FormatWide(text.data(), kCapacity, heartsLeftFormat_.c_str(), hearts);
    label->SetTextWide(text.data());
}

bool gcGameplay::OfferSecondChance() {
    KCWindowManager* windows = Windows();
    // The window is checked here because OpenConfirm does not report a missing one; on false the
    // caller has to choose another dialog.
    if (windows == nullptr || dynamic_cast<KCWindow_Confirm*>(windows->FindWindow("Confirm_SecondChance")) == nullptr) {
        return false;
    }
    OpenConfirm("Confirm_SecondChance", &gcGameplay::OnSecondChanceAnswer);
    return true;
}

void gcGameplay::PrepareRestartConfirm() {
    const gcPlayer* player = CurrentPlayer();
    // With hearts left the player may restart; without them the other dialog offers no restart.
    if (player != nullptr && player->health.count > 0) {
        ShowHeartsLeft(player->health.count);
        OpenConfirm("Confirm_Restart_Finish", &gcGameplay::OnRestartFinishAnswer);
    } else {
        OpenConfirm("confirm_restart_health_is_empty", &gcGameplay::OnHealthEmptyAnswer);
    }
}

void gcGameplay::OnSecondChanceAnswer(void* self, int answer) {
    auto* level = static_cast<gcGameplay*>(self);
    if (answer == 1) {
        const gcPlayer* player = level->CurrentPlayer();
        // The hearts are read again at the answer, since their number may have changed while the
        // dialog was open.
        if (player != nullptr && player->health.count > 0) {
            level->Restart();
        } else {
            level->OpenConfirm("confirm_restart_health_is_empty", &gcGameplay::OnHealthEmptyAnswer);
        }
    } else if (answer == -1) {
        KCWindowManager* windows = level->Windows();
        const std::wstring price =
            level->services.host != nullptr ? level->services.host->ProductPrice("second_chance") : std::wstring();
        if (windows != nullptr) {
            if (auto* confirm = dynamic_cast<KCWindow_Confirm*>(windows->FindWindow("Confirm_SecondChanceBuy"))) {
                // Without a price from the host the dialog keeps the text it has.
                if (!price.empty()) confirm->SetText(price);
                windows->OpenConfirm("Confirm_SecondChanceBuy", level, &gcGameplay::OnSecondChanceBuyAnswer);
                return;
            }
        }
        // Without the purchase window the first question is asked again, so the player is not left
        // without a dialog.
        level->OfferSecondChance();
    } else {
        level->AnswerRestart(false, 0);
    }
}

void gcGameplay::OnSecondChanceBuyAnswer(void* self, int answer) {
    auto* level = static_cast<gcGameplay*>(self);
    // When the host accepts the purchase nothing more happens here; a refusal or any other answer
    // returns to the first question.
    if (answer == 1 && level->services.host != nullptr && level->services.host->BuyProduct("second_chance")) return;
    level->OfferSecondChance();
}

void gcGameplay::OnRestartFinishAnswer(void* self, int answer) {
    static_cast<gcGameplay*>(self)->AnswerRestart(answer == 1, 0);
}

void gcGameplay::OnHealthEmptyAnswer(void* self, int answer) {
    // This dialog never restarts; its answer is passed on as the shop choice, where any value but
    // 0 asks for the shop.
    static_cast<gcGameplay*>(self)->AnswerRestart(false, answer);
}

void gcGameplay::AnswerRestart(bool restart, int shop) {
    if (restart) {
        Restart();
        return;
    }
    // The shop needs both the player's choice and an edition with an "inapp" text; otherwise the
    // way leads to the levels alone.
    const bool toShop = !EditionText("inapp").empty() && shop != 0;
    KCWindowManager* windows = Windows();
    KCWindow* fade = windows != nullptr ? windows->Open("Fade_Transition", false) : nullptr;
    if (fade == nullptr) {
        // No fade to wait for: the screens change at once.
        if (toShop) {
            GoToLevelsAndShop();
        } else {
            GoToLevels();
        }
        return;
    }
    // The screens change only once the fade is fully shown, so the change happens behind it.
    fade->onShown = toShop ? Closure<void()>{this, &gcGameplay::GoToLevelsAndShopFromFade}
                           : Closure<void()>{this, &gcGameplay::GoToLevelsFromFade};
}

void gcGameplay::GoToLevelsFromFade(void* self) { static_cast<gcGameplay*>(self)->GoToLevels(); }
void gcGameplay::GoToLevelsAndShopFromFade(void* self) { static_cast<gcGameplay*>(self)->GoToLevelsAndShop(); }

void gcGameplay::GoToLevels() {
    if (services.host != nullptr) services.host->LeaveLevelForLevels();
    if (KCWindowManager* windows = Windows()) {
        if (KCWindow* fade = windows->FindOpenWindow("Fade_Transition")) {
            // The callback is cleared before the fade hides, so that a later use of the same
            // window does not leave the level again.
            fade->onShown = {};
            fade->Hide(false);
        }
    }
}

void gcGameplay::GoToLevelsAndShop() {
    if (services.host != nullptr) services.host->LeaveLevelForLevels();
    KCWindowManager* windows = Windows();
    // The shop opens after the level has been left and before the fade hides, so it is already
    // there when the picture returns.
    if (windows != nullptr) windows->Open("Shop", false);
    if (windows != nullptr) {
        if (KCWindow* fade = windows->FindOpenWindow("Fade_Transition")) {
            fade->onShown = {};
            fade->Hide(false);
        }
    }
}
