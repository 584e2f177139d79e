#include "app/detail_level.h"

namespace ostrel::app {

void DetailLevel::Apply(std::int32_t level) {
  if (!IsValid(level)) return;
  current_ = level;
  const bool skinned = level >= kDetailLevelMedium;
  const bool effects = level == kDetailLevelBest;
  try {
    skins_.SetActive(skinned);
    skins_.SetDialogShowAnimation(effects);
    skins_.SetDialogHideAnimation(effects);
    skins_.SetFormShowAnimation(effects);
    skins_.SetFormHideAnimation(effects);
    skins_.SetAllowGlowing(effects);
    skins_.SetBlendOnMoving(effects);
    skins_.SetExtendedBorders(effects);
  } catch (...) {
    // The level is a preference of looks: a skin manager that cannot follow it keeps what it
    // managed to set, and the program goes on.
  }
}

}  // namespace ostrel::app
