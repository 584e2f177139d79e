/*
 * Implements the drives command: it refuses any argument, prints Full clear's drive items with
 * type words from the texts of the chosen language, then the Location text for the same drives.
 */
#include "cli/command_drives.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/command_language.h"
#include "fsutil/drive_list.h"

namespace ostrel::cli {

CommandHelp DrivesCommandHelp() {
  return {.description =
              "Prints the fixed and removable drives as Full clear lists them, one per "
              "line, then the Location text that searches all of them."};
}

int RunDrivesCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, {});
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  platform::Drives& drives = *context.services.drives;
  const lang::SharedTexts texts = CommandLineTexts(context);
  const fsutil::DriveTypeWords words{texts[lang::SharedText::kLocalDisk],
                                     texts[lang::SharedText::kRemovableDisk]};
  // Both flags are true here and in the GetAllDrives call below, so the list and the Location text
  // cover the same drives.
  for (const fsutil::CheckListItem& item : fsutil::GetDriveList(drives, true, true, words)) {
    context.out << item.text << '\n';
  }
  context.out << fsutil::GetAllDrives(drives, true, true) << '\n';
  return 0;
}

}  // namespace ostrel::cli
