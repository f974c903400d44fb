/*
 * Implements a board cell whose opening takes time: Open puts a timer in the cell's bot queue,
 * StepBots advances the queue, and the timer's end runs FinishOpen, which starts the reveal
 * animation and tells the caller. The cell owns its queued bots and carries its own pictures, tied
 * to its transform. Adding a timer or an effect also calls Wake, which sets bits in the process's
 * mark.
 */
#include "game/gameplay/gcElement.h"

#include <cstdlib>
#include <utility>

#include "engine/bots/KCBot.h"
#include "game/gameplay/gcBoardSettings.h"


gcElement::gcElement(std::int32_t column_, std::int32_t row_, GEElement::Type type_, float centreX, float centreY,
                     std::int32_t width, std::int32_t height)
    : column(column_), row(row_), type(type_) {
    transform.position = KS_VECTOR3{centreX, centreY, 0.0f};
    // The rectangle is kept by its top-left corner: a centre at x 100 with width 32 gives left 84.
    rect.left = centreX - static_cast<float>(width) * 0.5f;
    rect.top = centreY - static_cast<float>(height) * 0.5f;
    rect.width = width;
    rect.height = height;
}

gcElement::~gcElement() {
    for (KC_BASE* bot : botQueue) delete bot;
}

bool gcElement::Open(GEElement::Type tool, void* owner, OpenCallback callback, float delay) {
    if (opened || IsBusy()) return false;
    // The owner is kept as a bare pointer until the timer ends, so it has to outlive the wait.
    pendingOwner = owner;
    pendingCallback = callback;
    // The timer starts on its first update and counts from the next.
    auto* timer = new KEL::KCBot_Tick(delay, 0.0f);
    timer->completionUser = this;
    timer->completionFn = [](void* cell) {
        static_cast<gcElement*>(cell)->FinishOpen();
        return 0;
    };
    botQueue.push_back(timer);
    Wake(kAwakeBots | kAwakeAnimations);
    // Known from here on, before the cell counts as opened; FILLED used on an EMPTY cell gives
    // false.
    correct = type == tool;
    return true;
}

void gcElement::FinishOpen() {
    opened = true;
    if (KEL::G_ANIMATION* reveal = RevealAnimation()) reveal->Start();
    if (pendingCallback != nullptr) pendingCallback(pendingOwner, this, correct);
}

KEL::G_ANIMATION* gcElement::RevealAnimation() {
    if (type == GEElement::FILLED) return &square;
    if (type == GEElement::EMPTY) return &cross;
    return nullptr;
}

void gcElement::StepBots() {
    if (botQueue.empty()) return;
    KC_BASE* bot = botQueue.front();
    // A bot that has not finished stays at the front, so the bots behind it wait their turn.
    if (bot->Message(MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr) != MSG_RESULT_DONE) return;
    // The front may have changed meanwhile only if the bot was not the one
    // that answered; remove exactly the bot that finished.
    for (auto it = botQueue.begin(); it != botQueue.end(); ++it) {
        if (*it == bot) {
            botQueue.erase(it);
            break;
        }
    }
    delete bot;
}

namespace {

// A copy of the board's visual carried by the cell.
template <class Visual>
void CarryCopy(Visual& target, const Visual& source, KS_TRANSFORM3* parent) {
    target = source;
    if (target.mesh.transform != nullptr) target.mesh.transform->parent = parent;
}

}  // namespace

void gcElement::AttachVisuals(const gcBoardSettings& board) {
    for (auto [name, target] : {std::pair{"square", &square}, std::pair{"cross", &cross}}) {
        const auto found = board.animations.find(name);
        // A name missing from the board's table yields an empty animation instead of leaving an
        // older picture in place.
        CarryCopy(*target, found != board.animations.end() ? found->second : KEL::G_ANIMATION(), &transform);
        FitToCell(*target);
    }
    CarryCopy(fillSelection, board.fillSelection, &transform);
    CarryCopy(crossSelection, board.crossSelection, &transform);
}

void gcElement::FitToCell(KEL::G_ANIMATION& animation) const {
    // Cell pictures hold one cell per frame; drawn at the level's cell size.
    if (rect.width > 0 && rect.height > 0) {
        animation.SetSize(static_cast<float>(rect.width), static_cast<float>(rect.height));
    }
}

void gcElement::ReleaseVisuals() {
    for (KEL::G_SPRITE* visual : {static_cast<KEL::G_SPRITE*>(&square), static_cast<KEL::G_SPRITE*>(&cross),
                                  &fillSelection, &crossSelection, static_cast<KEL::G_SPRITE*>(&effect)}) {
        visual->Release();
    }
}

void gcElement::PlayEffect(const KEL::G_ANIMATION& animation) {
    CarryCopy(effect, animation, &transform);
    FitToCell(effect);
    effect.Start();
    Wake(kAwakeAnimations);
}

void gcElement::UpdateAnimations() {
    square.Update();
    cross.Update();
    effect.Update();
}

void gcShuffleCells(std::vector<gcElement*>& cells) {
    // Fisher-Yates over the C runtime's generator.
    for (std::size_t i = cells.size(); i > 1; --i) {
        // i counts the cells not yet placed, so j falls in 0 to i - 1 and may pick the cell
        // itself: with 3 cells i is 3, then 2. An empty or single list never enters the loop.
        const std::size_t j = static_cast<std::size_t>(std::rand()) % i;
        std::swap(cells[i - 1], cells[j]);
    }
}
