/*
 * Adapts the Qt skin manager to the std::string interface of app::SkinManager, converting folders
 * and names between std::string and QString on the way in and out.
 */
#include "gui/skin_binding.h"

namespace ostrel::gui {

void SkinBinding::SetSkinsFolder(const std::string& folder) {
  skins_.SetSkinsFolder(QString::fromStdString(folder));
}

std::string SkinBinding::SkinName() const {
  return skins_.SkinName().toStdString();
}

void SkinBinding::SetSkinName(const std::string& name) {
  skins_.SetSkinName(QString::fromStdString(name));
}

std::vector<std::string> SkinBinding::AvailableSkinNames() const {
  std::vector<std::string> names;
  for (const QString& name : skins_.SkinNames()) names.push_back(name.toStdString());
  return names;
}

}  // namespace ostrel::gui
