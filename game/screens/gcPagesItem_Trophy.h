#pragma once
// A cell of the trophy grid: the trophy named by its "trophy" property, with
// its name, description, bonus and either its achieved (1) or its closed (0)
// picture. It listens for EV_TROPHY_ACHIEVED for its whole life and flips
// when its own trophy is completed, also while the screen is open.
#include <pugixml.hpp>

#include "engine/core/gListener.h"
#include "engine/pages/KCPagesItem.h"

class KCStringTable;
namespace KEL {
class G_TROPHY;
}

class gcPagesItem_Trophy : public KEL::KCPagesItem, public KEL::gListener {
public:
    static constexpr int kClosedImage = 0;
    static constexpr int kAchievedImage = 1;
    static constexpr int kName = 2;
    static constexpr int kDescription = 3;
    static constexpr int kBonus = 4;

    // Registers with the context's dispatcher.
    gcPagesItem_Trophy(const pugi::xml_node& element, int index, KCStringTable* table);

    // The widgets' textures, then the cell filled from its trophy.
    void RestoreResources() override;
    // The pictures follow the trophy's achieved flag.
    void Refresh() override;
    // EV_TROPHY_ACHIEVED: flips only for the cell's own trophy.
    void OnTrophyCompleted(KEL::G_TROPHY* trophy);
    // Image 1 shown exactly when achieved, image 0 otherwise.
    void SetAchieved(bool achieved);

    // The trophy of the "trophy" property in the context's list, or null.
    KEL::G_TROPHY* FindTrophy() const;
    std::string TrophyName() const;

private:
    KCStringTable* strings_ = nullptr;  // not owned
};
