// The table of the command line: the global options and the commands. The parser, the help
// (help_text.h), the shell completions (shell_completions.h) and the manual's check read it.
// A new command: a file command_<name>.cpp with its help and run functions, and one line here.
#include "cli/command.h"
#include "cli/command_completions.h"
#include "cli/command_drives.h"
#include "cli/command_dups.h"
#include "cli/command_el.h"
#include "cli/command_fc.h"
#include "cli/command_pp.h"
#include "cli/command_qc.h"
#include "cli/command_search.h"
#include "cli/command_undo.h"

namespace ostrel::cli {

// A new global option: a line here, a field in GlobalOptions (command.h), and its effect in
// run.cpp.
std::span<const OptionSpec> GlobalOptionSpecs() {
  static constexpr OptionSpec kGlobalOptions[] = {
      {.name = "--help", .help = "show this help and exit"},
      {.name = "--version", .help = "show the program's name and version and exit"},
      {.name = "--config-dir",
       .takesValue = true,
       .valueName = "DIR",
       .help = "read and write Config.ini and ignore.ini in this folder",
       .kind = ValueKind::kFolder},
      {.name = "--lang",
       .takesValue = true,
       .valueName = "NAME",
       .help = "show the texts in this language instead of the stored one"},
  };
  return kGlobalOptions;
}

std::span<const Command> Commands() {
  static const Command kCommands[] = {
      {"drives", "list the fixed and removable drives and their Location text", &DrivesCommandHelp,
       &RunDrivesCommand},
      {"qc", "list what Quick clear finds (and delete it)", &QuickClearCommandHelp,
       &RunQuickClearCommand},
      {"fc", "search the drives for junk files as Full clear does (and delete them)",
       &FullClearCommandHelp, &RunFullClearCommand},
      {"pp", "search all drives for empty folders (and remove them)", &EmptyFoldersCommandHelp,
       &RunEmptyFoldersCommand},
      {"el", "search the desktop and start menu for invalid shortcuts (and delete them)",
       &InvalidShortcutsCommandHelp, &RunInvalidShortcutsCommand},
      {"dups", "find files of equal content below folders (and remove the extra copies)",
       &DuplicatesCommandHelp, &RunDuplicatesCommand},
      {"undo", "put back what the last pass with --trash (or pass ID) moved to the Trash",
       &UndoCommandHelp, &RunUndoCommand},
      {"search", "walk folders with the search engine and print every match", &SearchCommandHelp,
       &RunSearchCommand},
      {"completions", "print the completion script of a shell: bash, zsh or fish",
       &CompletionsCommandHelp, &RunCompletionsCommand},
  };
  return kCommands;
}

}  // namespace ostrel::cli
