// The game object's trophies: what a won level and a new current player
// report to the trophy list, granting completed trophies (bonus money, the
// "Trophy_Get" popup, the all-trophies trophy), and the statistics' change
// event.
#include <string>

#include "engine/core/KCPropertyMap.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/app/gcGameWindowLinks.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCPack.h"

namespace {

// A pack named "forest" reports to "achievements_txt_forest_name", so renaming a pack cuts it off
// from its trophy.
std::string PackTrophy(const KCPack& pack) { return "achievements_txt_" + pack.Name() + "_name"; }

unsigned Statistic(const gcPlayer& player, const char* key) {
    const KCProperty* p = player.statistic.Find(key);
    return p != nullptr ? p->asUnsigned : 0u;
}

float StatisticFloat(const gcPlayer& player, const char* key) {
    const KCProperty* p = player.statistic.Find(key);
    return p != nullptr ? p->asFloat : 0.0f;
}

// The statistics call back through a plain function pointer, so user carries the game object. The
// function's address also serves HookStatistics as the mark of a hook it set itself.
void ChangedThunk(void* user, const std::string* key, KCProperty* property) {
    static_cast<gcGame*>(user)->OnStatisticChanged(key != nullptr ? *key : std::string(), property);
}

constexpr const char* kTraining = "achievements_txt_training01_name";
constexpr const char* kWithoutHints = "achievements_txt_hints01_no_name";
constexpr const char* kWithoutErrors = "achievements_txt_noerrors01_name";
constexpr const char* kHints = "achievements_txt_hints01_name";
constexpr const char* kInTime = "achievements_txt_intime01_name";
constexpr const char* kLivesBought = "achievements_txt_lives01_buy_name";
constexpr const char* kStars[] = {"achievements_txt_stars01_name", "achievements_txt_stars02_name",
                                  "achievements_txt_stars03_name"};
constexpr const char* kCurrency[] = {"achievements_txt_currency01_name", "achievements_txt_currency02_name",
                                     "achievements_txt_currency03_name"};

}  // namespace

// Report answers true when the trophy is to be granted now; the bonus and the popup hang on that
// answer. RestoreTrophies calls Report directly to avoid both.
void gcGame::ReportAndGrant(const std::string& trophy, const KS_TROPHY_VALUE& value) {
    if (context->trophies.Report(trophy, value)) GrantTrophy(trophy);
}

void gcGame::CheckLevelTrophies() {
    gcPlayer* player = CurrentPlayer();
    if (player == nullptr) return;  // the statistics are the player's
    KCPackManager& packs = context->packs;
    KS_TROPHY_VALUE value;  // one record for the whole evaluation

    // The training: every tutorial pack fully starred. Without tutorial
    // packs there is no training to finish.
    const std::deque<KCPack>& tutorials = packs.GetCategory(KCPack::kTutorial);
    bool trained = !tutorials.empty();
    // One pack below 1.0 settles it: fractions of 1.0 and 0.9 leave trained false.
    for (const KCPack& pack : tutorials) trained = trained && pack.GetStarredFraction() >= 1.0f;
    if (trained) {
        value.valueBool = true;
        ReportAndGrant(kTraining, value);
        // Kept with the player, since RestoreTrophies reads this flag instead of measuring the
        // tutorial packs again.
        player->passed_tutorial = true;
    }
    for (const KCPack& pack : packs.GetCategory(KCPack::kRegular)) {
        value.valueFloat = pack.GetStarredFraction();
        ReportAndGrant(PackTrophy(pack), value);
    }
    value.valueUint = Statistic(*player, "without_hint_in_row_max");
    ReportAndGrant(kWithoutHints, value);
    value.valueUint = Statistic(*player, "without_error_in_row_max");
    ReportAndGrant(kWithoutErrors, value);
    value.valueFloat = StatisticFloat(*player, "level_time_min");
    ReportAndGrant(kInTime, value);
    value.valueUint = packs.CountThreeStarLevels();
    // All three star trophies receive the same count; the trophy list decides which of them it
    // completes. The currency trophies below work the same way.
    for (const char* trophy : kStars) ReportAndGrant(trophy, value);
    value.valueUint = Statistic(*player, "money_max");
    for (const char* trophy : kCurrency) ReportAndGrant(trophy, value);
}

void gcGame::ReportTrophy(const std::string& trophy, int value) {
    KS_TROPHY_VALUE report;
    // The value goes out as unsigned, so callers must pass zero or more; a negative number would
    // turn into a huge one.
    report.valueUint = static_cast<unsigned>(value);
    ReportAndGrant(trophy, report);
}

// Pays the bonus, presents the trophy, then checks whether the set is now complete. An unknown
// name does nothing, and without a current player only the bonus is skipped.
void gcGame::GrantTrophy(std::string name) {
    G_TROPHY* trophy = context->trophies.FindTrophy(name);
    if (trophy == nullptr) return;
    if (gcPlayer* player = CurrentPlayer()) player->AddStatistic("money", trophy->bonus);
    if (auto* popup = dynamic_cast<gcTrophyPresenter*>(context->windows.FindWindow(kTrophyWindow))) {
        // The trophy is handed over before the window is queued, so the popup has it when its turn
        // comes.
        popup->AddTrophy(trophy);
        context->windows.Queue(kTrophyWindow);
    }
    // The set is checked whether or not a popup presents the trophy: an
    // edition without one still earns the all-trophies trophy in play.
    G_TROPHY* all = context->trophies.FindTrophy(kAllTrophies);
    // Granting the all-trophies trophy runs through this method again; its achieved flag ends that
    // second pass here.
    if (all == nullptr || all->achieved) return;
    KS_TROPHY_VALUE complete;
    complete.valueBool = AreAllTrophiesAchieved();
    if (context->trophies.Report(kAllTrophies, complete)) GrantTrophy(kAllTrophies);
}

bool gcGame::AreAllTrophiesAchieved() const {
    for (const auto& trophy : context->trophies.trophies) {
        // The all-trophies trophy is left out, as it would otherwise wait for itself. With no
        // other trophies in the list the answer is true.
        if (trophy->name != kAllTrophies && !trophy->achieved) return false;
    }
    return true;
}

// Rebuilds the achieved flags from what the player has stored. It reports without granting, so
// trophies earned earlier pay no second bonus and open no popup.
void gcGame::RestoreTrophies(gcPlayer* player) {
    // The list already stands for this player, so a repeated call changes nothing.
    if (player == nullptr || player->serial.value == trophiesPlayer) return;
    trophiesPlayer = player->serial.value;
    KCTrophyList& list = context->trophies;
    // The list is shared between players: flags of the previous one must go before this player's
    // values are reported.
    for (const auto& trophy : list.trophies) trophy->achieved = false;
    KCPackManager& packs = context->packs;
    KS_TROPHY_VALUE value;
    for (const KCPack& pack : packs.GetCategory(KCPack::kRegular)) {
        value.valueFloat = pack.GetStarredFraction();
        list.Report(PackTrophy(pack), value);
    }
    // Without tutorial packs the training trophy is not reported, matching CheckLevelTrophies,
    // which then never grants it.
    if (!packs.GetCategory(KCPack::kTutorial).empty()) {
        value.valueBool = player->passed_tutorial;
        list.Report(kTraining, value);
    }
    value.valueUint = Statistic(*player, "without_hint_in_row_max");
    list.Report(kWithoutHints, value);
    value.valueUint = Statistic(*player, "without_error_in_row_max");
    list.Report(kWithoutErrors, value);
    value.valueUint = Statistic(*player, "hint_use");
    list.Report(kHints, value);
    value.valueFloat = StatisticFloat(*player, "level_time_min");
    list.Report(kInTime, value);
    value.valueInt = player->GetItemCount("life");
    list.Report(kLivesBought, value);
    value.valueUint = packs.CountThreeStarLevels();
    for (const char* trophy : kStars) list.Report(trophy, value);
    value.valueUint = Statistic(*player, "money_max");
    for (const char* trophy : kCurrency) list.Report(trophy, value);
    // Has to come last, because it reads the achieved flags that the reports above have set.
    value.valueBool = AreAllTrophiesAchieved();
    list.Report(kAllTrophies, value);
}

void gcGame::OnStatisticChanged(std::string key, const KCProperty* property) {
    context->events.Post(EV_STATISTIC_CHANGED, key, property);
}

void gcGame::HookStatistics(gcPlayer* player) {
    if (player == nullptr) return;
    // Only the current player's statistics are followed.
    for (const auto& other : context->players.players) {
        auto* profile = dynamic_cast<gcPlayer*>(other.get());
        // Only hooks with this file's callback are removed; a different callback on a profile is
        // left in place.
        if (profile != nullptr && profile->statistic.changed == &ChangedThunk) {
            profile->statistic.changed = nullptr;
            profile->statistic.user = nullptr;
        }
    }
    // The callback uses user without a null check, so user is set before changed makes it
    // reachable.
    player->statistic.user = this;
    player->statistic.changed = &ChangedThunk;
}
