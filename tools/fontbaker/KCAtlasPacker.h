#pragma once
// Places rectangles in a power-of-two atlas on shelves, each with a border of
// empty texels around it, choosing the smallest atlas they fit in.
#include <vector>

namespace KELTools {

struct KSAtlasRect {
    int width = 0;
    int height = 0;
    int x = 0;  // written by the packer: top-left of the rectangle itself,
    int y = 0;  // the border lies outside it
};

class KCAtlasPacker {
public:
    explicit KCAtlasPacker(int padding, int maxSide = 4096);

    // Places every rectangle with a non-zero area; empty ones get (0, 0).
    // False when they do not fit in maxSide by maxSide.
    bool Pack(std::vector<KSAtlasRect>& rects);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // Shelf layout at one atlas width; the height used, or -1 when a
    // rectangle is wider than the atlas.
    int Layout(std::vector<KSAtlasRect>& rects, const std::vector<int>& order, int width) const;

    int m_padding;
    int m_maxSide;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace KELTools
