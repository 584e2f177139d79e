/*
 * Drives the language state: Start and Accept set currentLang and then apply it to the main
 * window's key. An empty stored language applies nothing.
 */
#include "lang/language_flow.h"

namespace ostrel::lang {

std::optional<LanguageRun> LanguageFlow::Start(std::string_view storedLang) {
  state_.currentLang = std::string(storedLang);
  if (storedLang.empty()) return std::nullopt;
  return ApplyLanguage(fs_, state_, kMainWindowKey);
}

LanguageRun LanguageFlow::Accept(const LanguageChooser& chooser, int selectedRow) {
  state_.currentLang = chooser.Choice(selectedRow);
  return ApplyLanguage(fs_, state_, kMainWindowKey);
}

}  // namespace ostrel::lang
