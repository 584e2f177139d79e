/*
 * Turns a window's catalogue into texts. Each entry either sends a text read from the file to a
 * control, stores it as a shared text in the state, or sends an already stored shared text to a
 * control. Shared texts therefore reach a window only after some run has stored them. Every run
 * also refreshes the language button caption.
 */
#include "lang/apply_language.h"

namespace ostrel::lang {

LanguageRun ApplyLanguage(platform::FileSystem& fs, LanguageState& state,
                          std::string_view windowKey) {
  // The language file is opened anew on every call.
  LanguageFile file = LanguageFile::OpenLanguage(fs, state.langsFolder, state.currentLang);
  return ApplyLanguage(file, state, windowKey);
}

LanguageRun ApplyLanguage(const LanguageFile& file, LanguageState& state,
                          std::string_view windowKey) {
  using Kind = CatalogueEntry::Kind;
  LanguageRun run;
  for (const CatalogueEntry& entry : CatalogueFor(windowKey)) {
    switch (entry.kind) {
      case Kind::kKeyToControl:
        run.texts.push_back({entry.control, file.Read(entry.key)});
        break;
      case Kind::kKeyToShared:
        // This overwrites the stored text, so the latest run decides what windows opened later
        // show.
        state.shared[entry.shared] = file.Read(entry.key);
        break;
      case Kind::kSharedToControl:
        run.texts.push_back({entry.control, state.shared[entry.shared]});
        break;
    }
  }
  // When the file has no NAME, the current language stem itself becomes the caption.
  run.languageButton = file.Read(kFileSection, kFileName, state.currentLang);
  state.languageButton = run.languageButton;
  return run;
}

const std::string* FindText(const LanguageRun& run, const ControlRef& control) {
  for (const TextAssignment& assignment : run.texts) {
    // Linear search; the first assignment for the control wins.
    if (assignment.target == control) return &assignment.text;
  }
  return nullptr;
}

}  // namespace ostrel::lang
