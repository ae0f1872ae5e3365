#include "ui/star_marks.h"

#include <algorithm>

namespace ui {

std::array<float, 3> starMarkPositions(const std::array<std::int32_t, 3>& thresholds, float width,
                                       float minGap) {
  std::array<float, 3> x{};
  const float last = static_cast<float>(thresholds[2]);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float share = last > 0 ? static_cast<float>(thresholds[i]) / last
                                 : static_cast<float>(i + 1) / static_cast<float>(x.size());
    x[i] = width * std::clamp(share, 0.0f, 1.0f);
  }
  x.back() = width;
  // Apart from the one before, starting at the bar's left end...
  x[0] = std::max(x[0], 0.0f);
  for (std::size_t i = 1; i < x.size(); ++i) x[i] = std::max(x[i], x[i - 1] + minGap);
  // ...and back from the end, which the last marker keeps.
  x.back() = width;
  for (std::size_t i = x.size() - 1; i-- > 0;) x[i] = std::min(x[i], x[i + 1] - minGap);
  return x;
}

} // namespace ui
