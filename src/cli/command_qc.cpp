/*
 * Runs Quick clear from the command line. It parses the options, sets tools::QuickClear's age
 * limit and download-store switch, and lets a ToolSession drive the scan until the tool is idle.
 * PrintFileListing prints the rows in the chosen form. The requested deletion can run only after
 * that listing is written, and EndFileListing then closes the listing with the deletion summary.
 * Refused folders, search errors and kept entries are folded into the end status.
 */
#include "cli/command_qc.h"

#include <ostream>

#include "cli/age_option.h"
#include "cli/arguments.h"
#include "cli/file_rows_output.h"
#include "cli/listing_end.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "cli/tool_session.h"
#include "cli/trash_option.h"
#include "platform/interrupt.h"
#include "tools/quick_clear.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

// One table serves both argument parsing and the help; --downloads and --delete are particular to
// this command, the rest are shared option specs.
constexpr OptionSpec kOptions[] = {
    kOlderThanOption,
    {.name = "--downloads",
     .help = "also take in the cache folder's large download stores (models, browser builds, "
             "built packages: huggingface, torch, ms-playwright, puppeteer, pip/wheels, whisper, "
             "lm-studio), which are left out otherwise"},
    {.name = "--delete",
     .help = "then delete every listed file and remove the empty folders left below the scanned "
             "folders, and tell how many files were deleted and how many were left (with the "
             "reason for each on standard error)"},
    kTrashOption,
    kJsonOption,
    kNullOption,
    kQuietOption,
};

}  // namespace

CommandHelp QuickClearCommandHelp() {
  return {.description =
              "Scans the folders that Quick clear empties (the temporary, cache and "
              "recent-documents folders and the trash, as chosen in Config.ini, section QC), as "
              "its window does, "
              "and prints one line per file: name, folder, type and size, separated by tabs; "
              "then the totals line.\n"
              "A folder that is the root, the home folder or a folder above it, or a system "
              "folder, is not scanned: it is named on standard error and the status is 1.\n"
              "Nothing is deleted unless --delete is given.",
          .options = kOptions};
}

int RunQuickClearCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  const DeletionRequest deletion = RequestedDeletion(parsed);  // a usage error before any scan
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  // Empty when no age was given, in which case the tool's own minimum age is left untouched.
  const std::optional<std::int32_t> olderThan = OlderThanDays(parsed);
  const ListingFormat format = ListingFormatOf(parsed);
  ToolSession session(context);
  tools::QuickClear tool(session.Context());
  if (olderThan) tool.SetMinAgeDays(*olderThan);
  // Always called, so a run without --downloads explicitly turns the download stores off.
  tool.SetWithDownloadStores(parsed.Has("--downloads"));
  SearchErrorReport errors(context.err, "qc");
  tool.SetListener(&errors);
  tool.Show();
  // An empty selection in the settings is reported but is not an error: status 0, and no scan is
  // started.
  if (tool.Folders().empty()) {
    context.err << "ostrel-clean qc: no folder is chosen in the settings; nothing was scanned.\n";
    return 0;
  }
  // Read after Show; each refused folder is named once here and, through a non-empty list, counts
  // as a failure in EndStatus.
  const std::vector<std::string>& refused = tool.Roots().refused;
  for (const std::string& folder : refused) {
    context.err << "ostrel-clean qc: " << tools::NotScannedMessage(folder) << '\n';
  }
  ProgressLine progress(parsed.Has("--quiet") ? -1 : context.progressFd);
  // The stop callback cancels the tool, and the progress figures also carry the running byte
  // total.
  session.RunUntil([&] { return !tool.Busy(); }, [&] { tool.Cancel(); }, &progress,
                   [&] {
                     return ProgressFigures{.folders = tool.Progress().folders,
                                            .finds = tool.Rows().size(),
                                            .bytes = tool.Totals().bytes,
                                            .folder = tool.Progress().lastFolder};
                   });
  // A scan stopped by Ctrl-C lists what it found, and nothing is deleted.
  const bool scanStopped = platform::InterruptRequested();
  FileListing listing =
      PrintFileListing(context.out, *context.services.fileSystem, format, tool.Rows(),
                       tool.View().statisticLabel, IsTerminalStream(context.outFile));
  // A listing that could not be written ends the run with status 1, and nothing is deleted.
  if (!ListingWritten(context, "qc")) return 1;
  const bool deletes = session.RunRequestedDeletion(tool, deletion, scanStopped, progress);
  EndFileListing(context, listing, deletes ? &tool.Deleted() : nullptr);
  // The && means kept entries are printed only when a deletion ran.
  const bool noRecord = deletes && PrintKeptEntries(context, "qc", tool.Deleted());
  if (const int status = InterruptedStatus(context, "qc", scanStopped)) return status;
  context.out.flush();
  // The second argument is the number of files a deletion left behind, or 0 when none ran.
  return EndStatus(noRecord || errors.failed || !refused.empty(), deletes ? tool.Deleted().left : 0);
}

}  // namespace ostrel::cli
