/*
 * Shows packs owned by the pack manager as cells of a paged grid and leads from a click to the
 * pack's levels or to its purchase. OnLoad builds the grid and lends it the packs; RefreshItems
 * then sets each regular pack's look from its own properties, so a change of state needs another
 * refresh to be seen. A click stores the pack's name, and the purchase answer looks the pack up
 * again by that name. The packs have to leave the grid before either side is destroyed.
 */
#include "game/screens/gcWindow_Pack.h"

#include <string>

#include "engine/core/KelUtf8.h"
#include "engine/gui/KCGUI_PageNumber.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcContext.h"
#include "game/progress/KCAdRegistry.h"
#include "game/progress/KIAdWrapper.h"
#include "game/progress/KCPack.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

KCWindow* gcWindow_Pack::Create() { return new gcWindow_Pack; }

namespace {
// The comma expression makes the registration run during static initialisation, before a window
// can be asked for by this name; the constant itself only carries the call.
const bool kRegistered = (KCWindowRegistry::Register("TWindow_Pack", &gcWindow_Pack::Create), true);

// A missing entry gives 0, so a pack without "is_open" counts as closed and one without "is_lock"
// as not locked.
int IntProperty(KCPack* pack, const char* key) {
    const KCProperty* p = pack->GetProperty(key);
    return p != nullptr ? p->asInt : 0;
}

std::string TextProperty(KCPack* pack, const char* key) {
    const KCProperty* p = pack->GetProperty(key);
    return p != nullptr ? p->text : std::string();
}

// A bool entry set without change notification.
void SetQuietly(KCPropertyMap& map, const char* key, bool value) { map.SetBool(key, value); }

// The property holds a widget id inside the pack's own gui, not the widget. Null means the pack
// has no such entry, no gui or no such label.
KEL::KC_GUI_WLABEL* PackLabel(KCPack* pack, const char* key) {
    const KCProperty* id = pack->GetProperty(key);
    if (id == nullptr || pack->gui == nullptr) return nullptr;
    return pack->Widget<KEL::KC_GUI_WLABEL>(id->asInt);
}
}  // namespace

// This body runs before the base class destructor, so the grid no longer refers to a pack when the
// base part of the window is taken down.
gcWindow_Pack::~gcWindow_Pack() { DetachPacks(); }

void gcWindow_Pack::DetachPacks() {
    if (pages == nullptr) return;
    pages->cells.clear();
    pages->UpdateVisibleItems();
}

void gcWindow_Pack::OnLoad(const pugi::xml_node& root) {
    const pugi::xml_node description = root.child("pages");
    // Without a "pages" child the grid stays null, which the later methods test for.
    if (!description) return;
    pages = new KEL::KCPages;
    pages->LoadFile(description.attribute("file").as_string());
    pages->content.parent = current;
    pages->delegate = this;
    pages->slide.dragEnabled = gcScreens::IsMobile() && pages->pageWidgetNavigation;
    drawables.objects.push_back(pages);
    gcContext* context = gcScreens::Context();
    if (context == nullptr) return;
    for (KCPack& pack : context->packs.GetCategory(Category())) {
        pack.Message(MSG_SET_PARENT_TRANSFORM, 0.0f, 0.0f, 0.0f, &pages->content);
        // The cell is the address of the manager's pack, so it is valid just as long as that pack
        // stays in place.
        pages->cells.push_back(&pack);
    }
    // The count depends on the cells, so it follows the loop.
    pages->UpdatePageCount();
    pages->UpdateVisibleItems();
}

void gcWindow_Pack::OnLoadGui(const pugi::xml_node& gui) {
    if (pages == nullptr || gui == nullptr) return;
    const int id = gui.child("pages").attribute("gui").as_int(0);
    if (auto* widget = Widget<KCGUI_PageNumber>(id)) pages->SetPageNumberWidget(widget);
}

void gcWindow_Pack::OnShowBegin() {
    gcScreens::Open(TitleWindow());
    RefreshItems();
}

void gcWindow_Pack::OnShown() {
    if (pages == nullptr) return;
    // The limit to the current page is lifted once the window has finished showing and set again
    // when hiding begins, so it is still in force when the next show starts.
    pages->currentPageOnly = false;
    pages->UpdateVisibleItems();
}

void gcWindow_Pack::OnHideBegin() {
    if (pages != nullptr) {
        pages->currentPageOnly = true;
        pages->UpdateVisibleItems();
    }
    gcScreens::Hide(TitleWindow());
}

void gcWindow_Pack::OnRefresh() { RefreshItems(); }

// A pack without the entry is skipped quietly, so its gui may leave out a look.
void gcWindow_Pack::ShowPart(KCPack* pack, const char* key, bool visible) {
    const KCProperty* id = pack->GetProperty(key);
    if (id != nullptr) pack->SetGuiVisible(id->asInt, visible);
}

// The marker goes to the pack just before the first closed one. With A and B open and C and D
// closed, reaching C marks B, and markerPlaced keeps D from marking C. If the very first pack is
// closed it has no predecessor, so the next closed pack marks it. With every pack open no marker
// is shown.
void gcWindow_Pack::RefreshItems() {
    gcContext* context = gcScreens::Context();
    if (context == nullptr) return;
    KCPack* previous = nullptr;
    bool markerPlaced = false;
    for (KCPack& pack : context->packs.GetCategory(KCPack::kRegular)) {
        const bool open = IntProperty(&pack, "is_open") != 0;
        if (!open && !markerPlaced && previous != nullptr) {
            ShowPart(previous, "gui_active", true);
            markerPlaced = true;
        }
        ShowPart(&pack, "gui_open", open);
        ShowPart(&pack, "gui_close", !open);
        // Clearing comes in the pack's own turn; the marker is set one turn later through
        // previous, so it is not wiped again.
        ShowPart(&pack, "gui_active", false);
        if (open) {
            if (KEL::KC_GUI_WLABEL* score = PackLabel(&pack, "gui_score")) {
                // The total is three stars a level: 20 stars in a pack of 12 levels read "20/36".
                score->SetText(std::to_string(pack.GetTotalStars()) + "/" +
                               std::to_string(3u * static_cast<unsigned>(pack.LevelCount())));
            }
        } else if (KEL::KC_GUI_WLABEL* required = PackLabel(&pack, "gui_required")) {
            required->SetText(TextProperty(&pack, "condition_to_pass"));
        }
        previous = &pack;
    }
}

KCPack* gcWindow_Pack::FindChosen(const std::string& name) {
    gcContext* context = gcScreens::Context();
    if (context == nullptr) return nullptr;
    KCPack* pack = context->packs.FindPack(name, KCPack::kRegular);
    if (pack == nullptr) pack = context->packs.FindPack(name, KCPack::kTutorial);
    return pack;
}

void gcWindow_Pack::OpenLevelsOf(const std::string& name) {
    gcContext* context = gcScreens::Context();
    KCPack* pack = context->packs.FindPack(name, KCPack::kRegular);
    if (pack == nullptr) pack = context->packs.FindPack(name, KCPack::kTutorial);
    if (pack == nullptr) return;
    // The parameter hides the window's own name, hence this->.
    if (gcScreens::IsOpen(this->name)) Hide(false);
    // Set before the levels are shown, because the levels screen borrows the grid of the current
    // pack.
    context->packs.current = pack;
    if (gcScreenHost* host = gcScreens::Host()) host->ShowLevels(false);
}

void gcWindow_Pack::OnItemClick(KEL::KCPagesItem* item) {
    if (item == nullptr) return;
    const KCProperty* nameProperty = item->GetProperty("name");
    chosenPack = nameProperty != nullptr ? nameProperty->text : std::string();
    KCPack* pack = FindChosen(chosenPack);
    if (pack == nullptr) return;
    const bool locked = IntProperty(pack, "is_lock") != 0;
    const bool open = IntProperty(pack, "is_open") != 0;
    const unsigned price = static_cast<unsigned>(IntProperty(pack, "price"));
    KCWindowManager* windows = gcScreens::Windows();
    // The lock decides first: a locked pack is offered for sale even if it is marked open, and
    // only an unlocked, closed one gets the plain notice.
    if (open && !locked) {
        OpenLevelsOf(chosenPack);
    } else if (locked) {
        // The lambda captures nothing and gets the window back through the void pointer. That
        // pointer must be passed as a gcWindow_Pack, as here: with two base classes, a base
        // pointer could differ in address and break the cast.
        KCWindow_Confirm* confirm = windows->OpenConfirm("confirm_pack_buy", this, [](void* self, int answer) {
            static_cast<gcWindow_Pack*>(self)->OnBuyAnswer(answer);
        });
        if (confirm != nullptr) confirm->SetText(std::to_wstring(price));
    } else {
        windows->Open("confirm_pack_is_close", false);
    }
}

// Answer 0 opens the offers of provider 8, 1 buys, and other answers change nothing.
void gcWindow_Pack::OnBuyAnswer(int answer) {
    if (answer == 0) {
        if (KIAdWrapper* offers = KCAdRegistry::Instance().Find(8)) offers->OpenOffers();
        return;
    }
    if (answer != 1) return;
    KCPack* pack = FindChosen(chosenPack);
    gcPlayer* player = gcScreens::CurrentPlayer();
    if (pack == nullptr || player == nullptr) return;
    const int price = IntProperty(pack, "price");
    const int money = player->GetStatistic("money");
    // Price and money are read at the time of the answer. An equal amount is enough: 100 of 100
    // buys the pack and leaves 0.
    if (price > money) {
        gcScreens::Open("confirm_pack_buy_dont_have_money");
        return;
    }
    player->SubtractStatistic("money", price);
    // The three entries change without notification.
    SetQuietly(pack->properties, "is_lock", false);
    SetQuietly(pack->properties, "is_open", true);
    KCLevel* first = pack->GetFirstLevel();
    // The pack may answer with the shared g_EmptyLevel, which must not be marked open because it
    // is no level of this pack.
    if (first != nullptr && first != &g_EmptyLevel) SetQuietly(first->properties, "is_open", true);
    // The refresh reads the entries just written, so it has to follow them; the save then stores
    // the purchase.
    if (KCWindow* packs = gcScreens::Windows()->FindWindow("Packs")) packs->OnRefresh();
    if (gcScreenHost* host = gcScreens::Host()) host->SaveGame();
}
