// The visual detail level: 0 skinning off, 1 medium (skinning without effects), 2 best
// (skinning with every animation and glow effect). The program holds one DetailLevel beside the
// skin manager; it remembers the level last applied (`CurrentDetailLevel`), which the main
// window stores in Config.ini at exit.
#pragma once

#include <cstdint>

#include "app/skin_manager.h"

namespace ostrel::app {

inline constexpr std::int32_t kDetailLevelOff = 0;
inline constexpr std::int32_t kDetailLevelMedium = 1;
inline constexpr std::int32_t kDetailLevelBest = 2;

class DetailLevel {
 public:
  explicit DetailLevel(SkinManager& skins) : skins_(skins) {}

  // ApplyDetailLevel: for 0, 1 or 2 first remembers the level, then sets the skin manager's
  // settings in their order (Active, the four show/hide animations, glowing, blending on
  // moving, extended borders). Any other level changes nothing. A failure of the skin manager
  // ends the operation silently; what was set stays, and so does the new level.
  void Apply(std::int32_t level);

  // `CurrentDetailLevel`: 0 until a level is applied.
  std::int32_t Current() const { return current_; }

  static bool IsValid(std::int32_t level) {
    return level >= kDetailLevelOff && level <= kDetailLevelBest;
  }

 private:
  SkinManager& skins_;
  std::int32_t current_ = kDetailLevelOff;
};

}  // namespace ostrel::app
