/*
 * Reads and writes the typed settings of Config.ini through one IniFile, each getter passing its
 * default to the file's read and each setter calling PrepareWrite first so the file's folder
 * exists. folderReady_ makes that folder step run once per ConfigStore. The flag groups handle
 * their keys one by one in a fixed order, so when a write is refused, the keys before it are
 * already written.
 */
#include "settings/config_store.h"

#include <algorithm>

#include <utility>

#include "platform/path.h"

namespace ostrel::settings {
namespace {

constexpr std::string_view kSkin = "Skin";
constexpr std::string_view kMain = "Main";
constexpr std::string_view kQuickClear = "QC";
constexpr std::string_view kFullClear = "FC";
// A key, not a section, shared by the QC and FC sections.
constexpr std::string_view kMinAgeDays = "MinAgeDays";
constexpr std::string_view kShortcuts = "EL";

}  // namespace

ConfigStore::ConfigStore(std::string path, platform::FileSystem& fileSystem)
    : fileSystem_(fileSystem), ini_(std::move(path), fileSystem) {}

// Every setter calls this first. If CreateFolders throws, folderReady_ stays false and the next
// write tries again; after one success it is skipped.
void ConfigStore::PrepareWrite() {
  if (folderReady_) return;
  // Config.ini may live in the user's settings folder, which need not exist yet.
  const std::string& path = ini_.path();
  // Only the parent folder is created here, never the file itself, and an empty parent creates
  // nothing.
  if (const std::string folder = platform::ParentPath(path); !folder.empty()) {
    fileSystem_.CreateFolders(folder);
  }
  folderReady_ = true;
}

std::string ConfigStore::SkinName(std::string_view defaultName) const {
  return ini_.ReadString(kSkin, "Name", defaultName);
}

void ConfigStore::WriteSkinName(std::string_view name) {
  PrepareWrite();
  ini_.WriteString(kSkin, "Name", name);
}

std::int32_t ConfigStore::LevelDetail() const {
  return ini_.ReadInteger(kSkin, "LevelDetail", kDefaultDetailLevel);
}

void ConfigStore::WriteLevelDetail(std::int32_t level) {
  PrepareWrite();
  ini_.WriteInteger(kSkin, "LevelDetail", level);
}

std::string ConfigStore::Lang() const {
  // The empty default means no language has been chosen yet.
  return ini_.ReadString(kMain, "Lang", "");
}

void ConfigStore::WriteLang(std::string_view lang) {
  PrepareWrite();
  ini_.WriteString(kMain, "Lang", lang);
}

std::int32_t ConfigStore::StyleTable() const {
  return ini_.ReadInteger(kMain, "StyleTable", kStyleTable);
}

void ConfigStore::WriteStyleTable(std::int32_t style) {
  PrepareWrite();
  ini_.WriteInteger(kMain, "StyleTable", style);
}

bool ConfigStore::UseTrash() const {
  // Any stored integer other than 0 counts as on, so 2 or -1 both turn it on.
  return ini_.ReadInteger(kMain, "UseTrash", 0) != 0;
}

void ConfigStore::WriteUseTrash(bool on) {
  PrepareWrite();
  ini_.WriteInteger(kMain, "UseTrash", on ? 1 : 0);
}

std::int32_t ConfigStore::QuickClearMinAgeDays() const {
  // A negative stored value is clamped, so -5 reads as 0, which means no age limit.
  return std::max(0, ini_.ReadInteger(kQuickClear, kMinAgeDays, 0));
}

void ConfigStore::WriteQuickClearMinAgeDays(std::int32_t days) {
  PrepareWrite();
  // The lower bound is also applied on write, so -3 is stored as 0; the upper bound
  // kMostMinAgeDays is not applied here.
  ini_.WriteInteger(kQuickClear, kMinAgeDays, std::max(0, days));
}

std::int32_t ConfigStore::FullClearMinAgeDays() const {
  return std::max(0, ini_.ReadInteger(kFullClear, kMinAgeDays, 0));
}

void ConfigStore::WriteFullClearMinAgeDays(std::int32_t days) {
  PrepareWrite();
  ini_.WriteInteger(kFullClear, kMinAgeDays, std::max(0, days));
}

QuickClearLocations ConfigStore::QuickClear() const {
  // A default-built struct supplies each key's default, so the defaults come only from the
  // struct's member initialisers.
  const QuickClearLocations d;
  QuickClearLocations l;
  l.tempDir = ini_.ReadBool(kQuickClear, "TempDir", d.tempDir);
  l.windowsTempDir = ini_.ReadBool(kQuickClear, "WindowsTempDir", d.windowsTempDir);
  l.cache = ini_.ReadBool(kQuickClear, "Cache", d.cache);
  l.history = ini_.ReadBool(kQuickClear, "History", d.history);
  l.cookies = ini_.ReadBool(kQuickClear, "Cookies", d.cookies);
  l.recent = ini_.ReadBool(kQuickClear, "Recent", d.recent);
  l.trash = ini_.ReadBool(kQuickClear, "Trash", d.trash);
  return l;
}

void ConfigStore::WriteQuickClear(const QuickClearLocations& l) {
  PrepareWrite();
  ini_.WriteBool(kQuickClear, "TempDir", l.tempDir);
  ini_.WriteBool(kQuickClear, "WindowsTempDir", l.windowsTempDir);
  ini_.WriteBool(kQuickClear, "Cache", l.cache);
  ini_.WriteBool(kQuickClear, "History", l.history);
  ini_.WriteBool(kQuickClear, "Cookies", l.cookies);
  ini_.WriteBool(kQuickClear, "Recent", l.recent);
  ini_.WriteBool(kQuickClear, "Trash", l.trash);
}

FullClearCategories ConfigStore::FullClear() const {
  // Entry i is read by the key at index i of kFullClearCategoryKeys with default
  // kDefaultFullClearCategories[i]; for example, index 5 is "idx" with default false.
  FullClearCategories categories{};
  for (std::size_t i = 0; i < kFullClearCategoryCount; ++i) {
    categories[i] =
        ini_.ReadBool(kFullClear, kFullClearCategoryKeys[i], kDefaultFullClearCategories[i]);
  }
  return categories;
}

void ConfigStore::WriteFullClear(const FullClearCategories& categories) {
  PrepareWrite();
  for (std::size_t i = 0; i < kFullClearCategoryCount; ++i) {
    ini_.WriteBool(kFullClear, kFullClearCategoryKeys[i], categories[i]);
  }
}

ShortcutLocations ConfigStore::Shortcuts() const {
  const ShortcutLocations d;
  ShortcutLocations l;
  l.programsCurrentUser = ini_.ReadBool(kShortcuts, "ProgramsCurrentUser", d.programsCurrentUser);
  l.programsAllUsers = ini_.ReadBool(kShortcuts, "ProgramsAllUsers", d.programsAllUsers);
  l.desktopCurrentUser = ini_.ReadBool(kShortcuts, "DesktopCurrentUser", d.desktopCurrentUser);
  l.desktopAllUsers = ini_.ReadBool(kShortcuts, "DesktopAllUsers", d.desktopAllUsers);
  return l;
}

void ConfigStore::WriteShortcuts(const ShortcutLocations& l) {
  PrepareWrite();
  // The keys are written in this order, not in the struct's member order, and a refused write
  // stops the ones after it.
  ini_.WriteBool(kShortcuts, "ProgramsCurrentUser", l.programsCurrentUser);
  ini_.WriteBool(kShortcuts, "ProgramsAllUsers", l.programsAllUsers);
  ini_.WriteBool(kShortcuts, "DesktopCurrentUser", l.desktopCurrentUser);
  ini_.WriteBool(kShortcuts, "DesktopAllUsers", l.desktopAllUsers);
}

}  // namespace ostrel::settings
