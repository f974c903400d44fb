#pragma once
// A cell of the shop's grid: one kind of store item (its "type"), showing the
// tier the current player can buy next with its name, annotation, price and
// picture, and a buy button enabled by the money, by the cell's context
// (gameplay-only cells need a running level) and by the kind's own test
// (hints that can be refilled, hearts that are refilling). Without a tier
// left it shows its unavailable widget (6) and its defaults.
#include <string>

#include <pugixml.hpp>

#include "engine/pages/KCPagesItem.h"

class KCStringTable;

class gcPagesItem_Shop : public KEL::KCPagesItem {
public:
    enum class State { kNormal, kLoading, kUnavailable };

    // The cell's widgets by id.
    static constexpr int kBuy = 1;
    static constexpr int kTitle = 2;
    static constexpr int kAnnotation = 3;
    static constexpr int kPrice = 4;
    static constexpr int kImage = 5;
    static constexpr int kUnavailable = 6;

    // The grid cell, then "type" and "gameplayonly", the defaults of labels
    // 3 and image 5, then UpdateFromStore.
    gcPagesItem_Shop(const pugi::xml_node& element, int index, KCStringTable* table);

    // The texts applied, then the widgets' textures (once).
    void RestoreResources() override;
    void ReleaseResources() override;
    // MSG_RESULT_HANDLED only for a release on the buy button.
    int OnMouseUp(int button) override;
    // UpdateFromStore, then the textures again when loaded (a new picture loads).
    void Refresh() override;

    // Reads the next tier of the type (through the game object) into the
    // annotation, price and picture, applies the texts and shows the state.
    // (Not the per-frame Update of a cell, which does nothing here.)
    void UpdateFromStore();
    void ApplyTexts();
    void ShowState(State state);
    // The buy button enabled exactly when `allowed`, a tier exists, the
    // context allows it and the kind's own test passes; needs a current
    // player.
    void UpdateButtons(bool allowed);
    // Why the offer cannot be bought for coins now, as the text key of the
    // note the shop shows on a click ("note_shop_in_level", "..._hints_left",
    // "..._hearts_full", "..._coins"); null when it can be, or when there is
    // nothing to sell or no player.
    const char* RefusalNote(int coins) const;
    // Whether the buy button shows its disabled look.
    bool BuyGreyed();

    std::wstring defaultAnnotation;
    std::string defaultImage;
    std::string type;
    int price = 0;
    std::string priceText;
    std::wstring annotation;
    std::string image;
    bool loaded = false;
    bool gameplayOnly = false;
    bool hasStoreItem = true;
    State state = State::kNormal;

private:
    void ReadDefaults();
    KCStringTable* strings_ = nullptr;  // not owned; null leaves keys as they are
};
