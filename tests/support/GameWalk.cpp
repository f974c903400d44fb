#include "tests/support/GameWalk.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KC_LOADER.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/sound/KISoundBackend.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#ifdef KEL_HAVE_OPENAL
#include "engine/sound/openal/KCOpenALBackend.h"
#endif

namespace fs = std::filesystem;

namespace KELTest {
namespace {

GameWalk* g_Walk = nullptr;

KEL::KCHeadlessWindow* Window() { return KEL::KCHeadlessWindow::Current(); }

KCWindowManager* Windows() {
    gcContext* context = gcConfig::Instance()->context;
    return context != nullptr ? &context->windows : nullptr;
}

// The virtual-key code of a typed character, as the window layer reports
// it: letters as capitals, digits and the blank as themselves, any other
// mark on a key of its own (VK_OEM_1), never on an arrow or editing key whose
// code its character shares ('%' is 37, the left arrow).
unsigned KeyOf(char32_t c) {
    constexpr unsigned kMarkKey = 0xBA;
    if (c >= U'a' && c <= U'z') return static_cast<unsigned>(c - U'a' + U'A');
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ') return static_cast<unsigned>(c);
    if (c == U'\b') return 8u;
    return c < 0x80 ? kMarkKey : 0u;
}

}  // namespace

void GameWalk::SetUp() {
    EngineFixture::SetUp();
    setenv("XDG_DATA_HOME", userHome.Path().c_str(), 1);
    KEL::g_AppPhase = 0;
    // A close during loading waits for the loader's step however slow the
    // machine: the walks check what the game does after it.
    gcApp::SetLoaderStopLimit(std::chrono::minutes(10));
}

void GameWalk::TearDown() {
    if (running_) ADD_FAILURE() << "the walk left the game running";
    if (running_) Finish();
    KEL::SetSoundBackendFactory(nullptr);
    gcApp::SetLoaderStopLimit(gcApp::kLoaderStopLimit);
    unsetenv("XDG_DATA_HOME");
    EngineFixture::TearDown();
    if (!previousFolder_.empty()) fs::current_path(previousFolder_);
}

void GameWalk::UseBuiltGame() { UseGameFolder(KEL_GAME_FOLDER); }

void GameWalk::UseGameCopy(const std::function<void(const std::string& resources)>& change) {
    gameCopy_ = std::make_unique<TempFolder>();
    fs::copy(fs::path(KEL_GAME_FOLDER) / "Resources", gameCopy_->Path() / "Resources", fs::copy_options::recursive);
    if (change) change(gameCopy_->Text() + "Resources/");
    UseGameFolder(gameCopy_->Path().string());
}

void GameWalk::UseGameFolder(const std::string& folder) {
    previousFolder_ = fs::current_path().string();
    KCPaths::Instance();  // its first use starts up in the folder current then
    fs::current_path(folder);
    KCPaths::Instance().Init();
    userFolder = userHome.Text() + "Kelvane/Picture Logic/";
#ifdef KEL_HAVE_OPENAL
    KEL::SetSoundBackendFactory(&KEL::CreateOpenALBackend);  // ALSOFT_DRIVERS=null: plays to nowhere
#endif
}

bool GameWalk::Start() {
    steps = 0;
    seconds = 0.0f;
    events.clear();
    taken_ = 0;
    previousEvent_ = nullptr;
    previousListener_ = nullptr;
    result_ = 0;
    gcApp::InstallCallbacks();
    KEL::g_OnUpdate->fn = &GameWalk::OnUpdate;
    const int started = gcApp::BeginGame();
    if (started != 1) {
        result_ = started;
        return false;
    }
    g_Walk = this;
    HookEvents(true);
    running_ = KEL::BeginRun();
    if (!running_) {
        g_Walk = nullptr;
        result_ = KEL::kExitFailedStart;
    }
    return running_;
}

int GameWalk::OnUpdate(void*) {
    GameWalk* walk = g_Walk;
    if (walk == nullptr) return 1;
    walk->updated_ = true;
    walk->steps += 1;
    walk->seconds += KEL::g_FrameDelta.load();
    if (walk->onStep) walk->onStep(walk->steps);
    return 1;
}

bool GameWalk::Step() {
    if (!running_) return false;
    ForgetEarlierFrames();
    updated_ = false;
    bool still = true;
    // Throttled passes sleep on the fake clock: the next one updates.
    while (still && !updated_) still = KEL::RunFrame();
    HookEvents(false);
    // While loading, each step gives the loader thread a moment of real time.
    if (KEL::g_AppPhase == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!still) running_ = false;
    return running_;
}

void GameWalk::ForgetEarlierFrames() {
    // The headless game draws on the recording device, which keeps every
    // call it is given: a walk of many thousand frames would hold them all.
    // Only the last step's drawing is kept.
    KEL::KCRecordingDevice* device = KEL::KCRecordingDevice::Current();
    if (device == nullptr) return;
    device->log.clear();
    device->locks.clear();
    device->draws.clear();
}

bool GameWalk::Run(float duration) {
    const float end = seconds + duration;
    while (seconds < end) {
        if (!Step()) return false;
    }
    return true;
}

bool GameWalk::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const float end = seconds + maxSeconds;
    while (!done()) {
        if (seconds >= end || !Step()) return done();
    }
    return true;
}

bool GameWalk::RunUntilGamePhase(float maxSeconds) {
    // The loader thread works in real time while the steps run on the fake
    // clock: the limit is real time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(maxSeconds);
    while (KEL::g_AppPhase != 1) {
        if (std::chrono::steady_clock::now() >= end || !Step()) return KEL::g_AppPhase == 1;
    }
    return true;
}

bool GameWalk::RunUntilOpen(const std::string& window, float maxSeconds) {
    return RunUntil([&] { return IsOpen(window); }, maxSeconds);
}

int GameWalk::Finish(float maxSeconds) {
    if (running_) {
        Window()->PushClose();
        if (!RunUntil([this] { return !running_; }, maxSeconds)) {
            ADD_FAILURE() << "the game was still running " << maxSeconds << " s after the close";
            KEL::g_AppSettings->running = false;
        }
        running_ = false;
    }
    if (g_Walk == this) {
        KEL::EndRun();
        g_Walk = nullptr;
        result_ = gcApp::EndGame();
    }
    return result_;
}

void GameWalk::MoveTo(float x, float y) {
    // The hand aims at the logical screen; the window reports desktop pixels,
    // which differ once the game runs full screen on a letterbox.
    int desktopX = static_cast<int>(std::lround(x));
    int desktopY = static_cast<int>(std::lround(y));
    if (KEL::g_SystemWindow != nullptr) KEL::g_SystemWindow->MapToDesktop(&desktopX, &desktopY);
    Window()->PushMouseMove(desktopX, desktopY);
    Step();
}

void GameWalk::Press(int button) {
    Window()->PushButton(static_cast<unsigned>(button), true);
    Step();
}

void GameWalk::Release(int button) {
    Window()->PushButton(static_cast<unsigned>(button), false);
    Step();
}

void GameWalk::ClickAt(float x, float y, int button) {
    MoveTo(x, y);
    Press(button);
    Release(button);
}

bool GameWalk::Click(const std::string& window, int control, int button) {
    float x = 0.0f;
    float y = 0.0f;
    if (!ControlCentre(window, control, &x, &y)) return false;
    ClickAt(x, y, button);
    return true;
}

bool GameWalk::Drag(int fromColumn, int fromRow, int toColumn, int toRow, int button) {
    gcContext* context = gcConfig::Instance()->context;
    if (context == nullptr || context->game == nullptr || !context->game->gameplay.active) return false;
    const gcProcess& process = context->game->gameplay.process;
    const int dc = toColumn - fromColumn;
    const int dr = toRow - fromRow;
    const int count = std::max(std::abs(dc), std::abs(dr));
    // The cells' places are taken first: the hand goes on through them even
    // when a step of the drag ends the level and frees its cells.
    std::vector<std::pair<float, float>> places;
    for (int i = 0; i <= count; ++i) {
        const int column = fromColumn + (count == 0 ? 0 : dc * i / count);
        const int row = fromRow + (count == 0 ? 0 : dr * i / count);
        const gcElement* cell = process.GetCell(column, row);
        if (cell == nullptr) return false;
        places.emplace_back(cell->transform.position.x, cell->transform.position.y);
    }
    MoveTo(places.front().first, places.front().second);
    Press(button);
    for (std::size_t i = 1; i < places.size(); ++i) MoveTo(places[i].first, places[i].second);
    Release(button);
    return true;
}

void GameWalk::Key(unsigned key) {
    Window()->PushKeyDown(key);
    Step();
    Window()->PushKeyUp(key);
    Step();
}

void GameWalk::Type(const std::u32string& text) {
    for (char32_t c : text) {
        const unsigned key = KeyOf(c);
        Window()->PushKeyDown(key, std::u32string(1, c));
        Step();
        Window()->PushKeyUp(key);
        Step();
    }
}

gcGame* GameWalk::Game() {
    gcContext* context = gcConfig::Instance()->context;
    return context != nullptr ? context->game : nullptr;
}

bool GameWalk::StartLevel(const std::string& levelName) {
    gcGame* game = Game();
    if (game == nullptr) return false;
    KCPackManager& packs = gcConfig::Instance()->context->packs;
    if (!packs.SelectLevel(levelName) || packs.current == nullptr || packs.current->currentLevel == nullptr) {
        return false;
    }
    const KCProperty* path = packs.current->currentLevel->properties.Find("path");
    if (path == nullptr || path->text.empty() || !game->gameplay.LoadLevel(path->text)) return false;
    game->gameplay.Show();
    Step();
    CloseMenuScreens();
    return true;
}

std::string GameWalk::SavedPlayers() const {
    std::ifstream in(userFolder + "players.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GameWalk::CloseMenuScreens() {
    // As the level screen's fade does, the menu screens go: their grids of
    // packs and levels would otherwise take the clicks meant for the board
    // (boards of every cell size reach under them).
    KCWindowManager* windows = Windows();
    if (windows == nullptr) return;
    for (const char* menu : kMenuScreens) {
        if (KCWindow* open = windows->FindOpenWindow(menu)) open->Hide(true);
    }
    for (int frame = 0; frame < 120; ++frame) {
        bool gone = true;
        for (const char* menu : kMenuScreens) gone = gone && windows->FindOpenWindow(menu) == nullptr;
        if (gone) break;
        Step();
    }
}

KCWindow* GameWalk::OpenWindow(const std::string& name) const {
    KCWindowManager* windows = Windows();
    if (windows == nullptr) return nullptr;
    KCWindow* window = windows->FindOpenWindow(name);
    if (window == nullptr || window->IsHiding() || !window->shown) return nullptr;
    return window;
}

bool GameWalk::ControlCentre(const std::string& window, int control, float* x, float* y) const {
    KCWindow* open = OpenWindow(window);
    if (open == nullptr || open->gui == nullptr) return false;
    KC_GUI_OBJECT* widget = open->gui->root->FindById(control);
    if (widget == nullptr) return false;
    const KS_TRANSFORM3 world = widget->transform->GetWorld();
    *x = world.position.x;
    *y = world.position.y;
    return true;
}

std::vector<std::string> GameWalk::TakeEvents() {
    std::vector<std::string> taken(events.begin() + static_cast<std::ptrdiff_t>(taken_), events.end());
    taken_ = events.size();
    return taken;
}

void GameWalk::LogEvent(void* self, std::string text) {
    auto* walk = static_cast<GameWalk*>(self);
    walk->events.push_back(text);
    if (walk->previousEvent_ != nullptr) walk->previousEvent_(walk->previousListener_, std::move(text));
}

void GameWalk::HookEvents(bool atStart) {
    KCWindowManager* windows = Windows();
    if (windows == nullptr) return;
    // A listener the loader thread sets is taken over once the loader is
    // done (its last act is the 100 %): until then the closure is its own.
    auto* loader = KEL::g_LoaderScreen;
    if (!atStart && loader != nullptr && loader->progress.load() < 100) return;
    if (windows->onEvent.fn == &GameWalk::LogEvent) return;
    previousEvent_ = windows->onEvent.fn;
    previousListener_ = windows->onEvent.object;
    windows->onEvent = Closure<void(std::string)>{this, &GameWalk::LogEvent};
}

}  // namespace KELTest
