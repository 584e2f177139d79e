// How the application goes about languages over a run: at start the stored language is applied,
// or, when none was ever chosen, the chooser is shown before the main window; the chooser's OK
// makes its choice current and applies it at once to the main window and the shared texts.
// Every other window applies its texts when shown.
//
// The flow works on the application's LanguageState; storing the choice in Config.ini ("Main"
// "Lang") is the caller's part, right after Accept.
#pragma once

#include <optional>
#include <string_view>

#include "lang/apply_language.h"
#include "lang/language_chooser.h"
#include "platform/file_system.h"

namespace ostrel::lang {

class LanguageFlow {
 public:
  LanguageFlow(platform::FileSystem& fs, LanguageState& state) : fs_(fs), state_(state) {}

  // Start-up with the stored language: makes it current and applies it (the main window's run),
  // or returns nullopt when it is empty and the chooser must be shown first.
  std::optional<LanguageRun> Start(std::string_view storedLang);

  // A window is shown: the texts of its key (see catalogue.h).
  LanguageRun Apply(std::string_view windowKey) { return ApplyLanguage(fs_, state_, windowKey); }

  // The chooser, listed afresh, with the current language preselected.
  LanguageChooser OpenChooser() const {
    return LanguageChooser(fs_, state_.langsFolder, state_.currentLang);
  }

  // The chooser's OK with the selected row (-1 for none): makes the choice current and returns
  // the main window's run. The caller then stores CurrentLang() and closes the chooser.
  LanguageRun Accept(const LanguageChooser& chooser, int selectedRow);

  const std::string& CurrentLang() const { return state_.currentLang; }
  const SharedTexts& Shared() const { return state_.shared; }
  const LanguageState& State() const { return state_; }

 private:
  platform::FileSystem& fs_;
  LanguageState& state_;
};

}  // namespace ostrel::lang
