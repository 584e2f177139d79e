// Config.ini: the user's settings, as typed values with their defaults.
//
// Sections and keys (the names are fixed; files move between the Windows and POSIX builds):
//   "Skin"  "Name" text "default", "LevelDetail" integer 1
//   "Main"  "Lang" text "", "StyleTable" integer 0, "UseTrash" integer 0
//   "QC"    "TempDir" "WindowsTempDir" "Cache" "History" flags true, "Cookies" false,
//           "Recent" true, "Trash" false
//   "FC"    "tmp" "old" "log" "sdk" "err" true, "idx" "prm" "arh" false
//   "EL"    "ProgramsCurrentUser" "DesktopCurrentUser" "ProgramsAllUsers" "DesktopAllUsers" true
//
// A ConfigStore is one opening of the file: make one for each step that reads or writes
// settings (a window's creation, its closing), as the program opens and closes Config.ini for
// each. Reads within one opening parse the file once. A missing file, section or key and a value
// that does not convert give the defaults. A write that the system refuses throws
// platform::IniWriteError ("Unable to write to <full path>"); the writes after it in the same
// call are not made. The first write creates the file and, when needed, its folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/ini_file.h"

namespace ostrel::settings {

inline constexpr std::string_view kDefaultSkinName = "default";
inline constexpr std::int32_t kDefaultDetailLevel = 1;

// "Main" "StyleTable": how the tools show their result lists. Every value other than 1 is a table.
inline constexpr std::int32_t kStyleTable = 0;
inline constexpr std::int32_t kStyleList = 1;

struct QuickClearLocations {  // "QC"
  bool tempDir = true;
  bool windowsTempDir = true;
  bool cache = true;
  bool history = true;
  bool cookies = false;
  bool recent = true;
  bool trash = false;  // the user's trash (POSIX)
  friend bool operator==(const QuickClearLocations&, const QuickClearLocations&) = default;
};

// "FC": the eight categories of Full clear, in the order of its list.
inline constexpr std::size_t kFullClearCategoryCount = 8;
inline constexpr std::array<std::string_view, kFullClearCategoryCount> kFullClearCategoryKeys = {
    "tmp", "old", "log", "sdk", "err", "idx", "prm", "arh"};
using FullClearCategories = std::array<bool, kFullClearCategoryCount>;
inline constexpr FullClearCategories kDefaultFullClearCategories = {true, true,  true,  true,
                                                                    true, false, false, false};

struct ShortcutLocations {  // "EL"
  bool programsCurrentUser = true;
  bool desktopCurrentUser = true;
  bool programsAllUsers = true;
  bool desktopAllUsers = true;
  friend bool operator==(const ShortcutLocations&, const ShortcutLocations&) = default;
};

class ConfigStore {
 public:
  ConfigStore(std::string path, platform::FileSystem& fileSystem);

  const std::string& path() const { return ini_.path(); }

  // "Skin" "Name"; `defaultName` is the skin manager's current name.
  std::string SkinName(std::string_view defaultName = kDefaultSkinName) const;
  void WriteSkinName(std::string_view name);
  // "Skin" "LevelDetail", as stored: the caller decides what a level outside 0 to 2 means.
  std::int32_t LevelDetail() const;
  void WriteLevelDetail(std::int32_t level);

  // "Main" "Lang": the stem of the chosen language file; empty before a choice.
  std::string Lang() const;
  void WriteLang(std::string_view lang);
  // "Main" "StyleTable", as stored (see kStyleTable).
  std::int32_t StyleTable() const;
  void WriteStyleTable(std::int32_t style);

  // "Main" "UseTrash": the windows move what they clear to the Trash instead of deleting it
  // (any value but 0 is on). The command line goes by its own --trash alone.
  bool UseTrash() const;
  void WriteUseTrash(bool on);

  QuickClearLocations QuickClear() const;
  // The seven keys in the order TempDir, WindowsTempDir, Cache, History, Cookies, Recent, Trash.
  void WriteQuickClear(const QuickClearLocations& locations);

  // "QC" or "FC" "MinAgeDays": only files whose last write is at least that many days ago are
  // found; 0 (the default) is no limit, and so is anything below it. Beyond kMostMinAgeDays (a
  // hundred years) no file is that old, so the windows and the command line offer no more.
  static constexpr std::int32_t kMostMinAgeDays = 36500;
  std::int32_t QuickClearMinAgeDays() const;
  void WriteQuickClearMinAgeDays(std::int32_t days);
  std::int32_t FullClearMinAgeDays() const;
  void WriteFullClearMinAgeDays(std::int32_t days);

  FullClearCategories FullClear() const;
  // The eight keys in list order.
  void WriteFullClear(const FullClearCategories& categories);

  ShortcutLocations Shortcuts() const;
  // In the order ProgramsCurrentUser, ProgramsAllUsers, DesktopCurrentUser, DesktopAllUsers.
  void WriteShortcuts(const ShortcutLocations& locations);

  // The file underneath, for reads and writes that have no typed form.
  platform::IniFile& ini() { return ini_; }

 private:
  void PrepareWrite();

  platform::FileSystem& fileSystem_;
  platform::IniFile ini_;
  bool folderReady_ = false;
};

}  // namespace ostrel::settings
