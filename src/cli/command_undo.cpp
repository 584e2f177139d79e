/*
 * Runs the undo command, which either lists the recorded Trash passes with --list or hands one
 * pass id to tools::UndoTrashPass and reports what it put back. Both paths read the records from
 * the program's state folder through the context's file system. The status is 0 only when nothing
 * of the pass stayed in the Trash.
 */
#include "cli/command_undo.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/file_rows_output.h"
#include "cli/trash_option.h"
#include "settings/program_folders.h"
#include "tools/trash_record.h"

namespace ostrel::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {.name = "--list",
     .help = "list the recorded passes instead: id, time, entries and bytes, oldest first"},
};

}  // namespace

CommandHelp UndoCommandHelp() {
  return {.description =
              "Puts back the entries that the last pass with --trash moved to the Trash, or those "
              "of the pass ID, where they were: moved back unchanged (times and contents), the "
              "folders the pass removed made again. An entry whose place is taken now is not "
              "replaced: it stays in the Trash and is named on standard error, and the status "
              "is 1. What was put back leaves the pass's record.",
          .options = kOptions,
          .operandsUsage = "[ID]"};
}

int RunUndoCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  // Only one pass ID is accepted, and the usage error names the first extra operand: 'undo 4 7'
  // fails on '7'.
  if (parsed.positionals().size() > 1) {
    throw UsageError("unexpected argument '" + parsed.positionals()[1] + "'");
  }
  platform::FileSystem& fs = *context.services.fileSystem;
  const std::string state = settings::ProgramStateFolder();
  if (parsed.Has("--list")) {
    if (!parsed.positionals().empty()) throw UsageError("--list takes no pass");
    // Oldest first, in the order the passes ran (their times in UTC).
    for (const tools::TrashPassRecord& record : tools::ListTrashRecords(fs, state)) {
      // Prints one tab-separated line per record: the id, the time, the number of entries and the
      // byte sum that Bytes() returns.
      context.out << record.id << '\t' << record.time << '\t' << record.entries.size() << '\t'
                  << record.Bytes() << '\n';
    }
    context.out.flush();
    return 0;
  }
  // With no operand an empty id is passed on as it is, and a miss is then reported as no recorded
  // pass at all rather than as an unknown id.
  const std::string id = parsed.positionals().empty() ? "" : parsed.positionals().front();
  const tools::UndoResult result = tools::UndoTrashPass(fs, state, id);
  if (!result.found) {
    context.err << "ostrel-clean undo: "
                << (id.empty() ? std::string("no pass is recorded") : "no pass " + id) << '\n';
    return 1;
  }
  const tools::DeletionSummary& summary = result.summary;
  context.out << "Restored " << summary.deleted << (summary.deleted == 1 ? " entry" : " entries")
              << " of pass " << result.id << ", " << summary.left << " left in the Trash; "
              << summary.bytesDone << " bytes.\n";
  PrintKeptEntries(context, "undo", summary);
  context.out.flush();
  // Any entry kept in the Trash, each already named by PrintKeptEntries, makes the status 1, even
  // when other entries were restored.
  return summary.left == 0 ? 0 : 1;
}

}  // namespace ostrel::cli
