#pragma once
// A sprite whose texture is a grid of equally sized frames, shown one at a
// time at a frame rate: once, in a loop or back and forth. It steps only
// when its owner calls Update once per frame.
#include <pugixml.hpp>

#include "engine/media/G_SPRITE.h"

namespace KEL {

class G_ANIMATION : public G_SPRITE {
public:
    G_ANIMATION();
    // Copies the sprite, the grid, the frame, the timing and the flags; the
    // delay is not copied (a copy starts without one).
    G_ANIMATION(const G_ANIMATION& other);
    G_ANIMATION& operator=(const G_ANIMATION& other);
    ~G_ANIMATION() override = default;

    // The sprite's items, then the child "ANIMATION" (required) with the
    // attributes "loop", "flip", "ping_pong", "reverese", "grid", "frames"
    // and "fps".
    bool Load(const pugi::xml_node& node) override;
    // Acquires the texture and sizes the sprite to one cell of the grid.
    void Restore() override;

    // Columns and rows of the grid (below 1: 1). With a texture, the sprite
    // takes the size of one cell.
    void SetGrid(int columns, int rows);
    // Shows frame n (wrapped into 0 .. frame count - 1, also when negative),
    // numbered row by row from the top-left cell; the accumulator restarts.
    void SetFrame(int n);
    // The frame count (below 1: 1).
    void SetFrameCount(int count);
    // One step per frame at most: 1 when a frame was shown, else 0.
    int Update();
    // Plays from the first frame (the last one without `reverese`), forwards.
    void Start();

    // Defaults: one cell, one frame at 1 fps, looping, stopped, frame 0.
    void Reset();

    bool reverese = true;
    bool ping_pong = false;
    bool loop = true;
    bool flip = false;
    bool playing = false;
    int columns = 1;
    int rows = 1;
    int currentFrame = 0;
    int frameCount = 1;
    int direction = 1;
    float fps = 1.0f;
    float accumulator = 0.0f;
    float delay = 0.0f;
    float cellWidth = 1.0f;
    float cellHeight = 1.0f;

private:
    void CopyAnimation(const G_ANIMATION& other);
    // Puts the current frame's rectangle on the vertices.
    void ShowCurrentFrame();
    void Bounce();
};

}  // namespace KEL
