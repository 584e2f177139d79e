// The language chooser's logic: the languages of the language folder as rows, the row of the
// current language, and the language that OK takes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace ostrel::lang {

struct LanguageRow {
  std::string displayName;  // "FILE" "NAME", default the stem
  std::string stem;         // the file name without ".lng"; what becomes CurrentLang
  std::string translator;   // "FILE" "AUTHOR", default empty
  int flagIndex = -1;       // "FILE" "FLAG", default -1 (no image)

  friend bool operator==(const LanguageRow&, const LanguageRow&) = default;
};

// The language OK takes when no row is selected or the selected row's stem is empty.
inline constexpr std::string_view kFallbackLanguage = "english";

// The chooser's flag images by index; any other index shows none.
inline constexpr std::array<std::string_view, 8> kFlagNames = {
    "blank", "united-kingdom", "russia", "belarus", "ukraine", "germany", "france", "spain",
};
inline bool HasFlagImage(int flagIndex) {
  return flagIndex >= 0 && flagIndex < static_cast<int>(kFlagNames.size());
}

// The title and the button of the chooser, which no language replaces.
inline constexpr std::string_view kChooserTitle = "Language";
inline constexpr std::string_view kChooserOk = "OK";

// One row per ".lng" file directly in `langsFolder` (hidden files too, sub-folders not searched,
// folders never), in listing order. A file that cannot be read is still listed, with the
// defaults. No folder gives no rows.
std::vector<LanguageRow> ListLanguages(platform::FileSystem& fs, std::string_view langsFolder);

// The row whose stem equals `currentLang` exactly (with case), or -1.
int PreselectedRow(const std::vector<LanguageRow>& rows, std::string_view currentLang);

// The language that OK takes for the selected row (-1 for none).
std::string ChosenLanguage(const std::vector<LanguageRow>& rows, int selectedRow);

// The chooser window's state while it is open: listed afresh at each opening.
class LanguageChooser {
 public:
  LanguageChooser(platform::FileSystem& fs, std::string_view langsFolder,
                  std::string_view currentLang)
      : rows_(ListLanguages(fs, langsFolder)), preselected_(PreselectedRow(rows_, currentLang)) {}

  const std::vector<LanguageRow>& Rows() const { return rows_; }
  // The row selected and focused when the window is shown, or -1.
  int Preselected() const { return preselected_; }
  // What OK (the button, Enter, or a double-click on a selected row) takes. A double-click with
  // no row selected does nothing, so the window calls this only for a selected row then.
  std::string Choice(int selectedRow) const { return ChosenLanguage(rows_, selectedRow); }

 private:
  std::vector<LanguageRow> rows_;
  int preselected_;
};

}  // namespace ostrel::lang
