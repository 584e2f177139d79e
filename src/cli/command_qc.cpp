#include "cli/command_qc.h"

#include <ostream>

#include "cli/age_option.h"
#include "cli/arguments.h"
#include "cli/file_rows_output.h"
#include "cli/listing_end.h"
#include "cli/tool_session.h"
#include "cli/trash_option.h"
#include "tools/quick_clear.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    kOlderThanOption,
    {.name = "--delete",
     .help = "then delete every listed file and remove the empty folders left below the scanned "
             "folders, and tell how many files were deleted and how many were left (with the "
             "reason for each on standard error)"},
    kTrashOption,
};

}  // namespace

CommandHelp QuickClearCommandHelp() {
  return {.description =
              "Scans the folders that Quick clear empties (the temporary, cache and "
              "recent-documents folders chosen in Config.ini, section QC), as its window does, "
              "and prints one line per file: name, folder, type and size, separated by tabs; "
              "then the totals line.\n"
              "A folder that is the root, the home folder or a folder above it, or a system "
              "folder, is not scanned: it is named on standard error and the status is 1.\n"
              "Nothing is deleted unless --delete is given.",
          .options = kOptions};
}

int RunQuickClearCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  const std::optional<std::int32_t> olderThan = OlderThanDays(parsed);
  ToolSession session(context);
  tools::QuickClear tool(session.Context());
  if (olderThan) tool.SetMinAgeDays(*olderThan);
  SearchErrorReport errors(context.err, "qc");
  tool.SetListener(&errors);
  tool.Show();
  if (tool.Folders().empty()) {
    context.err << "ostrel-clean qc: no folder is chosen in the settings; nothing was scanned.\n";
    return 0;
  }
  const std::vector<std::string>& refused = tool.Roots().refused;
  for (const std::string& folder : refused) {
    context.err << "ostrel-clean qc: " << tools::NotScannedMessage(folder) << '\n';
  }
  session.RunUntil([&] { return !tool.Busy(); });
  PrintFileRows(context.out, tool.Rows());
  context.out << tool.View().totalsLine << '\n';
  if (!ListingWritten(context, "qc")) return 1;
  if (const DeletionRequest deletion = RequestedDeletion(parsed); deletion.run) {
    tool.SetTrashState(deletion.trashState);
    tool.DeleteAll();
    PrintDeletionSummary(context.out, tool.Deleted());
    PrintKeptEntries(context.err, "qc", tool.Deleted());
  }
  context.out.flush();
  return errors.failed || !refused.empty() ? 1 : 0;
}

}  // namespace ostrel::cli
