/*
 * Holds the settings window's state between opening and closing. Create reads Config.ini,
 * ignore.ini and this machine's Quick clear folders, and records the skin and detail level in
 * force at opening. It must run before the getters and QuickClearOffers mean anything.
 * PressDetailLevel, SelectSkin and ApplyDefaults change the shared detail level and skin manager
 * at once, as previews. Close either puts the opening values back or writes the choices through a
 * fresh ConfigStore, turning an IniWriteError into returned text.
 */
#include "app/settings_window_logic.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "settings/ignore_list.h"
#include "tools/quick_clear_locations.h"

namespace ostrel::app {
namespace {

// Strips only spaces and tabs, at both ends; an all-blank text gives "". For example, "
// default\t" has begin 2 and end 8, so it keeps 7 characters: "default".
std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Negative days become 0 and values above kMostMinAgeDays become kMostMinAgeDays; for example, -5
// gives 0.
std::int32_t AgeLimit(std::int32_t days) {
  return std::clamp(days, 0, settings::ConfigStore::kMostMinAgeDays);
}

}  // namespace

SettingsWindowLogic::SettingsWindowLogic(platform::FileSystem& fileSystem,
                                         platform::SpecialFolders& specialFolders,
                                         settings::ProgramFolders folders, app::SkinManager& skins,
                                         app::DetailLevel& detailLevel)
    : fileSystem_(fileSystem),
      specialFolders_(specialFolders),
      folders_(std::move(folders)),
      skins_(skins),
      detailLevel_(detailLevel) {}

void SettingsWindowLogic::Create() {
  const settings::ConfigStore config(folders_.ConfigIni(), fileSystem_);
  openingSkinName_ = skins_.SkinName();
  skinNames_ = skins_.AvailableSkinNames();
  selectedSkin_ = -1;
  // No break, so a name listed twice selects its last row; when nothing matches exactly, for
  // example after the manager fell back to its internal skin, the row stays -1.
  for (std::size_t row = 0; row < skinNames_.size(); ++row) {
    if (skinNames_[row] == openingSkinName_) selectedSkin_ = static_cast<int>(row);
  }
  openingDetailLevel_ = config.LevelDetail();
  // openingDetailLevel_ keeps the stored value as read, and that is what a cancel applies again;
  // only the pressed button falls back to 0.
  pressedLevel_ = app::DetailLevel::IsValid(openingDetailLevel_) ? openingDetailLevel_ : 0;
  loaded_.detailLevel = pressedLevel_;
  loaded_.styleTable = config.StyleTable();
  loaded_.useTrash = config.UseTrash();
  loaded_.quickClear = config.QuickClear();
  loaded_.quickClearMinAgeDays = AgeLimit(config.QuickClearMinAgeDays());
  loaded_.fullClearMinAgeDays = AgeLimit(config.FullClearMinAgeDays());
  // ignore_ is reset when ignore.ini gives no text, so a repeated Create does not keep an earlier
  // list.
  if (std::optional<std::string> text =
          settings::ReadIgnoreText(fileSystem_, folders_.IgnoreIni())) {
    ignore_ = settings::SplitLines(*text);
    loaded_.ignoreLines = *ignore_;
  } else {
    ignore_.reset();
  }
  loaded_.shortcuts = config.Shortcuts();
  quickClearTargets_ =
      tools::QuickClearLocationTargets(tools::PlatformQuickClearFolders(specialFolders_));
}

std::vector<QuickClearOffer> SettingsWindowLogic::QuickClearOffers(
    const std::string& nothingToClear) const {
  std::vector<QuickClearOffer> offers;
  // One offer per target list, in the order Create stored them. The hint joins the targets with
  // newlines: {"/a", "/b"} gives "/a\n/b". An empty list gives no targets to join, so its hint is
  // `nothingToClear` alone.
  for (const std::vector<std::string>& targets : quickClearTargets_) {
    QuickClearOffer offer;
    offer.available = !targets.empty();
    if (!offer.available) offer.hint = nothingToClear;
    for (const std::string& target : targets) {
      if (!offer.hint.empty()) offer.hint += '\n';
      offer.hint += target;
    }
    offers.push_back(std::move(offer));
  }
  return offers;
}

// The level is applied at once but written only by an accepted Close.
void SettingsWindowLogic::PressDetailLevel(std::int32_t level) {
  pressedLevel_ = level;
  detailLevel_.Apply(level);
}

void SettingsWindowLogic::SelectSkin(int row) {
  // Rows outside the list, -1 included, change nothing.
  if (row < 0 || row >= static_cast<int>(skinNames_.size())) return;
  skins_.SetSkinName(skinNames_[row]);
}

int SettingsWindowLogic::ApplyDefaults() {
  // The match compares trimmed names, so " default " selects its row, and the last matching row
  // wins. The skin is set to kDefaultSkinName even when no row matches and -1 comes back.
  PressDetailLevel(app::kDetailLevelMedium);
  int row = -1;
  for (std::size_t i = 0; i < skinNames_.size(); ++i) {
    if (Trimmed(skinNames_[i]) == settings::kDefaultSkinName) row = static_cast<int>(i);
  }
  skins_.SetSkinName(std::string(settings::kDefaultSkinName));
  return row;
}

std::optional<std::string> SettingsWindowLogic::Close(bool accepted,
                                                      const SettingsChoices& choices) {
  // Any close but OK undoes both previews and leaves both files untouched.
  if (!accepted) {
    detailLevel_.Apply(openingDetailLevel_);
    skins_.SetSkinName(openingSkinName_);
    return std::nullopt;
  }
  try {
    // The writes follow the pages' order. An IniWriteError from any of them skips the writes after
    // it and becomes the returned text.
    settings::ConfigStore config(folders_.ConfigIni(), fileSystem_);
    config.WriteLevelDetail(choices.detailLevel);
    config.WriteStyleTable(choices.styleTable);
    config.WriteUseTrash(choices.useTrash);
    config.WriteQuickClear(choices.quickClear);
    // The age limits are clamped again here, because the controls' values reach Close unchecked.
    config.WriteQuickClearMinAgeDays(AgeLimit(choices.quickClearMinAgeDays));
    // A refused ignore.ini is no reason to stop: the settings after it are still written.
    settings::WriteIgnoreList(fileSystem_, folders_.IgnoreIni(), choices.ignoreLines);
    config.WriteFullClearMinAgeDays(AgeLimit(choices.fullClearMinAgeDays));
    config.WriteShortcuts(choices.shortcuts);
  } catch (const platform::IniWriteError& error) {
    return std::string(error.what());
  }
  // nullopt after OK means every write went through.
  return std::nullopt;
}

}  // namespace ostrel::app
