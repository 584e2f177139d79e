// The program's skin manager as the logic layers see it (app::SkinManager): names and the
// settings of the detail level, carried out by the Qt skin manager.
#pragma once

#include "app/skin_manager.h"
#include "gui/skin_manager.h"

namespace ostrel::gui {

class SkinBinding final : public app::SkinManager {
 public:
  explicit SkinBinding(gui::SkinManager& skins) : skins_(skins) {}

  void SetSkinsFolder(const std::string& folder) override;
  std::string SkinName() const override;
  void SetSkinName(const std::string& name) override;
  std::vector<std::string> AvailableSkinNames() const override;

  void SetActive(bool on) override { skins_.SetActive(on); }
  void SetDialogShowAnimation(bool on) override { skins_.SetEffect(SkinEffect::kDialogShow, on); }
  void SetDialogHideAnimation(bool on) override { skins_.SetEffect(SkinEffect::kDialogHide, on); }
  void SetFormShowAnimation(bool on) override { skins_.SetEffect(SkinEffect::kFormShow, on); }
  void SetFormHideAnimation(bool on) override { skins_.SetEffect(SkinEffect::kFormHide, on); }
  void SetAllowGlowing(bool on) override { skins_.SetEffect(SkinEffect::kGlowing, on); }
  void SetBlendOnMoving(bool on) override { skins_.SetEffect(SkinEffect::kBlendOnMoving, on); }
  void SetExtendedBorders(bool on) override { skins_.SetEffect(SkinEffect::kExtendedBorders, on); }

 private:
  gui::SkinManager& skins_;
};

}  // namespace ostrel::gui
