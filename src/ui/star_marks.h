#pragma once
// Where the three star markers sit along the HUD's progress bar: each at
// its threshold's share of the bar (the third at the end), yet never
// closer to its neighbour than a marker's width allows, in order, however
// close the thresholds are.
#include <array>
#include <cstdint>

namespace ui {

// Positions from the bar's left end, for thresholds in ascending order and
// a bar `width` long. Markers that would crowd are pushed apart: later
// ones to the right, and back from the end to the left, so the last one
// stays on the end. A third threshold of 0 or less (not yet known) spaces
// them evenly.
std::array<float, 3> starMarkPositions(const std::array<std::int32_t, 3>& thresholds, float width,
                                       float minGap);

} // namespace ui
