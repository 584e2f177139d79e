/*
 * Saves a tool window's frame to the per-user store and restores it. SaveWindowPlacement writes
 * "Saved" last of all. RestoreWindowPlacement reads the stored values against the window's current
 * frame, repairs a zero or negative size, moves a frame whose corner lies on no monitor to 0,0,
 * and reads "Maximized" last.
 */
#include "settings/window_placement.h"

#include <algorithm>
#include <limits>

namespace ostrel::settings {
namespace {

// a + b without overflow: a damaged store may hold any 32-bit number.
std::int32_t AddClamped(std::int32_t a, std::int32_t b) {
  // The sum is taken in 64 bits so it is exact before clamping: INT32_MAX + 10 gives INT32_MAX
  // instead of wrapping to a negative edge.
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void SaveWindowPlacement(platform::UserStore& store, std::string_view subkey,
                         const WindowState& state) {
  store.WriteBool(subkey, "Maximized", state.maximized);
  store.WriteInteger(subkey, "Left", state.normalFrame.left);
  store.WriteInteger(subkey, "Top", state.normalFrame.top);
  if (state.sizeable) {
    store.WriteInteger(subkey, "Right", state.normalFrame.right);
    store.WriteInteger(subkey, "Bottom", state.normalFrame.bottom);
  }
  // "Saved" comes after the frame writes, so a refused write leaves it unset and HasSavedPlacement
  // stays false.
  store.WriteBool(subkey, "Saved", true);
}

bool HasSavedPlacement(platform::UserStore& store, std::string_view subkey) {
  return store.ReadBool(subkey, "Saved", false);
}

RestoredPlacement RestoreWindowPlacement(platform::UserStore& store, std::string_view subkey,
                                         const FrameRect& current, bool sizeable,
                                         const MonitorTest& onSomeMonitor) {
  RestoredPlacement placement;
  FrameRect& frame = placement.normalFrame;
  frame.left = store.ReadInteger(subkey, "Left", current.left);
  frame.top = store.ReadInteger(subkey, "Top", current.top);
  // These defaults keep the current size at the stored corner. For example, a current frame of
  // 100,100 to 500,400 with stored Left 20 and Top 30 gives 20,30 to 420,330.
  frame.right = AddClamped(frame.left, current.width());
  frame.bottom = AddClamped(frame.top, current.height());
  if (sizeable) {
    frame.right = store.ReadInteger(subkey, "Right", frame.right);
    frame.bottom = store.ReadInteger(subkey, "Bottom", frame.bottom);
    // A damaged store must not give a window of no or negative size: keep the current size.
    if (frame.right <= frame.left) frame.right = AddClamped(frame.left, current.width());
    if (frame.bottom <= frame.top) frame.bottom = AddClamped(frame.top, current.height());
  }
  if (onSomeMonitor && !onSomeMonitor(frame.left, frame.top)) {
    // The size is computed in 64 bits because a clamped right edge minus a negative left edge can
    // exceed 32 bits. It is then capped at INT32_MAX.
    const std::int64_t width = std::int64_t{frame.right} - frame.left;
    const std::int64_t height = std::int64_t{frame.bottom} - frame.top;
    frame = FrameRect{0, 0, static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)),
                      static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX))};
  }
  // The size repair runs again after a possible move to 0,0. For a frame that is not sizeable,
  // this is the first time it runs.
  if (frame.right <= frame.left) frame.right = AddClamped(frame.left, current.width());
  if (frame.bottom <= frame.top) frame.bottom = AddClamped(frame.top, current.height());
  placement.maximized = store.ReadBool(subkey, "Maximized", false);
  return placement;
}

}  // namespace ostrel::settings
