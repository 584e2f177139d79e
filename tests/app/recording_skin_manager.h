// A skin manager that records every setting in order (a folder with "/" as its separator),
// knows a few installed skins and can be made to fail at a given setting.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/skin_manager.h"
#include "support/native_path.h"

namespace ostrel::test {

class RecordingSkinManager : public app::SkinManager {
 public:
  std::vector<std::string> calls;
  std::set<std::string> installed{"default", "Vista", "Blue Glass"};
  std::string name = "default";
  std::string failAt;  // the setting that throws, e.g. "FormShow"

  void SetSkinsFolder(const std::string& folder) override {
    calls.push_back("Folder " + SlashPath(folder));
  }
  std::string SkinName() const override { return name; }
  void SetSkinName(const std::string& skin) override {
    calls.push_back("Name " + skin);
    name = installed.count(skin) ? skin : "default";
  }
  std::vector<std::string> AvailableSkinNames() const override {
    return {installed.begin(), installed.end()};
  }
  void SetActive(bool on) override { Record("Active", on); }
  void SetDialogShowAnimation(bool on) override { Record("DialogShow", on); }
  void SetDialogHideAnimation(bool on) override { Record("DialogHide", on); }
  void SetFormShowAnimation(bool on) override { Record("FormShow", on); }
  void SetFormHideAnimation(bool on) override { Record("FormHide", on); }
  void SetAllowGlowing(bool on) override { Record("Glowing", on); }
  void SetBlendOnMoving(bool on) override { Record("BlendOnMoving", on); }
  void SetExtendedBorders(bool on) override { Record("ExtendedBorders", on); }

 private:
  void Record(const std::string& setting, bool on) {
    if (setting == failAt) throw std::runtime_error("skin failure");
    calls.push_back(setting + (on ? " on" : " off"));
  }
};

}  // namespace ostrel::test
