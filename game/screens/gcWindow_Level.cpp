/*
 * Lets the player choose a level from the current pack. The page grid belongs to the pack: the
 * window borrows it in OnShowBegin and lets go of it in DetachPages when hidden, shown again or
 * destroyed. A click is checked for hearts and then for the lock; an open level is remembered in
 * chosenLevel and started through a chain of closures, from the fade to CloseMenus and from the
 * host to StartChosenLevel.
 */
#include "game/screens/gcWindow_Level.h"

#include <cstdio>
#include <string>

#include "engine/core/KelUtf8.h"
#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcContext.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

namespace {

const KCProperty* Property(KEL::KCPagesItem* item, const char* key) { return item->GetProperty(key); }

// A missing property reads as 0, so a cell without is_open counts as locked and one without stars
// has none.
int IntOf(KEL::KCPagesItem* item, const char* key) {
    const KCProperty* p = Property(item, key);
    return p != nullptr ? p->asInt : 0;
}

void ShowPart(KEL::KCPagesItem* item, const char* key, bool visible) {
    if (const KCProperty* id = Property(item, key)) item->SetGuiVisible(id->asInt, visible);
}

template <class T>
T* Part(KEL::KCPagesItem* item, int id) {
    return item->Widget<T>(id);
}

constexpr const char* kBars[] = {"Sumie", "Stars", "Heart", "Sidebar"};

}  // namespace

gcWindow_Level::~gcWindow_Level() { DetachPages(); }

void gcWindow_Level::DetachPages() {
    if (pages == nullptr) return;
    // Only the links are dropped, as the grid is part of the pack. Without this removal the window
    // would go on drawing a grid it no longer holds.
    drawables.Remove(pages);
    // If another delegate has taken over the grid since, its link is left alone.
    if (pages->delegate == this) pages->delegate = nullptr;
    pages = nullptr;
}

void gcWindow_Level::OnLoadSettings(const pugi::xml_node& element) { settings.Load(element); }

void gcWindow_Level::OnShowBegin() {
    gcContext* context = gcScreens::Context();
    KCPack* pack = context != nullptr ? context->packs.current : nullptr;
    // Comes before the pack test, so with no pack the window holds no grid and the other handlers
    // skip their grid work. It also keeps a grid from standing in drawables twice.
    DetachPages();
    if (pack == nullptr) return;
    pages = &pack->levels;
    pages->delegate = this;
    pages->content.parent = current;
    pages->slide.dragEnabled = gcScreens::IsMobile() && pages->pageWidgetNavigation;
    if (const KCProperty* id = settings.Find("gui_pagination")) {
        if (auto* widget = Widget<KCGUI_PageNumber>(id->asInt)) pages->SetPageNumberWidget(widget);
    }
    pages->RestoreResources();
    // Limits the grid to the current page while the window opens or closes; OnShown lifts this and
    // OnHideBegin brings it back. UpdateVisibleItems follows each change of the flag to apply it.
    pages->currentPageOnly = true;
    pages->UpdateVisibleItems();
    RefreshItems();
    drawables.objects.push_back(pages);
}

void gcWindow_Level::OnShown() {
    if (pages == nullptr) return;
    pages->currentPageOnly = false;
    pages->UpdateVisibleItems();
}

void gcWindow_Level::OnHideBegin() {
    gcScreens::Hide("Level_Title");
    if (pages == nullptr) return;
    pages->currentPageOnly = true;
    pages->UpdateVisibleItems();
}

void gcWindow_Level::OnHidden() { DetachPages(); }

void gcWindow_Level::OnRefresh() { RefreshItems(); }

void gcWindow_Level::ShowStarHalf(KEL::KC_GUI_IMAGE* star, int f) {
    if (star == nullptr || star->animation == nullptr) return;
    // The strip holds two star pictures side by side: f 0 gives u from 0 to 0.5, and f 1 gives 0.5
    // to 1, the full star.
    const float u0 = static_cast<float>(f) * 0.5f;
    const float u1 = u0 + 0.5f;
    star->animation->SetUV(0, u0, 0.0f);  // top-left
    star->animation->SetUV(1, u1, 0.0f);  // top-right
    star->animation->SetUV(2, u1, 1.0f);  // bottom-right
    star->animation->SetUV(3, u0, 1.0f);  // bottom-left
}

void gcWindow_Level::RefreshItems() {
    if (pages == nullptr) return;
    KEL::KCPagesItem* previous = nullptr;
    bool markerPlaced = false;
    for (KEL::KCPagesItem* level : pages->cells) {
        const bool open = IntOf(level, "is_open") != 0;
        const int stars = IntOf(level, "stars");
        // The marker goes on the level before a locked one, once per pass. For open, open, locked,
        // locked it lands on the second level during the third step, when the second's own turn,
        // which clears gui_active, is already over. If no level is locked, no marker shows.
        if (!open && !markerPlaced && previous != nullptr) {
            ShowPart(previous, "gui_active", true);
            markerPlaced = true;
        }
        ShowPart(level, "gui_open", open);
        ShowPart(level, "gui_close", !open);
        ShowPart(level, "gui_active", false);
        ShowPart(level, "gui_number", open);
        if (const KCProperty* id = Property(level, "gui_number")) {
            if (auto* number = Part<KEL::KC_GUI_WLABEL>(level, id->asInt)) {
                const KCProperty* text = Property(level, "number");
                number->SetText(text != nullptr ? text->text : std::string());
            }
        }
        if (const KCProperty* first = Property(level, "gui_star")) {
            for (int k = 0; k < 3; ++k) {
                // The three star widgets have consecutive ids: with gui_star 10 and 2 stars, 10
                // and 11 show the full half and 12 the other.
                ShowStarHalf(Part<KEL::KC_GUI_IMAGE>(level, first->asInt + k), k < stars ? 1 : 0);
            }
        }
        previous = level;
    }
}

void gcWindow_Level::OnItemClick(KEL::KCPagesItem* item) {
    if (item == nullptr) return;
    gcContext* context = gcScreens::Context();
    KCPack* pack = context->packs.current;
    const bool tutorial = pack != nullptr && pack->category == KCPack::kTutorial;
    gcPlayer* player = gcScreens::CurrentPlayer();
    // Hearts are tested before the lock, so without a heart a locked level brings this question
    // too. Tutorial packs skip the test.
    if (!tutorial && (player == nullptr || player->health.count <= 0)) {
        gcScreens::AskYesNo(gcScreens::Windows(), "confirm_health_is_empty",
                            KEL::MakeClosure<&gcWindow_Level::OnNoHeartsAnswer>(this));
        return;
    }
    if (IntOf(item, "is_open") == 0) {
        // A locked level says how it opens, keeping clear of the marker of
        // the level to play next.
        gcScreens::NoteRoom room;
        KEL::KCPagesItem* previous = nullptr;
        if (pages != nullptr) {
            for (KEL::KCPagesItem* level : pages->cells) {
                if (level == item) break;
                previous = level;
            }
            for (KEL::KCPagesItem* level : pages->cells) {
                const KCProperty* id = Property(level, "gui_active");
                KC_GUI_OBJECT* marker = id != nullptr ? level->FindWidget(id->asInt) : nullptr;
                if (marker != nullptr && marker->visible) room.avoid.push_back(gcScreens::CentredRect(marker));
            }
        }
        // Only the level just before it opens it; when that one is locked
        // too, more than one level stands between.
        const bool previousLocked = previous != nullptr && IntOf(previous, "is_open") == 0;
        // With levels 1 and 2 open and the rest locked, a click on 3 gives the plain note and a
        // click on 4 the earlier one. The first level has no previous one and gets the plain note.
        gcScreens::Note(previousLocked ? "note_level_locked_earlier" : "note_level_locked", room);
        return;
    }
    const KCProperty* name = Property(item, "name");
    // Copied into the window because StartChosenLevel runs later and gets no argument.
    chosenLevel = name != nullptr ? name->text : std::string();
    gcScreens::FadeThen(KEL::MakeClosure<&gcWindow_Level::CloseMenus>(this));
}

void gcWindow_Level::OnNoHeartsAnswer(bool yes) {
    if (yes) gcScreens::Open("Shop");
}

void gcWindow_Level::CloseMenus() {
    // Emptied so that the fade, which stays up until EndFade, cannot run this step again.
    if (KCWindow* fade = gcScreens::Windows()->FindWindow(gcScreens::kFade)) fade->onShown = Closure<void()>{};
    if (gcScreenHost* host = gcScreens::Host()) {
        host->CloseLevelScreens(KEL::MakeClosure<&gcWindow_Level::StartChosenLevel>(this));
    }
}

void gcWindow_Level::StartChosenLevel() {
    gcScreenHost* host = gcScreens::Host();
    KCWindowManager* windows = gcScreens::Windows();
    if (host == nullptr || windows == nullptr) return;
    const bool started = host->StartLevel(chosenLevel);
    gcScreens::EndFade();
    // Clear the bars' on-hidden closure first: this call may come from it.
    for (const char* bar : kBars) {
        // The loop stops at the first bar found, so the order of kBars decides whose closure is
        // cleared.
        if (KCWindow* window = windows->FindWindow(bar)) {
            window->onHidden = Closure<void()>{};
            break;
        }
    }
    if (!started) {
        // The menus are gone already: show the levels again.
        std::fprintf(stderr, "Kelvane: the level \"%s\" cannot be started\n", chosenLevel.c_str());
        host->ShowLevels(true);
        return;
    }
    // Reached only when the level has started; a failed start returns above and keeps the windows'
    // resources for the level list. The windows release theirs first, so that the last call can
    // free what only they were using.
    for (KCWindow* window : windows->loaded) {
        if (window->resourcesLoaded) window->ReleaseResources();
    }
    KEL::FreeUnusedResources();
}
