/*
 * Builds and hit-tests a sunburst of a usage tree. BuildUsageRings walks folders depth-first with
 * an explicit stack. Each folder splits its own arc among its children in proportion to their
 * size, placing them clockwise from the arc's start. At turns a point into a ring depth and an
 * angle, then looks for the segment at that depth whose arc holds the angle.
 */
#include "app/usage_rings.h"

#include <cmath>
#include <numbers>

namespace ostrel::app {

const RingSegment* UsageRings::At(double x, double y, double ringWidth) const {
  if (ringWidth <= 0) return nullptr;
  const double radius = std::hypot(x, y);
  // Depth is the radius in whole ring widths: radius 45 and width 20 give depth 2.
  const int depth = static_cast<int>(radius / ringWidth);
  // The screen's y grows downwards; the angles grow counter-clockwise.
  double angle = std::atan2(-y, x) * 180.0 / std::numbers::pi;
  // atan2 gives -180 to 180 degrees; this shifts it to 0 to 360.
  if (angle < 0) angle += 360.0;
  for (const RingSegment& segment : segments) {
    if (segment.depth != depth) continue;
    // The centre disc matches at any angle.
    if (depth == 0) return &segment;
    // Children's starts keep decreasing from 90 and can fall below 0, so they are brought into 0
    // to 360. A start of -30 becomes 330, and a point at 340 degrees then lies at offset 10.
    double from = std::fmod(segment.startDegrees, 360.0);
    if (from < 0) from += 360.0;
    double offset = angle - from;
    if (offset < 0) offset += 360.0;
    if (offset < segment.spanDegrees) return &segment;
  }
  return nullptr;
}

UsageRings BuildUsageRings(const tools::UsageTree& tree, tools::UsageIndex centre,
                           tools::SizeKind kind, int depths, double minDegrees) {
  UsageRings rings;
  rings.depths = depths;
  // Start 90 is twelve o'clock in the counter-clockwise convention; the centre covers the full
  // 360.
  rings.segments.push_back({centre, 0, 90.0, 360.0});
  // Each folder's entries share its own span, the largest first, clockwise from twelve o'clock.
  struct Pending {
    tools::UsageIndex folder;
    int depth;
    double start;
    double span;
  };
  std::vector<Pending> stack{{centre, 0, 90.0, 360.0}};
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    // Files and folders at the last depth are not split further.
    if (at.depth >= depths || !tree.IsFolder(at.folder)) continue;
    const double total = static_cast<double>(tree.TotalsOf(at.folder).Size(kind));
    if (total <= 0) continue;
    double start = at.start;
    for (const tools::UsageIndex child : tree.ChildrenBySize(at.folder, kind)) {
      // Children flagged kOtherLink are skipped, but their size stays in the total, so their part
      // of the arc stays empty.
      if ((tree.Flags(child) & tools::UsageTree::kOtherLink) != 0) continue;
      // For example, a folder arc of 90 degrees with a total of 300 bytes gives a 100-byte child
      // 30 degrees.
      const double span = at.span * static_cast<double>(tree.TotalsOf(child).Size(kind)) / total;
      // ChildrenBySize lists the largest first, so the first thin child ends the loop.
      if (span < minDegrees) break;  // the rest are smaller still
      // The start moves back by the span, which runs clockwise. A first child of 30 degrees of the
      // centre covers 60 to 90.
      start -= span;
      rings.segments.push_back({child, at.depth + 1, start, span});
      stack.push_back({child, at.depth + 1, start, span});
    }
  }
  return rings;
}

}  // namespace ostrel::app
