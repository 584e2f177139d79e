// ApplyLanguage: the texts of the current language for one window, and the shared texts.
//
// The application owns one LanguageState and passes it to every window; a window that is shown
// runs ApplyLanguage with its key and puts each text of the result on its control. The run
// without key (the main window's) also fills the shared texts; each run ends with the caption of
// the main window's language button, which the main window takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/catalogue.h"
#include "lang/control_ref.h"
#include "lang/language_file.h"
#include "lang/shared_texts.h"
#include "platform/file_system.h"

namespace ostrel::lang {

struct LanguageState {
  std::string langsFolder;     // the language folder (LangsFolder, LocateLangsFolder)
  std::string currentLang;     // the stem of the current language file; empty before a choice
  SharedTexts shared;          // empty until a run stores them
  std::string languageButton;  // caption of the main window's language button (empty at first)
};

struct LanguageRun {
  // The texts of the window that asked, in catalogue order.
  std::vector<TextAssignment> texts;
  // The new caption of the main window's language button: "FILE" "NAME", default CurrentLang.
  std::string languageButton;
};

// Runs the catalogue of `windowKey` (see catalogue.h) over the current language file of `state`
// and stores the shared texts the run reads. A missing file, section or key gives the defaults;
// nothing is ever reported.
LanguageRun ApplyLanguage(platform::FileSystem& fs, LanguageState& state,
                          std::string_view windowKey);

// The same over a file already read.
LanguageRun ApplyLanguage(const LanguageFile& file, LanguageState& state,
                          std::string_view windowKey);

// The text of `control` in a run's result, or nullptr when the run does not set it.
const std::string* FindText(const LanguageRun& run, const ControlRef& control);

}  // namespace ostrel::lang
