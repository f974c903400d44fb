#pragma once
// A game object on the headless layer with the trophies, the store items,
// the store (the test store over the in-app fixture's products), windows
// that record what the game does to them, packs made in place and a
// per-user folder, for the trophy, purchase and advertising tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcGame.h"
#include "game/app/gcGameWindowLinks.h"
#include "game/progress/KCAdRegistry.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCStoreManager.h"
#include "tests/app/AppFixture.h"

class gcConfig;

namespace KELTest {

// A window that counts refreshes and presses and collects the trophies it
// is handed ("Trophy_Get", "Shop" and any other plain window of the tests).
class RecordingWindow : public KCWindow, public gcTrophyPresenter, public gcOfferReceiver {
public:
    static constexpr const char* kType = "TEST_RECORDING_WINDOW";
    static KCWindow* Create() { return new RecordingWindow; }
    void OnControl(int /*id*/) override {}
    void OnRefresh() override { ++refreshes; }
    int OnMouseDown(int button) override {
        ++presses;
        return KCWindow::OnMouseDown(button);
    }
    void AddTrophy(G_TROPHY* trophy) override { trophies.push_back(trophy->name); }
    void AddOffer(int provider) override { offers.push_back(provider); }

    int refreshes = 0;
    int presses = 0;
    std::vector<std::string> trophies;
    std::vector<int> offers;
};

// A file of the in-app fixture edition (tests/data/inapp).
std::string ReadFixture(const std::string& name);

class RewardsFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a window of the recording type, or a confirmation box.
    RecordingWindow* AddWindow(const std::string& name);
    KCWindow_Confirm* AddConfirm(const std::string& name);
    // The trophies document's "trophies" element, given as its children.
    void LoadTrophies(const std::string& children);
    // A pack of `count` levels made in place; the first `starred` of them
    // get `stars` stars.
    KCPack& MakePack(const std::string& name, int category, int count, int starred = 0, unsigned stars = 1);
    // Frames of the game object of `delta` seconds each.
    void Frames(int count, float delta);
    gcPlayer* NewPlayer(const std::wstring& name);

    ResourcesFolder folder;
    gcConfig* config = nullptr;
    gcGame* game = nullptr;
    KCStoreManager store;
    KCAdRegistry ads;
    int windowCount = 0;
};

}  // namespace KELTest
