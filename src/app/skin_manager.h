// The skin manager that draws every window: the window layer implements it (over Qt), tests
// record what is set. The main window owns the one instance; the settings window and
// ApplyDetailLevel change it.
#pragma once

#include <string>
#include <vector>

namespace ostrel::app {

class SkinManager {
 public:
  virtual ~SkinManager() = default;

  // The folder of the installed skins.
  virtual void SetSkinsFolder(const std::string& folder) = 0;
  // The current skin. A name that is neither an installed nor an internal skin makes the
  // manager fall back to its internal skin "default", whose name SkinName then gives.
  virtual std::string SkinName() const = 0;
  virtual void SetSkinName(const std::string& name) = 0;
  // The internal skins and the installed ones, sorted by name without regard to case.
  virtual std::vector<std::string> AvailableSkinNames() const = 0;

  // The settings of the visual detail level, in the order ApplyDetailLevel sets them.
  virtual void SetActive(bool on) = 0;  // skinning of every window
  virtual void SetDialogShowAnimation(bool on) = 0;
  virtual void SetDialogHideAnimation(bool on) = 0;
  virtual void SetFormShowAnimation(bool on) = 0;
  virtual void SetFormHideAnimation(bool on) = 0;
  virtual void SetAllowGlowing(bool on) = 0;
  virtual void SetBlendOnMoving(bool on) = 0;
  virtual void SetExtendedBorders(bool on) = 0;
};

}  // namespace ostrel::app
