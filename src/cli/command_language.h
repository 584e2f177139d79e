// The language of the command line's texts: the one named by --lang, else the one stored in
// Config.ini, found in the program's language folder; English where a file or key is missing.
#pragma once

#include "cli/command.h"
#include "lang/apply_language.h"
#include "lang/shared_texts.h"
#include "settings/program_folders.h"

namespace ostrel::cli {

// The command line's language, read as the main window's run at start-up reads it: the
// language folder, the name (--lang, else Config.ini's) and the shared texts filled in.
void LoadCommandLineLanguage(const CommandContext& context, platform::FileSystem& fs,
                             const settings::ProgramFolders& folders, lang::LanguageState& state);

// The shared texts of that language, as the main window's run stores them.
lang::SharedTexts CommandLineTexts(const CommandContext& context);

}  // namespace ostrel::cli
