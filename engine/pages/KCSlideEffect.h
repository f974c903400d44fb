#pragma once
// Swipe paging: the resting positions of a paged grid's content transform,
// one per page; dragging the content with the mouse inside a swipe
// rectangle; on release the choice of the next page, the previous one or the
// current one from the drag's distance, duration and release point; and the
// slide there at a fixed speed, with the delegate told when a drag starts and
// when a page has been reached. A release that ends a real drag (4 px or
// more) is answered as handled, so the grid keeps it from its cells.
//
// Horizontal effects page along x, vertical ones along y throughout (page
// positions, drag, thresholds, release rules and slides); instant effects
// never drag and jump to a page at the next update.
#include <cstdint>
#include <vector>

#include "engine/bots/KCBotList.h"
#include "engine/bots/KC_BASE.h"
#include "engine/core/KS_CALLBACK.h"
#include "engine/render/KS_TRANSFORM3.h"

class KCSlideEffectDelegate {
public:
    virtual ~KCSlideEffectDelegate() = default;
    // A drag has started (a running slide was stopped where it was).
    virtual void OnDragStart() = 0;
    // A slide has arrived at the page.
    virtual void OnPageChanged(int page) = 0;
};

namespace KEL {

class KCSlideEffect : public KC_BASE {
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    static constexpr int kInstant = 2;
    // A drag that has lasted at most this long is a quick swipe.
    static constexpr std::uint32_t kQuickSwipeMs = 500;
    // A drag shorter than this turns no page.
    static constexpr float kTurnDistance = 100.0f;
    // A release this far or farther from the page's position ends a drag
    // and is no click.
    static constexpr float kDragDistance = 4.0f;

    KCBotList bots;  // the running slide: at most one transform bot
    bool dragEnabled = true;
    int turnType = kHorizontal;
    int pageCount = 1;
    float speed = 1500.0f;  // pixels per second
    // The swipe rectangle; a drag starts only strictly inside it.
    float left = 412.0f;
    float top = 284.0f;
    float right = 612.0f;
    float bottom = 484.0f;
    float pageOffsetX = 1024.0f;
    float pageOffsetY = 768.0f;
    KCSlideEffectDelegate* delegate = nullptr;  // not owned
    KS_TRANSFORM3* transform = nullptr;         // the content moved; not owned
    KS_CALLBACK arrival;                        // given to every slide bot
    bool dragging = false;
    int currentPage = 0;
    int targetPage = 0;
    int lastPointerX = 0;
    int lastPointerY = 0;
    // The clock's millisecond reading at the drag's start; durations are
    // unsigned differences, so they hold across the clock's wrap.
    std::uint32_t dragStartMs = 0;
    std::vector<KS_TRANSFORM3> pagePositions;  // one per page, without parent
    float leftThreshold = 0.0f;
    float topThreshold = 0.0f;
    float rightThreshold = 0.0f;
    float bottomThreshold = 0.0f;

    // The defaults, the thresholds computed.
    KCSlideEffect();
    // The settings, pages and positions of the other effect; no drag and no
    // running slide; the delegate and the transform are copied and meant to
    // be rebound by the owner; the arrival record is this effect's own.
    KCSlideEffect(const KCSlideEffect& other);
    KCSlideEffect& operator=(const KCSlideEffect& other);
    ~KCSlideEffect() override;

    // MSG_UPDATE ticks the slide; MSG_MOUSE_DOWN may start a drag;
    // MSG_MOUSE_MOVE moves a running drag; MSG_MOUSE_UP ends it (see
    // EndDrag). The button argument is ignored. Other messages answer 0.
    int Message(int msg, float a, float b, float c, void* param) override;

    // Starts the slide to the page (a running slide is replaced); false and
    // nothing else for an index outside 0 .. page count - 1.
    bool GoToPage(int index);
    // The threshold lines a quarter of the rectangle in from its ends along
    // the paging axis; the other two are the rectangle's own edges.
    void UpdateThresholds();
    // One position per page: the content transform as it is now, without
    // parent, moved back by the page's offsets along the paging axis.
    void BuildPagePositions();
    // "SLIDE_HORIZONTAL" 0, "SLIDE_VERTICAL" 1, anything else 2.
    static int ParseType(const char* text);

    // A press: starts a drag when dragging is enabled, the type is not
    // instant and the pointer lies strictly inside the rectangle.
    void BeginDrag();
    // A move: a drag in which neither the left nor the right button is held
    // any more ends as at a release; otherwise the content follows the
    // pointer along the paging axis.
    void StepDrag();
    // A release while dragging: with no slide running, chooses the page
    // (a drag of kTurnDistance or more: a quick one turns toward its
    // direction, a slow one turns when released beyond a threshold line) and
    // slides there, or back to the current page when that page does not
    // exist. MSG_RESULT_HANDLED when the content had moved kDragDistance or
    // more from the current page's position, else 0.
    int EndDrag();

private:
    static int OnSlideDone(void* effect);
    void BindArrival();
    // The content's offset from the current page's position along x and y
    // (0 without a transform or a position for the page).
    void OffsetFromPage(float* dx, float* dy) const;
};

}  // namespace KEL

using KEL::KCSlideEffect;
