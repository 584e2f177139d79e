// The main window's logic: start-up, the switch that opens a tool at once, the status bar, the
// hover help, the web menu and what is stored at exit. The window layer owns one MainWindow for
// the whole run, calls Create before it shows anything, and applies the texts and captions it
// holds.
//
// Create, in this order: AppDir; Config.ini opened; the skins folder and the
// stored skin name (default: the skin manager's current name); ApplyDetailLevel with the stored
// "LevelDetail" (default 1; a level outside 0 to 2 is not applied); CurrentLang from "Main"
// "Lang"; the status bar from the version strings; then the stored language applied, or, when
// none is stored, the language chooser must be shown (modally) before the main window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/detail_level.h"
#include "app/program_facts.h"
#include "app/skin_manager.h"
#include "lang/apply_language.h"
#include "lang/language_chooser.h"
#include "lang/language_flow.h"
#include "platform/file_system.h"
#include "settings/program_folders.h"
#include "settings/tool_window.h"

namespace ostrel::app {

// Where the pointer went, for the hover help.
enum class HoverTarget {
  kQuickClearButton,
  kFullClearButton,
  kEmptyFoldersButton,
  kInvalidShortcutsButton,
  kBackground,  // the window itself, the banner, the help label, the status bar: empties it
  kOther,       // any other control: leaves it as it is
};

// The services and facts the main window works with; all of them outlive it.
struct MainWindowContext {
  platform::FileSystem& fileSystem;
  SkinManager& skins;
  DetailLevel& detailLevel;
  lang::LanguageState& language;
  settings::ProgramFolders folders;
  Arguments arguments;
  VersionStrings version = BuildVersionStrings();
};

inline constexpr std::string_view kNoLanguageCaption = "Язык / Language";

class MainWindow {
 public:
  explicit MainWindow(MainWindowContext context);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // FormCreate. True when no language is stored: the window layer then shows the language
  // chooser modally (see AcceptLanguage) before it shows the main window.
  bool Create();

  // `AppDir`: the executable's folder, without a trailing separator.
  const std::string& AppDir() const { return context_.folders.appDir; }
  // The user's guide of the current language (HelpGuide), looked up at each call, so it
  // follows a change of language.
  std::string HelpFile() const;
  const settings::ProgramFolders& Folders() const { return context_.folders; }

  // Status bar: panel 1 the legal notice, panel 2 the product version and five blanks.
  const std::string& StatusLegalCopyright() const { return statusLegal_; }
  const std::string& StatusVersion() const { return statusVersion_; }

  // The main window's texts of the last run of ApplyLanguage without window key (none before
  // a language was applied: the window keeps its design texts), and the language button.
  const std::vector<lang::TextAssignment>& Texts() const { return texts_; }
  // Before any language was applied (the chooser closed without OK at the first start) the
  // button would be blank and so unseen: it then reads kNoLanguageCaption, in the design's
  // language and in English, as the way to choose one.
  const std::string& LanguageButton() const;

  // The language chooser for this run, and its OK with the selected row (-1 for none): the
  // choice becomes current, is applied to the main window and the shared texts, and is stored as
  // "Main" "Lang". Returns the error text when Config.ini refuses the write (the choice stays in
  // effect for the run); the window layer shows it in an error box.
  lang::LanguageChooser OpenLanguageChooser() const;
  std::optional<std::string> AcceptLanguage(const lang::LanguageChooser& chooser, int selectedRow);

  // The runs of the other windows (ApplyLanguage with their key). Each refreshes the language
  // button, which the window layer then takes from LanguageButton().
  lang::LanguageRun ApplyLanguageFor(std::string_view windowKey);

  // FormShow: the tool to open at once (modally, before the main window is visible).
  std::optional<settings::ToolWindow> ToolToOpenAtShow() const {
    return SwitchedTool(context_.arguments);
  }
  // A tool window's closing: whether it ends the whole program.
  bool ToolEndsProgram(settings::ToolWindow tool) const {
    return app::ToolEndsProgram(tool, context_.arguments);
  }

  // Hover help: the caption of the help label.
  void PointerEntered(HoverTarget target);
  const std::string& HelpLabel() const { return helpLabel_; }

  // The address a web menu entry opens (the mail subject carries the version at the click).
  std::string WebAddress(WebMenuEntry entry) const {
    return WebMenuAddress(entry, context_.version);
  }

  // FormCloseQuery: stores "Skin" "Name" (the skin manager's current name) and "Skin"
  // "LevelDetail" (CurrentDetailLevel). The close is always allowed; when Config.ini refuses
  // the write, the error text comes back for an error box and the program still ends.
  std::optional<std::string> Close();

 private:
  MainWindowContext context_;
  lang::LanguageFlow languages_;
  std::string statusLegal_;
  std::string statusVersion_;
  std::string helpLabel_;
  std::vector<lang::TextAssignment> texts_;
};

}  // namespace ostrel::app
