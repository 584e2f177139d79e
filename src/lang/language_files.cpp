/*
 * Finds entries of a folder by name without regard to case, and reads language texts into the
 * native form. Both finders share one search. It tries the exact path first and lists the folder
 * only when that path is missing.
 */
#include "lang/language_files.h"

#include <vector>

#include "platform/attributes.h"
#include "platform/code_page.h"
#include "platform/path.h"

namespace ostrel::lang {
namespace {

std::string Join(std::string_view folder, std::string_view name) {
  return platform::WithTrailingSeparator(folder) + std::string(name);
}

// The entry `name` of `folder` that is a folder (`wantFolder`) or a file, its exact name first.
std::optional<std::string> FindIgnoringCase(platform::FileSystem& fs, std::string_view folder,
                                            std::string_view name, bool wantFolder) {
  if (name.empty()) return std::nullopt;
  std::string exact = Join(folder, name);
  // The exact name wins even when another entry differs from it only by case, and it needs no
  // listing.
  if (wantFolder ? fs.FolderExists(exact) : fs.FileExists(exact)) return exact;
  // Both sides go through LowerCase, so "english.lng" matches a listed "English.lng".
  const std::string wanted = platform::LowerCase(name);
  platform::DirListing entries;
  // A folder that cannot be listed gives nullopt, just as a missing entry does.
  if (!fs.List(std::string(folder), "*", entries)) return std::nullopt;
  for (const platform::ListedEntry entry : entries) {
    // Entries of the other kind are skipped, so a folder named like the wanted file never matches.
    if (((entry.attributes & platform::kAttrDirectory) != 0) != wantFolder) continue;
    if (platform::LowerCase(entry.name) == wanted) return Join(folder, entry.name);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindFileIgnoringCase(platform::FileSystem& fs, std::string_view folder,
                                                std::string_view name) {
  return FindIgnoringCase(fs, folder, name, false);
}

std::optional<std::string> FindFolderIgnoringCase(platform::FileSystem& fs, std::string_view folder,
                                                  std::string_view name) {
  return FindIgnoringCase(fs, folder, name, true);
}

std::optional<std::string> ReadLanguageText(platform::FileSystem& fs, const std::string& path) {
  std::string bytes;
  if (!fs.ReadWholeFile(path, bytes)) return std::nullopt;
  return platform::LegacyTextToNative(bytes);
}

}  // namespace ostrel::lang
