/*
 * Moves a content transform between stored page positions, either by hand or by a timed slide. The
 * owner sets the transform and settings, then calls UpdateThresholds and BuildPagePositions, since
 * GoToPage refuses a page without a stored position. Mouse messages run through BeginDrag,
 * StepDrag and EndDrag, and EndDrag passes its chosen page to GoToPage, which puts one bot into
 * the list. MSG_UPDATE ticks that bot, and its arrival callback turns targetPage into currentPage
 * and tells the delegate.
 */
#include "engine/pages/KCSlideEffect.h"

#include <cmath>
#include <cstring>

#include "engine/bots/KC_BOT_TRANSFORM.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KIClock.h"

namespace KEL {

namespace {

// A mouse button is held when its state counts update steps (1 .. 125); a
// button released in this step (255) or up (0) is not.
bool ButtonHeld(int button) {
    if (g_InputInstance == nullptr) return true;  // nothing to ask: keep the drag
    const std::uint8_t state = g_InputInstance->keys[button];
    return state != 0 && state != 255;
}

}  // namespace

KCSlideEffect::KCSlideEffect() {
    name = "KCSlideEffect";
    BindArrival();
    UpdateThresholds();
}

KCSlideEffect::KCSlideEffect(const KCSlideEffect& other) : KC_BASE(other) { *this = other; }

KCSlideEffect& KCSlideEffect::operator=(const KCSlideEffect& other) {
    if (this == &other) return *this;
    KC_BASE::operator=(other);
    // A slide still running here was built for the old transform, so it goes before the settings
    // change.
    bots.Clear();
    dragEnabled = other.dragEnabled;
    turnType = other.turnType;
    pageCount = other.pageCount;
    speed = other.speed;
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    pageOffsetX = other.pageOffsetX;
    pageOffsetY = other.pageOffsetY;
    delegate = other.delegate;
    transform = other.transform;
    dragging = false;
    currentPage = other.currentPage;
    // No slide is copied, so the target falls back to the page last reached: a source sliding from
    // page 1 to 2 gives a copy with 1 in both fields.
    targetPage = other.currentPage;
    lastPointerX = other.lastPointerX;
    lastPointerY = other.lastPointerY;
    dragStartMs = other.dragStartMs;
    pagePositions = other.pagePositions;
    leftThreshold = other.leftThreshold;
    topThreshold = other.topThreshold;
    rightThreshold = other.rightThreshold;
    bottomThreshold = other.bottomThreshold;
    BindArrival();
    return *this;
}

KCSlideEffect::~KCSlideEffect() { bots.Clear(); }

// The record carries this object's address. One copied from another effect would report the
// arrival to that other effect, which is why assignment binds again.
void KCSlideEffect::BindArrival() {
    arrival = KS_CALLBACK{};
    arrival.user = this;
    arrival.fn = &KCSlideEffect::OnSlideDone;
}

int KCSlideEffect::Message(int msg, float, float, float, void*) {
    switch (msg) {
        case MSG_UPDATE: bots.Tick(); return 0;
        case MSG_MOUSE_DOWN: BeginDrag(); return 0;
        case MSG_MOUSE_MOVE: StepDrag(); return 0;
        // Without a drag the answer is 0, which leaves the release to others.
        case MSG_MOUSE_UP: return dragging ? EndDrag() : 0;
        default: return 0;
    }
}

int KCSlideEffect::ParseType(const char* text) {
    if (text == nullptr) return kInstant;
    if (std::strcmp(text, "SLIDE_HORIZONTAL") == 0) return kHorizontal;
    if (std::strcmp(text, "SLIDE_VERTICAL") == 0) return kVertical;
    return kInstant;
}

// Must run again after a change of the rectangle or turnType. With the defaults, d is 200 / 4 =
// 50, so the lines lie at x = 462 and x = 562, while top and bottom stay 284 and 484.
void KCSlideEffect::UpdateThresholds() {
    leftThreshold = left;
    rightThreshold = right;
    topThreshold = top;
    bottomThreshold = bottom;
    if (turnType == kHorizontal) {
        const float d = std::fabs(left - right) / 4.0f;
        leftThreshold = left + d;
        rightThreshold = right - d;
    } else if (turnType == kVertical) {
        const float d = std::fabs(top - bottom) / 4.0f;
        topThreshold = top + d;
        bottomThreshold = bottom - d;
    }
}

// The present position becomes that of page 0, so call it while the content rests there. From x =
// 0 with an offset of 1024 the pages lie at 0, -1024 and -2048. The instant type is laid out along
// x too.
void KCSlideEffect::BuildPagePositions() {
    pagePositions.clear();
    if (transform == nullptr) return;
    for (int i = 0; i < pageCount; ++i) {
        KS_TRANSFORM3 page = *transform;
        page.parent = nullptr;
        if (turnType == kVertical) {
            page.position.y -= static_cast<float>(i) * pageOffsetY;
        } else {
            page.position.x -= static_cast<float>(i) * pageOffsetX;
        }
        pagePositions.push_back(page);
    }
}

bool KCSlideEffect::GoToPage(int index) {
    if (index < 0 || index >= pageCount || static_cast<std::size_t>(index) >= pagePositions.size()) return false;
    targetPage = index;
    const KS_TRANSFORM3& page = pagePositions[static_cast<std::size_t>(index)];
    // Stays 0 for the instant type, which makes the duration 0. A horizontal slide over 1024 px at
    // speed 1500 takes about 0.68 seconds.
    float distance = 0.0f;
    if (transform != nullptr) {
        if (turnType == kHorizontal) distance = std::fabs(page.position.x - transform->position.x);
        if (turnType == kVertical) distance = std::fabs(page.position.y - transform->position.y);
    }
    // A speed of 0 (or less) would never arrive: such slides jump.
    const float duration = speed > 0.0f && std::isfinite(distance) ? distance / speed : 0.0f;
    bots.Clear();  // at most one slide: a new one replaces the running one
    auto* slide = new KC_BOT_TRANSFORM(duration, transform, &page, 0.0f);
    slide->Message(MSG_SET_CALLBACK, 0.0f, 0.0f, 0.0f, &arrival);
    bots.objects.push_back(slide);
    return true;
}

int KCSlideEffect::OnSlideDone(void* effect) {
    auto* self = static_cast<KCSlideEffect*>(effect);
    // Set before the delegate is called, so it already finds the new page in currentPage. Until
    // this point currentPage is still the page the slide came from.
    self->currentPage = self->targetPage;
    if (self->delegate != nullptr) self->delegate->OnPageChanged(self->currentPage);
    return 0;
}

void KCSlideEffect::BeginDrag() {
    if (!dragEnabled || turnType == kInstant || g_MousePosition == nullptr) return;
    const int x = g_MousePosition[0];
    const int y = g_MousePosition[1];
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (!(left < fx && fx < right && top < fy && fy < bottom)) return;
    dragging = true;
    lastPointerX = x;
    lastPointerY = y;
    dragStartMs = TimeGetTime();
    bots.Clear();  // a running slide stops where it is
    // Comes after the clearing of bots, so a slide the delegate starts from here survives and
    // EndDrag lets it run on.
    if (delegate != nullptr) delegate->OnDragStart();
}

void KCSlideEffect::StepDrag() {
    if (!dragging) return;
    if (!ButtonHeld(1) && !ButtonHeld(2)) {
        // The release went elsewhere: the drag ends here, as at a release.
        dragging = false;
        // The result is dropped; a later MSG_MOUSE_UP finds dragging false and answers 0.
        EndDrag();
        return;
    }
    if (transform == nullptr || g_MousePosition == nullptr) return;
    const int x = g_MousePosition[0];
    const int y = g_MousePosition[1];
    if (turnType == kHorizontal) {
        // Adds just the step since the last reading, so the content keeps its distance from the
        // pointer and does not jump to it.
        transform->position.x += static_cast<float>(x - lastPointerX);
    } else {
        transform->position.y += static_cast<float>(y - lastPointerY);
    }
    lastPointerX = x;
    lastPointerY = y;
}

void KCSlideEffect::OffsetFromPage(float* dx, float* dy) const {
    *dx = 0.0f;
    *dy = 0.0f;
    if (transform == nullptr || currentPage < 0 || static_cast<std::size_t>(currentPage) >= pagePositions.size()) return;
    const KS_TRANSFORM3& page = pagePositions[static_cast<std::size_t>(currentPage)];
    *dx = transform->position.x - page.position.x;
    *dy = transform->position.y - page.position.y;
}

int KCSlideEffect::EndDrag() {
    dragging = false;
    if (!bots.objects.empty()) return 0;  // a slide started during the drag runs on
    const int p = currentPage;
    float dx = 0.0f;
    float dy = 0.0f;
    // Measured from the current page's position, not from the press. A slide caught midway
    // therefore counts the way it had already covered.
    OffsetFromPage(&dx, &dy);
    const bool horizontal = turnType == kHorizontal;
    const float moved = horizontal ? dx : dy;

    int page = p;
    if (turnType != kInstant && std::fabs(moved) >= kTurnDistance) {
        const std::uint32_t lasted = TimeGetTime() - dragStartMs;  // unsigned: right across the wrap
        if (lasted <= kQuickSwipeMs) {
            // Content pushed left or up uncovers the next page. From page 1, -150 px within 300 ms
            // gives page 2 and +150 px gives page 0, while 80 px is too short and stays on page 1.
            page = moved < 0.0f ? p + 1 : p - 1;
        } else {
            const int x = g_MousePosition != nullptr ? g_MousePosition[0] : lastPointerX;
            const int y = g_MousePosition != nullptr ? g_MousePosition[1] : lastPointerY;
            const float at = static_cast<float>(horizontal ? x : y);
            const float nextLine = horizontal ? leftThreshold : topThreshold;
            const float previousLine = horizontal ? rightThreshold : bottomThreshold;
            // A slow drag is judged by where the pointer is let go. With the default horizontal
            // lines, x = 450 turns to the next page, 580 to the previous one, and 500 slides back.
            // A release exactly on a line turns nothing.
            if (at < nextLine) {
                page = p + 1;
            } else if (at > previousLine) {
                page = p - 1;
            }
        }
    }
    // Before the first page or past the last one GoToPage returns false, and the content slides
    // back to p.
    if (!GoToPage(page)) GoToPage(p);
    return std::fabs(moved) >= kDragDistance ? MSG_RESULT_HANDLED : 0;
}

}  // namespace KEL
