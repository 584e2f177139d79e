// Where windows go on the desktop. Every window lies wholly on the screen that holds most of it,
// and a tool window opens in the middle of the screen that holds its owner, whatever the
// owner's own place. The window layer passes each screen's available rectangle (the screen
// without the desktop's panels), the primary screen first.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "settings/window_placement.h"

namespace ostrel::app {

using settings::FrameRect;

// The index of the screen whose rectangle shares the largest area with `window` (the first of
// equal ones); 0, the primary, when no screen holds any of it.
std::size_t ScreenHoldingMost(std::span<const FrameRect> screens, const FrameRect& window);

// `window` moved the least distance that puts it wholly on the screen that holds most of it; a
// side longer than the screen's is cut to the screen's, so the title bar is always reachable.
// Without screens the window stays as it is.
FrameRect KeepOnScreen(std::span<const FrameRect> screens, const FrameRect& window);

// A window of `width` by `height` in the middle of the screen that holds most of `owner` (the
// primary screen without an owner), cut to that screen where it is larger.
FrameRect CentreOnScreen(std::span<const FrameRect> screens, const std::optional<FrameRect>& owner,
                         std::int32_t width, std::int32_t height);

}  // namespace ostrel::app
