#pragma once
// The size the windowed game opens at on a desktop.

namespace KEL {

// The logical size where an area of areaWidth x areaHeight holds it; where it
// does not, the largest size of the same shape the area holds (at least
// 1 x 1). An area of no size (unknown) leaves the logical size.
void FitWindowSize(int logicalWidth, int logicalHeight, int areaWidth, int areaHeight, int* width, int* height);

}  // namespace KEL
