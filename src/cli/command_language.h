// The language of the command line's texts: the one named by --lang, else the one stored in
// Config.ini, found in the program's language folder; English where a file or key is missing.
#pragma once

#include "cli/command.h"
#include "lang/shared_texts.h"

namespace ostrel::cli {

// The shared texts of that language, as the main window's run stores them.
lang::SharedTexts CommandLineTexts(const CommandContext& context);

}  // namespace ostrel::cli
