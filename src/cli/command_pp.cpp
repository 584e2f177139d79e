/*
 * Runs the empty-folder search from the command line. RunEmptyFoldersCommand checks every argument
 * before scanning, then drives tools::EmptyFolders through a ToolSession until the tool is idle.
 * It prints the rows as plain lines, or through a RowWriter for the JSON and NUL forms. Once the
 * listing is written, it may run the requested deletion and report what was removed or left.
 * ErrorReport records a search failure so that it, missing named roots and kept entries all feed
 * the end status.
 */
#include "cli/command_pp.h"
#include "cli/file_rows_output.h"
#include "cli/terminal_text.h"
#include "cli/trash_option.h"

#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/drive_option.h"
#include "cli/listed_entry.h"
#include "cli/listing_end.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "cli/row_writer.h"
#include "cli/tool_session.h"
#include "platform/interrupt.h"
#include "tools/empty_folders.h"
#include "tools/result_list_listener.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

// The same table is used to parse the arguments and to build the help, so an option added here
// appears in both.
constexpr OptionSpec kOptions[] = {
    kDriveOption,
    {.name = "--delete",
     .help = "then remove every listed folder that is still empty, and tell what was removed and "
             "what was left (with the reason for each on standard error)"},
    kTrashOption,
    kJsonOption,
    kNullOption,
    kQuietOption,
};

// Reports an error that ended the search, as the window shows it in a message box.
class ErrorReport : public tools::ResultListListener {
 public:
  explicit ErrorReport(std::ostream& err) : err_(err) {}
  // The tool calls this when its search fails: the message goes to standard error with the command
  // prefix, and the flag is later handed to EndStatus.
  void SearchFailed(const std::string& message) override {
    err_ << "ostrel-clean pp: " << message << "\n";
    failed = true;
  }
  bool failed = false;

 private:
  std::ostream& err_;
};

}  // namespace

CommandHelp EmptyFoldersCommandHelp() {
  return {.description =
              "Searches every fixed and removable drive for plain folders that hold nothing at "
              "all, as the empty-folder window does (with the exclusion list of ignore.ini, else "
              "the built-in one), and prints each such folder on a line of its own, then the "
              "number of folders found.",
          .options = kOptions};
}

int RunEmptyFoldersCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  const DeletionRequest deletion = RequestedDeletion(parsed);  // a usage error before any scan
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  // --drive may repeat; an empty value is refused as a usage error before the tool is even
  // created.
  const std::vector<std::string> roots = parsed.Values("--drive");
  for (const std::string& root : roots) {
    if (root.empty()) throw UsageError("--drive needs a folder");
  }
  const ListingFormat format = ListingFormatOf(parsed);

  ToolSession session(context);
  tools::EmptyFolders tool(session.Context());
  ErrorReport errors(context.err);
  tool.SetListener(&errors);
  tool.Show();
  // Called after Show and only when --drive was given; otherwise the tool keeps the drive list it
  // built itself.
  if (!roots.empty()) tool.UseDriveRoots(roots);
  bool missing = false;
  // A descriptor of -1 switches the progress line off for --quiet.
  ProgressLine progress(parsed.Has("--quiet") ? -1 : context.progressFd);
  // If Start fails, the wait is skipped and the run goes straight to printing whatever rows the
  // tool holds.
  if (tool.Start()) {
    // A drive of the list that is gone (a stick pulled out) is passed over, as the window does;
    // a root the user named is an error.
    for (const std::string& root :
         roots.empty() ? std::vector<std::string>() : tool.Roots().missing) {
      context.err << "ostrel-clean pp: " << tools::NoFolderMessage(root) << '\n';
      missing = true;
    }
    // The session polls until the tool is no longer busy; the second callback stops it, and the
    // last one fills the progress line from the tool's folder count, row count and last folder.
    session.RunUntil([&] { return !tool.Busy(); }, [&] { tool.Stop(); }, &progress,
                     [&] {
                       return ProgressFigures{.folders = tool.Progress().folders,
                                              .finds = tool.Rows().size(),
                                              .folder = tool.Progress().lastFolder};
                     });
  }
  // A scan stopped by Ctrl-C lists what it found, and nothing is removed.
  const bool scanStopped = platform::InterruptRequested();
  // Stays null for the text form; whether it is set later decides if a summary object is written.
  std::unique_ptr<RowWriter> writer;
  // Counted as listed: a deletion pass may empty the tool's list afterwards.
  const std::size_t rows = tool.Rows().size();
  if (format == ListingFormat::kText) {
    const bool terminal = IsTerminalStream(context.outFile);
    for (const tools::EmptyFolderRow& row : tool.Rows()) {
      // ForStream is told whether standard output is a terminal, so paths are shaped for one only
      // when it is.
      context.out << ForStream(row.path, terminal) << '\n';
    }
    // The statistics line is printed only when the tool's view has one.
    if (!tool.View().statisticLabel.empty()) context.out << tool.View().statisticLabel << '\n';
  } else {
    writer = MakeRowWriter(format, [&](std::string_view block) {
      context.out.write(block.data(), static_cast<std::streamsize>(block.size()));
    });
    ListedEntries entries(*context.services.fileSystem);
    for (const tools::EmptyFolderRow& row : tool.Rows()) {
      // Each path is split into its parent folder and last name, and ListedEntries looks up the
      // entry's details for the row.
      const auto [parent, name] = SplitLastName(row.path);
      writer->Row(
          {.folder = parent, .name = name, .type = "folder", .entry = entries.Find(parent, name)});
    }
    writer->Flush();
  }
  // A listing that could not be written ends the run with status 1, before any deletion is tried.
  if (!ListingWritten(context, "pp")) return 1;
  // Gets the request parsed at the start; the result is true only when a deletion actually ran,
  // and it decides every use of tool.Deleted() below.
  const bool deletes = session.RunRequestedDeletion(tool, deletion, scanStopped, progress);
  bool noRecord = false;
  if (deletes) {
    const tools::DeletionSummary& summary = tool.Deleted();
    // The NUL form keeps standard output for the paths.
    if (format != ListingFormat::kJson) {
      (format == ListingFormat::kNull ? context.err : context.out)
          << (summary.toTrash ? "Moved " : "Removed ") << summary.deleted
          << (summary.deleted == 1 ? " folder" : " folders")
          << (summary.toTrash ? " to the Trash, " : ", ") << summary.left << " left.\n";
    }
    // Its result marks entries that were kept; it feeds the end status.
    noRecord = PrintKeptEntries(context, "pp", summary);
  }
  if (writer != nullptr) {
    // Uses the row count taken before deletion, and points at the deletion summary only when one
    // ran.
    writer->Summary({.rows = rows, .deleted = deletes ? &tool.Deleted() : nullptr});
  }
  // An interrupted run returns its own status here, ahead of the normal end status.
  if (const int status = InterruptedStatus(context, "pp", scanStopped)) return status;
  context.out.flush();
  // The second argument is the number of folders a deletion left behind, or 0 when no deletion
  // ran.
  return EndStatus(noRecord || errors.failed || missing, deletes ? tool.Deleted().left : 0);
}

}  // namespace ostrel::cli
