/*
 * Builds the chooser's rows by listing the language folder and reading each file's FILE section.
 * It then maps the current language to a row, and a selected row back to a language. ListLanguages
 * calls ReadRow once for each file it keeps. ReadRow derives the stem from the file name and shows
 * it when NAME is missing.
 */
#include "lang/language_chooser.h"

#include "lang/catalogue.h"
#include "lang/language_file.h"
#include "platform/attributes.h"
#include "platform/path.h"

namespace ostrel::lang {
namespace {

constexpr std::string_view kLanguageMask = "*.lng";

LanguageRow ReadRow(platform::FileSystem& fs, std::string_view folder, const std::string& name) {
  LanguageRow row;
  row.stem = name.substr(0, name.size() - kLanguageExtension.size());
  LanguageFile file = LanguageFile::Open(fs, platform::WithTrailingSeparator(folder) + name);
  row.displayName = file.Read(kFileSection, kFileName, row.stem);
  row.translator = file.Read(kFileSection, kFileAuthor, "");
  row.flagIndex = file.ReadInteger(kFileSection, kFileFlag, -1);
  return row;
}

}  // namespace

std::vector<LanguageRow> ListLanguages(platform::FileSystem& fs, std::string_view langsFolder) {
  std::vector<LanguageRow> rows;
  platform::DirListing entries;
  if (!fs.List(std::string(langsFolder), kLanguageMask, entries)) return rows;
  for (const platform::ListedEntry entry : entries) {
    if (entry.attributes & platform::kAttrDirectory) continue;
    // ReadRow cuts the extension off by its length, so this guard prevents a negative size. A name
    // exactly as long as the extension passes and gives an empty stem.
    if (entry.name.size() < kLanguageExtension.size()) continue;
    rows.push_back(ReadRow(fs, langsFolder, std::string(entry.name)));
  }
  return rows;
}

int PreselectedRow(const std::vector<LanguageRow>& rows, std::string_view currentLang) {
  // This keeps an empty current language from matching a row whose stem is empty.
  if (currentLang.empty()) return -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].stem == currentLang) return static_cast<int>(i);
  }
  return -1;
}

// An out-of-range index, such as -1, and a row with an empty stem both fall back to
// kFallbackLanguage, so OK never yields an empty language.
std::string ChosenLanguage(const std::vector<LanguageRow>& rows, int selectedRow) {
  if (selectedRow >= 0 && selectedRow < static_cast<int>(rows.size()) &&
      !rows[static_cast<std::size_t>(selectedRow)].stem.empty()) {
    return rows[static_cast<std::size_t>(selectedRow)].stem;
  }
  return std::string(kFallbackLanguage);
}

}  // namespace ostrel::lang
