/*
 * Keeps windows on the screens of a multi-screen desktop. It finds the screen that shares the most
 * area with a window, then cuts and shifts the window into that screen, one axis at a time. The
 * arithmetic runs in 64 bits, so far-out or huge coordinates do not overflow before they are
 * narrowed back.
 */
#include "app/screen_placement.h"

#include <algorithm>

namespace ostrel::app {
namespace {

std::int64_t SharedArea(const FrameRect& a, const FrameRect& b) {
  const std::int64_t width =
      std::int64_t{std::min(a.right, b.right)} - std::int64_t{std::max(a.left, b.left)};
  const std::int64_t height =
      std::int64_t{std::min(a.bottom, b.bottom)} - std::int64_t{std::max(a.top, b.top)};
  // Rectangles that only touch, or do not meet at all, give zero rather than a negative area.
  return width > 0 && height > 0 ? width * height : 0;
}

// One side of the window on one side of the screen: cut to the screen's length, then moved
// within it.
void FitSpan(std::int32_t screenStart, std::int32_t screenEnd, std::int32_t& start,
             std::int32_t& end) {
  const std::int64_t length =
      std::min(std::int64_t{end} - start, std::int64_t{screenEnd} - screenStart);
  const std::int64_t placed =
      std::clamp<std::int64_t>(start, screenStart, std::int64_t{screenEnd} - length);
  start = static_cast<std::int32_t>(placed);
  end = static_cast<std::int32_t>(placed + length);
}

FrameRect FitInto(const FrameRect& screen, FrameRect window) {
  FitSpan(screen.left, screen.right, window.left, window.right);
  FitSpan(screen.top, screen.bottom, window.top, window.bottom);
  return window;
}

}  // namespace

std::size_t ScreenHoldingMost(std::span<const FrameRect> screens, const FrameRect& window) {
  // Screen 0 wins when no screen overlaps the window. Among equal areas the first one stays,
  // because only a strictly larger area replaces it.
  std::size_t best = 0;
  std::int64_t bestArea = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::int64_t area = SharedArea(screens[i], window);
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}

FrameRect KeepOnScreen(std::span<const FrameRect> screens, const FrameRect& window) {
  if (screens.empty()) return window;
  return FitInto(screens[ScreenHoldingMost(screens, window)], window);
}

FrameRect CentreOnScreen(std::span<const FrameRect> screens, const std::optional<FrameRect>& owner,
                         std::int32_t width, std::int32_t height) {
  // Without screens, the window is placed at the origin with the size asked for.
  if (screens.empty()) return {0, 0, width, height};
  // With no owner the first screen is used.
  const FrameRect& screen = screens[owner ? ScreenHoldingMost(screens, *owner) : 0];
  // The middle in 64 bits: a screen far out on the desktop must not overflow.
  const std::int64_t left = (std::int64_t{screen.left} + screen.right - width) / 2;
  const std::int64_t top = (std::int64_t{screen.top} + screen.bottom - height) / 2;
  FrameRect centred{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                    static_cast<std::int32_t>(left + width),
                    static_cast<std::int32_t>(top + height)};
  return FitInto(screen, centred);
}

}  // namespace ostrel::app
