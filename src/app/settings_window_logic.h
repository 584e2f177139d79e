// The settings window's logic, free of any window system: what the window shows when it is
// created, the previews of skin and detail level, the default button, and what closing does
// (OK writes every setting in its fixed order; any other close takes the previews back and
// writes nothing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/detail_level.h"
#include "app/skin_manager.h"
#include "platform/file_system.h"
#include "platform/special_folders.h"
#include "settings/config_store.h"
#include "settings/program_folders.h"

namespace ostrel::app {

// What the window's controls hold when OK is pressed.
struct SettingsChoices {
  std::int32_t detailLevel = 0;  // the level of the pressed detail button
  std::int32_t styleTable = settings::kStyleTable;
  bool useTrash = false;  // move to the Trash instead of deleting, for every tool's window
  settings::QuickClearLocations quickClear;
  std::int32_t quickClearMinAgeDays = 0;  // 0: no age limit
  std::vector<std::string> ignoreLines;   // the exclusion editor, line by line
  std::int32_t fullClearMinAgeDays = 0;
  settings::ShortcutLocations shortcuts;
};

// A Quick clear location as the window offers it.
struct QuickClearOffer {
  bool available = true;  // false: the system keeps no folder for it, so it clears nothing
  std::string hint;       // what it clears, one folder or file a line; or why it clears nothing
};

class SettingsWindowLogic {
 public:
  SettingsWindowLogic(platform::FileSystem& fileSystem, platform::SpecialFolders& specialFolders,
                      settings::ProgramFolders folders, app::SkinManager& skins,
                      app::DetailLevel& detailLevel);

  // FormCreate: reads Config.ini and ignore.ini once; the results below hold until closing.
  void Create();

  const SettingsChoices& Loaded() const { return loaded_; }
  // The exclusion list as the editor shows it; nullopt when there is no ignore.ini.
  const std::optional<std::vector<std::string>>& LoadedIgnoreLines() const { return ignore_; }
  // The skin list (the skin manager's names) and the row selected in it, or -1: the last row
  // that equals the current skin's name exactly.
  const std::vector<std::string>& SkinNames() const { return skinNames_; }
  int SelectedSkinRow() const { return selectedSkin_; }
  // The detail button pressed at opening: the stored level, or 0 (the design state) for a
  // level outside 0 to 2.
  std::int32_t PressedLevel() const { return pressedLevel_; }

  // The seven Quick clear locations in the order of the "QC" keys, as this machine has them
  // (read by Create): a location with a folder names what it clears; one without is not
  // offered, and `nothingToClear` (Lang_NothingToClear) says why. A location whose folder does
  // not exist yet is still offered: it clears that folder once it does.
  std::vector<QuickClearOffer> QuickClearOffers(const std::string& nothingToClear) const;

  // A detail button: the level is applied at once.
  void PressDetailLevel(std::int32_t level);
  // A click on the skin list: the row's skin is shown at once.
  void SelectSkin(int row);
  // The default button: level 1, the skin "default" (the row selected is the last whose text,
  // trimmed, is "default"), table style 0. Returns the row to select (-1 for none).
  int ApplyDefaults();

  // The close query. For OK (`accepted`), writes "Skin" "LevelDetail", "Main" "StyleTable",
  // "Main" "UseTrash", the seven "QC" location keys, "QC" "MinAgeDays", ignore.ini (a failure
  // there is ignored), "FC" "MinAgeDays" and the four "EL" keys, in that order (the pages'
  // order); the age limits are kept within 0 to ConfigStore::kMostMinAgeDays. When Config.ini
  // refuses a write the error text comes back, the window stays open and is no longer taken as
  // accepted. Otherwise the detail level and skin of the opening return and nothing is written.
  std::optional<std::string> Close(bool accepted, const SettingsChoices& choices);

  const std::string& OpeningSkinName() const { return openingSkinName_; }
  std::int32_t OpeningDetailLevel() const { return openingDetailLevel_; }

 private:
  platform::FileSystem& fileSystem_;
  platform::SpecialFolders& specialFolders_;
  settings::ProgramFolders folders_;
  app::SkinManager& skins_;
  app::DetailLevel& detailLevel_;
  std::string openingSkinName_;
  std::int32_t openingDetailLevel_ = settings::kDefaultDetailLevel;
  std::int32_t pressedLevel_ = 0;
  SettingsChoices loaded_;
  std::vector<std::vector<std::string>> quickClearTargets_;
  std::optional<std::vector<std::string>> ignore_;
  std::vector<std::string> skinNames_;
  int selectedSkin_ = -1;
};

}  // namespace ostrel::app
