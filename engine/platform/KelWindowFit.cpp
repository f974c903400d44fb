#include "engine/platform/KelWindowFit.h"

#include <algorithm>

namespace KEL {

void FitWindowSize(int logicalWidth, int logicalHeight, int areaWidth, int areaHeight, int* width, int* height) {
    *width = logicalWidth;
    *height = logicalHeight;
    if (areaWidth <= 0 || areaHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return;
    if (logicalWidth <= areaWidth && logicalHeight <= areaHeight) return;
    // The side that runs out first sets the scale; the other side is rounded
    // down so that the window never passes the area.
    if (static_cast<long long>(areaWidth) * logicalHeight <= static_cast<long long>(areaHeight) * logicalWidth) {
        *width = areaWidth;
        *height = static_cast<int>(static_cast<long long>(areaWidth) * logicalHeight / logicalWidth);
    } else {
        *height = areaHeight;
        *width = static_cast<int>(static_cast<long long>(areaHeight) * logicalWidth / logicalHeight);
    }
    *width = std::max(1, *width);
    *height = std::max(1, *height);
}

}  // namespace KEL
