// The placement of a tool window (its normal frame and whether it was maximised), kept in the
// per-user store under the window's subkey: "Left", "Top", "Right", "Bottom" (the last two only
// for a sizeable frame), "Maximized" and "Saved". The window layer reports and applies the
// frame; the rules live here.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/user_store.h"

namespace ostrel::settings {

struct FrameRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// What the window shows when it closes.
struct WindowState {
  FrameRect normalFrame;  // the frame it has when not maximised
  bool maximized = false;
  bool sizeable = true;  // every tool window has a sizeable frame
};

// Stores the placement at the window's closing: "Maximized", "Left", "Top", for a sizeable
// frame "Right" and "Bottom", then "Saved" = true. A refused write throws
// platform::UserStoreWriteError and the steps after it are skipped.
void SaveWindowPlacement(platform::UserStore& store, std::string_view subkey,
                         const WindowState& state);

// At the window's creation: true when a placement was saved, so the window gives up centring
// itself and the stored frame takes effect.
bool HasSavedPlacement(platform::UserStore& store, std::string_view subkey);

struct RestoredPlacement {
  FrameRect normalFrame;
  bool maximized = false;
  friend bool operator==(const RestoredPlacement&, const RestoredPlacement&) = default;
};

// Whether some monitor of the desktop contains the point.
using MonitorTest = std::function<bool(std::int32_t x, std::int32_t y)>;

// The placement to apply when the window is shown, given its current frame: "Left" and "Top"
// (defaults the current ones), for a sizeable frame "Right" and "Bottom" (defaults left plus
// the current width, top plus the current height), else the current size. A frame whose
// top-left corner lies on no monitor moves to 0,0 with its size kept.
RestoredPlacement RestoreWindowPlacement(platform::UserStore& store, std::string_view subkey,
                                         const FrameRect& current, bool sizeable,
                                         const MonitorTest& onSomeMonitor);

}  // namespace ostrel::settings
