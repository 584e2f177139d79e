/*
 * Carries out the main window's start-up, its language changes, the hover help and what is stored
 * at exit. Create reads Config.ini once, in a scope that ends before the language run starts.
 * AcceptLanguage and Close each open Config.ini anew to write to it. The shared LanguageState in
 * the context gets its folder here; the current language, the shared texts and the button caption
 * are read from it.
 */
#include "app/main_window.h"

#include <utility>

#include "app/help_guide.h"
#include "lang/language_files.h"
#include "platform/ini_file.h"
#include "settings/config_store.h"

namespace ostrel::app {

MainWindow::MainWindow(MainWindowContext context)
    : context_(std::move(context)), languages_(context_.fileSystem, context_.language) {}

bool MainWindow::Create() {
  // Set before languages_.Start below; languages_ was given this same LanguageState.
  context_.language.langsFolder = context_.folders.LangsFolder();

  std::string storedLang;
  {
    const settings::ConfigStore config(context_.folders.ConfigIni(), context_.fileSystem);
    context_.skins.SetSkinsFolder(context_.folders.SkinsFolder());
    // The skin manager's own name is the default when Config.ini stores none.
    context_.skins.SetSkinName(config.SkinName(context_.skins.SkinName()));
    context_.detailLevel.Apply(config.LevelDetail());
    storedLang = config.Lang();
  }

  statusLegal_ = context_.version.legalCopyright;
  statusVersion_ = context_.version.productVersion + "     ";

  std::optional<lang::LanguageRun> run = languages_.Start(storedLang);
  // No run means no language is stored. Returning true tells the window layer to show the chooser,
  // and texts_ stays empty.
  if (!run) return true;
  texts_ = std::move(run->texts);
  return false;
}

std::string MainWindow::HelpFile() const {
  return HelpGuide(context_.fileSystem, context_.folders, context_.language.currentLang);
}

const std::string& MainWindow::LanguageButton() const {
  // The fallback is a static string, so a reference can be returned for it too.
  static const std::string noLanguage(kNoLanguageCaption);
  const std::string& caption = context_.language.languageButton;
  return caption.empty() ? noLanguage : caption;
}

lang::LanguageChooser MainWindow::OpenLanguageChooser() const {
  return languages_.OpenChooser();
}

std::optional<std::string> MainWindow::AcceptLanguage(const lang::LanguageChooser& chooser,
                                                      int selectedRow) {
  // The texts are taken before the write, so the choice holds for the run even when storing it
  // fails.
  texts_ = languages_.Accept(chooser, selectedRow).texts;
  try {
    settings::ConfigStore config(context_.folders.ConfigIni(), context_.fileSystem);
    config.WriteLang(languages_.CurrentLang());
  } catch (const platform::IniWriteError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

lang::LanguageRun MainWindow::ApplyLanguageFor(std::string_view windowKey) {
  lang::LanguageRun run = languages_.Apply(windowKey);
  // Only the main window's key replaces texts_; the runs of other windows are only passed back.
  if (windowKey == lang::kMainWindowKey) texts_ = run.texts;
  return run;
}

void MainWindow::PointerEntered(HoverTarget target) {
  const lang::SharedTexts& shared = context_.language.shared;
  switch (target) {
    case HoverTarget::kQuickClearButton:
      helpLabel_ = shared[lang::SharedText::kHelpQuickClear];
      break;
    case HoverTarget::kFullClearButton:
      helpLabel_ = shared[lang::SharedText::kHelpFullClear];
      break;
    case HoverTarget::kEmptyFoldersButton:
      helpLabel_ = shared[lang::SharedText::kHelpPP];
      break;
    case HoverTarget::kInvalidShortcutsButton:
      helpLabel_ = shared[lang::SharedText::kHelpEL];
      break;
    case HoverTarget::kBackground:
      helpLabel_.clear();
      break;
    // The label is left unchanged here; it keeps its text until the pointer reaches the background
    // or another button.
    case HoverTarget::kOther:
      break;
  }
}

std::optional<std::string> MainWindow::Close() {
  try {
    settings::ConfigStore config(context_.folders.ConfigIni(), context_.fileSystem);
    config.WriteSkinName(context_.skins.SkinName());
    config.WriteLevelDetail(context_.detailLevel.Current());
  } catch (const platform::IniWriteError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace ostrel::app
