/*
 * Plays a sprite's texture as a grid of frames by moving the texture rectangle of its four
 * vertices from cell to cell. SetGrid fixes the cell size, and Restore sizes the sprite to one
 * cell once the image is known. After Start, Update gathers frame time until a step is due, shows
 * currentFrame and then picks the next, so after a step currentFrame is the frame to show next.
 */
#include "engine/media/G_ANIMATION.h"

#include <cstdlib>

#include "engine/core/KelText.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"

namespace KEL {

namespace {
bool FlagValue(const pugi::xml_attribute& a, bool current) {
    if (!a) return current;
    return ParseFlag(a.value());
}
}  // namespace

G_ANIMATION::G_ANIMATION() { Reset(); }

G_ANIMATION::G_ANIMATION(const G_ANIMATION& other) : G_SPRITE(other) { CopyAnimation(other); }

G_ANIMATION& G_ANIMATION::operator=(const G_ANIMATION& other) {
    if (this == &other) return *this;
    G_SPRITE::operator=(other);
    // CopyAnimation zeroes the delay, so the target's own is saved and put back.
    const float keptDelay = delay;
    CopyAnimation(other);
    delay = keptDelay;
    return *this;
}

void G_ANIMATION::CopyAnimation(const G_ANIMATION& other) {
    columns = other.columns;
    rows = other.rows;
    cellWidth = other.cellWidth;
    cellHeight = other.cellHeight;
    currentFrame = other.currentFrame;
    frameCount = other.frameCount;
    direction = other.direction;
    fps = other.fps;
    accumulator = other.accumulator;
    reverese = other.reverese;
    ping_pong = other.ping_pong;
    loop = other.loop;
    flip = other.flip;
    playing = other.playing;
    delay = 0.0f;
    // The sprite copy starts from the whole texture: show the copied frame.
    ShowCurrentFrame();
}

void G_ANIMATION::Reset() {
    mesh.state &= ~(RS_WRAP_U | RS_WRAP_V);
    columns = rows = 1;
    cellWidth = cellHeight = 1.0f;
    frameCount = 1;
    fps = 1.0f;
    direction = 1;
    currentFrame = 0;
    reverese = true;
    ping_pong = false;
    loop = true;
    flip = false;
    accumulator = 0.0f;
    playing = false;
    delay = 0.0f;
    SetFrame(0);
}

bool G_ANIMATION::Load(const pugi::xml_node& node) {
    if (!G_SPRITE::Load(node)) return false;
    pugi::xml_node anim = node.child("ANIMATION");
    if (!anim) return false;
    loop = FlagValue(anim.attribute("loop"), loop);
    flip = FlagValue(anim.attribute("flip"), flip);
    ping_pong = FlagValue(anim.attribute("ping_pong"), ping_pong);
    reverese = FlagValue(anim.attribute("reverese"), reverese);
    if (pugi::xml_attribute grid = anim.attribute("grid")) {
        int pair[2] = {columns, rows};
        ParseIntPair(pair, grid.value());
        SetGrid(pair[0], pair[1]);
    }
    if (pugi::xml_attribute frames = anim.attribute("frames")) {
        // Text without a number gives 0, which SetFrameCount raises to 1, so SetFrame gets no zero
        // divisor from here.
        const long n = std::strtol(frames.value(), nullptr, 10);
        SetFrameCount(n > 0x7fffffffL ? 0x7fffffff : static_cast<int>(n));
    }
    if (pugi::xml_attribute f = anim.attribute("fps")) ParseFloat(&fps, f.value());
    // Comes last, because the grid, the count and the flip all affect the rectangle shown.
    SetFrame(currentFrame);
    return true;
}

void G_ANIMATION::Restore() {
    G_SPRITE::Restore();
    // Repeated because SetGrid cannot size the sprite before the texture is held.
    SetGrid(columns, rows);
}

// A 256 by 128 texture with 4 columns and 2 rows gives cells of 0.25 by 0.5 and a sprite of 64 by
// 64. The vertices keep their old rectangle until SetFrame runs.
void G_ANIMATION::SetGrid(int c, int r) {
    columns = c < 1 ? 1 : c;
    rows = r < 1 ? 1 : r;
    cellWidth = 1.0f / static_cast<float>(columns);
    cellHeight = 1.0f / static_cast<float>(rows);
    if (columns == 1 && rows == 1) return;
    // Without an image the size stays unknown until the texture arrives.
    if (!HasTexture()) return;
    SetSize(static_cast<float>(mesh.texture->width / columns), static_cast<float>(mesh.texture->height / rows));
}

void G_ANIMATION::SetFrameCount(int count) { frameCount = count < 1 ? 1 : count; }

void G_ANIMATION::SetFrame(int n) {
    accumulator = 0.0f;
    currentFrame = n % frameCount;
    if (currentFrame < 0) currentFrame += frameCount;
    ShowCurrentFrame();
}

// Frame 5 of 4 columns and 2 rows is column 1, row 1: u from 0.25 to 0.5, v from 0.5 to 1.
// Swapping the u values mirrors the picture.
void G_ANIMATION::ShowCurrentFrame() {
    const int c = currentFrame % columns;
    const int r = currentFrame / columns;
    float left = static_cast<float>(c) * cellWidth;
    // The next column and row counted in 64 bits: a frame index near the int
    // limit (a huge frame count over one column) must not overflow.
    float right = static_cast<float>(static_cast<long long>(c) + 1) * cellWidth;
    const float top = static_cast<float>(r) * cellHeight;
    const float bottom = static_cast<float>(static_cast<long long>(r) + 1) * cellHeight;
    if (flip) std::swap(left, right);
    SetUV(0, left, top);
    SetUV(1, right, top);
    SetUV(2, right, bottom);
    SetUV(3, left, bottom);
}

void G_ANIMATION::Start() {
    playing = true;
    direction = 1;
    // Cleared here, so a caller that wants a delay sets it after Start.
    delay = 0.0f;
    currentFrame = reverese ? 0 : frameCount - 1;
    SetFrame(currentFrame);
}

// The index is already one past the end, so it goes back two: with 4 frames, 4 becomes 2 and frame
// 3 is not shown twice.
void G_ANIMATION::Bounce() {
    direction = -direction;
    currentFrame += 2 * direction;
}

int G_ANIMATION::Update() {
    if (!playing) return 0;
    const float dt = g_FrameDelta.load();
    if (dt == 0.0f) return 0;
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return 0;
    }
    // At 10 fps and 0.06 per call this reaches 0.6, then 1.2, and steps on the second call.
    // SetFrame then zeroes it, dropping the rest.
    accumulator += fps * dt;
    if (!(accumulator > 1.0f)) return 0;
    SetFrame(currentFrame);
    currentFrame += direction;
    const int last = frameCount - 1;

    // Looping without reverese or ping_pong matches no branch here: the index stays at the frame
    // count and the next SetFrame wraps it to 0.
    if (currentFrame > last || currentFrame < -last) {  // past the end
        if (ping_pong && (loop || reverese)) {
            Bounce();
        } else if (loop && reverese) {
            currentFrame = 0;
        } else if (!loop && (ping_pong || reverese)) {
            playing = false;
        }
    }
    if (currentFrame < 0) {  // before the start
        if (loop && ping_pong) {
            direction = -direction;
            currentFrame = 1;
        } else if (!loop && ping_pong && reverese) {
            // One trip there and back ends here: 4 frames run 0 1 2 3 2 1 0.
            if (direction == -1) playing = false;
        } else if (!loop && ping_pong) {
            Bounce();
        } else if (loop && !reverese) {
            currentFrame = frameCount - 1;
        } else if (!loop && !reverese) {
            playing = false;
        }
    }
    return 1;
}

}  // namespace KEL
