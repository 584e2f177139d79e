/*
 * Builds the command line's texts in the chosen language. LoadCommandLineLanguage records the
 * language folder and the language name in the state, then has ApplyLanguage fill the shared texts
 * under the main window's key. CommandLineTexts wraps this and keeps only those shared texts.
 */
#include "cli/command_language.h"

#include "lang/apply_language.h"
#include "lang/language_files.h"
#include "settings/config_store.h"
#include "settings/program_folders.h"

namespace ostrel::cli {

lang::SharedTexts CommandLineTexts(const CommandContext& context) {
  lang::LanguageState state;
  platform::FileSystem* fs = context.services.fileSystem.get();
  if (fs == nullptr) {
    // Without a file system there is no language file: the English texts.
    lang::ApplyLanguage(lang::LanguageFile(), state, lang::kMainWindowKey);
    return state.shared;
  }
  LoadCommandLineLanguage(context, *fs, context.options.Folders(*fs), state);
  return state.shared;
}

void LoadCommandLineLanguage(const CommandContext& context, platform::FileSystem& fs,
                             const settings::ProgramFolders& folders, lang::LanguageState& state) {
  state.langsFolder = folders.LangsFolder();
  // --lang takes precedence; Config.ini is opened only when --lang was not given.
  state.currentLang = context.options.lang ? *context.options.lang
                                           : settings::ConfigStore(folders.ConfigIni(), fs).Lang();
  lang::ApplyLanguage(fs, state, lang::kMainWindowKey);
}

}  // namespace ostrel::cli
