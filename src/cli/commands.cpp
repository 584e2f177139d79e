// The table of commands. A new command: a file command_<name>.cpp with its usage and run
// functions, and one line here.
#include "cli/command.h"
#include "cli/command_drives.h"
#include "cli/command_el.h"
#include "cli/command_fc.h"
#include "cli/command_pp.h"
#include "cli/command_qc.h"
#include "cli/command_search.h"

namespace ostrel::cli {

std::span<const Command> Commands() {
  static const Command kCommands[] = {
      {"drives", "list the fixed and removable drives and their Location text", &DrivesCommandUsage,
       &RunDrivesCommand},
      {"qc", "list what Quick clear finds (and delete it)", &QuickClearCommandUsage,
       &RunQuickClearCommand},
      {"fc", "search the drives for junk files as Full clear does (and delete them)",
       &FullClearCommandUsage, &RunFullClearCommand},
      {"pp", "search all drives for empty folders (and remove them)", &EmptyFoldersCommandUsage,
       &RunEmptyFoldersCommand},
      {"el", "search the desktop and start menu for invalid shortcuts (and delete them)",
       &InvalidShortcutsCommandUsage, &RunInvalidShortcutsCommand},
      {"search", "walk folders with the search engine and print every match", &SearchCommandUsage,
       &RunSearchCommand},
  };
  return kCommands;
}

}  // namespace ostrel::cli
