// The picture of a usage tree as rings (a sunburst): the selected folder in the middle, each ring
// further out one level deeper, each entry a segment whose angle is its share of its folder.
// Built and hit-tested here without a window system; the window only paints the segments.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/usage_tree.h"

namespace ostrel::app {

struct RingSegment {
  tools::UsageIndex entry;
  int depth;            // 0: the centre disc; 1: the first ring ...
  double startDegrees;  // counter-clockwise from three o'clock, as Qt draws
  double spanDegrees;
};

struct UsageRings {
  std::vector<RingSegment> segments;
  int depths = 0;  // rings beside the centre

  // The segment under the point (x, y), relative to the centre, on a picture whose rings are
  // `ringWidth` pixels wide (the centre disc has that radius); nullptr outside every segment.
  const RingSegment* At(double x, double y, double ringWidth) const;
};

// The rings of `centre` in `tree`, `depths` levels deep; segments thinner than `minDegrees` are
// left out (they could not be seen or pointed at).
UsageRings BuildUsageRings(const tools::UsageTree& tree, tools::UsageIndex centre,
                           tools::SizeKind kind, int depths = 4, double minDegrees = 0.8);

}  // namespace ostrel::app
