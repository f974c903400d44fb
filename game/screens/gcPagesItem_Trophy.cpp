/*
 * Fills a trophy grid cell from the trophy its property names and keeps the cell's two pictures in
 * step with that trophy's achieved flag. The trophy isn't cached: FindTrophy looks it up by name
 * in the context at each call, and a cell without a match keeps the look it has. RestoreResources
 * fills the whole cell, while Refresh and the completion event go through SetAchieved and change
 * nothing but which picture shows.
 */
#include "game/screens/gcPagesItem_Trophy.h"

#include <string>

#include "engine/core/KelUtf8.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/resources/KCStringTable.h"
#include "game/app/gcContext.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/G_TROPHY.h"
#include "game/screens/gcScreenTools.h"

gcPagesItem_Trophy::gcPagesItem_Trophy(const pugi::xml_node& element, int index, KCStringTable* table)
    : KCPagesItem(element, index, table), strings_(table) {
    // The slot is filled before the cell joins the dispatcher, so no event can find it empty.
    Slot(EV_TROPHY_ACHIEVED) = KEL::MakeClosure<&gcPagesItem_Trophy::OnTrophyCompleted>(this);
    if (gcContext* context = gcScreens::Context()) context->events.AddListener(this);
}

std::string gcPagesItem_Trophy::TrophyName() const {
    const KCProperty* name = properties.Find("trophy");
    return name != nullptr ? name->text : std::string();
}

KEL::G_TROPHY* gcPagesItem_Trophy::FindTrophy() const {
    gcContext* context = gcScreens::Context();
    return context != nullptr ? context->trophies.FindTrophy(TrophyName()) : nullptr;
}

void gcPagesItem_Trophy::RestoreResources() {
    KCPagesItem::RestoreResources();
    const KEL::G_TROPHY* trophy = FindTrophy();
    if (trophy == nullptr) return;
    auto localized = [this](const std::string& key) {
        // Without a string table the key itself becomes the visible text.
        return strings_ != nullptr ? strings_->GetTextW(key) : KEL::Utf8ToWide(key);
    };
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kName)) label->SetTextWide(localized(trophy->name));
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kDescription)) label->SetTextWide(localized(trophy->desc));
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kBonus)) label->SetText(std::to_string(trophy->bonus));
    // A trophy without its own picture keeps the cell's.
    const std::pair<int, const std::string*> pictures[] = {{kAchievedImage, &trophy->imageOpen.file},
                                                           {kClosedImage, &trophy->imageClose.file}};
    for (const auto& [id, file] : pictures) {
        auto* picture = Widget<KEL::KC_GUI_IMAGE>(id);
        if (picture == nullptr || file->empty()) continue;
        // The base class has restored the widgets by now, so a picture given another texture must
        // be restored again here.
        picture->SetTexture(*file);
        picture->RestoreResources();
    }
    SetAchieved(trophy->achieved);
}

void gcPagesItem_Trophy::Refresh() {
    if (const KEL::G_TROPHY* trophy = FindTrophy()) SetAchieved(trophy->achieved);
}

void gcPagesItem_Trophy::OnTrophyCompleted(KEL::G_TROPHY* trophy) {
    // The event carries whichever trophy was completed, hence the name test.
    if (trophy != nullptr && trophy->name == TrophyName()) SetAchieved(trophy->achieved);
}

void gcPagesItem_Trophy::SetAchieved(bool achieved) {
    SetGuiVisible(kAchievedImage, achieved);
    SetGuiVisible(kClosedImage, !achieved);
}
