#pragma once
// The tutorial screen: the tutorial packs in a paged grid; choosing one
// shows its levels (tutorial packs are never locked or closed).
#include "game/screens/gcWindow_Pack.h"

class gcWindow_PackTutorial : public gcWindow_Pack {
public:
    static KCWindow* Create();

    void OnShowBegin() override;
    void OnRefresh() override {}
    void OnItemClick(KEL::KCPagesItem* item) override;

protected:
    int Category() const override { return 1; }
    const char* TitleWindow() const override { return "Tutorial_Title"; }
};
