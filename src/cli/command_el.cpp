/*
 * Implements the el command around the InvalidShortcuts tool. It checks the options, runs the
 * tool's search on this thread with ToolSession's scan turn drawing progress and quitting at
 * Ctrl-C, names the refused folders, prints the rows as tab-separated text or through a RowWriter,
 * then lets the session run any requested deletion and reports its summary. The row count and the
 * listing are taken before a deletion can empty the tool's list, and the status comes from
 * EndStatus unless the run was interrupted.
 */
#include "cli/command_el.h"
#include "cli/file_rows_output.h"
#include "cli/terminal_text.h"
#include "cli/trash_option.h"

#include <functional>
#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/listed_entry.h"
#include "cli/listing_end.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "cli/row_writer.h"
#include "cli/tool_session.h"
#include "platform/interrupt.h"
#include "platform/shortcut_target.h"
#include "tools/invalid_shortcuts.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

// Only --delete is defined here; the trash, JSON, NUL and quiet options are shared with the other
// commands.
constexpr OptionSpec kOptions[] = {
    {.name = "--delete",
     .help = "then delete every listed shortcut (and a start-menu folder it leaves empty), and "
             "tell what was deleted and what was left (with the reason for each on standard "
             "error)"},
    kTrashOption,
    kJsonOption,
    kNullOption,
    kQuietOption,
};

}  // namespace

CommandHelp InvalidShortcutsCommandHelp() {
  return {.description =
              "Examines the shortcuts on the desktop and in the start menu (of the current user "
              "and of all users, as the \"EL\" keys of Config.ini choose), as the "
              "invalid-shortcut window does, and prints each shortcut whose target is gone on a "
              "line of its own: its name, its folder and its target, separated by tabs. When "
              "none is listed it prints the window's message instead. A folder that is the root, "
              "the home folder or a folder above it, or a system folder (such as the system's "
              "own menu folder), is not searched: it is named on standard error and the status "
              "is 1.",
          .options = kOptions};
}

int RunInvalidShortcutsCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  const DeletionRequest deletion = RequestedDeletion(parsed);  // a usage error before any scan
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  const ListingFormat format = ListingFormatOf(parsed);

  ToolSession session(context);
  const auto shortcuts = platform::CreateNativeShortcutTargets(*context.services.fileSystem);
  tools::InvalidShortcuts tool(session.Context(), *shortcuts);
  tool.Show();
  // The search runs on this thread; its turns, between folders and at each shortcut, draw the
  // progress line and stop it at Ctrl-C, as the other commands' scans are stopped.
  ProgressLine progress(parsed.Has("--quiet") ? -1 : context.progressFd);
  const std::function<void()> turn =
      ToolSession::ScanTurn([&] { tool.Quit(); }, &progress,
                            [&] {
                              return ProgressFigures{.folders = tool.Progress().folders,
                                                     .finds = tool.Rows().size(),
                                                     .folder = tool.Progress().lastFolder};
                            });
  // The turn runs at each folder entered and is passed to TimerFired; the hook is cleared right
  // after so the tool holds no callback into this frame's locals.
  tool.OnFolderEntered(turn);
  tool.TimerFired(turn);
  tool.OnFolderEntered({});
  // Erases the progress line before any listing reaches the terminal.
  progress.Erase();
  // A scan stopped by Ctrl-C lists what it found, and nothing is deleted.
  const bool scanStopped = platform::InterruptRequested();
  // Refused folders are reported, not fatal: they make the final status 1 through EndStatus.
  const std::vector<std::string>& refused = tool.Roots().refused;
  for (const std::string& folder : refused) {
    context.err << "ostrel-clean el: " << tools::NotScannedMessage(folder) << '\n';
  }
  std::unique_ptr<RowWriter> writer;
  // Counted as listed: a deletion pass may empty the tool's list afterwards.
  const std::size_t rows = tool.Rows().size();
  std::int64_t bytes = 0;
  if (format == ListingFormat::kText) {
    // Whether standard output is a terminal decides how ForStream writes each field.
    const bool terminal = IsTerminalStream(context.outFile);
    for (const tools::ShortcutRow& row : tool.Rows()) {
      context.out << ForStream(row.caption, terminal) << '\t' << ForStream(row.folder, terminal)
                  << '\t' << ForStream(row.target, terminal) << '\n';
    }
    // "No errors were detected" is no answer after a search stopped part way.
    if (tool.View().infoVisible && !scanStopped) context.out << tool.View().infoText << '\n';
  } else {
    // The structured forms go through a RowWriter writing straight to out; its Summary is written
    // only after any deletion, so it can carry the deletion's counts.
    writer = MakeRowWriter(format, [&](std::string_view block) {
      context.out.write(block.data(), static_cast<std::streamsize>(block.size()));
    });
    ListedEntries entries(*context.services.fileSystem);
    for (const tools::ShortcutRow& row : tool.Rows()) {
      // A shortcut not found in its folder's listing gets size 0 and a null entry.
      const platform::DirEntry* entry = entries.Find(row.folder, row.fileName);
      const std::int64_t size = entry != nullptr ? entry->size : 0;
      bytes += size;
      writer->Row({.folder = row.folder,
                   .name = row.fileName,
                   .type = "shortcut",
                   .size = size,
                   .entry = entry,
                   .target = row.target});
    }
    writer->Flush();
  }
  // Returns 1 when the listing could not be written, and then nothing is deleted.
  if (!ListingWritten(context, "el")) return 1;
  // deletes tells whether a deletion ran; the deletion summary is read only then.
  const bool deletes = session.RunRequestedDeletion(tool, deletion, scanStopped, progress);
  bool noRecord = false;
  if (deletes) {
    const tools::ShortcutDeletionSummary& summary = tool.Deleted();
    // The NUL form keeps standard output for the paths.
    if (format != ListingFormat::kJson) {
      (format == ListingFormat::kNull ? context.err : context.out)
          << (summary.shortcuts.toTrash ? "Moved " : "Deleted ") << summary.shortcuts.deleted
          << (summary.shortcuts.toTrash ? " shortcuts to the Trash, " : " shortcuts, ")
          << summary.shortcuts.left << " left; removed " << summary.foldersRemoved
          << " emptied folders; " << summary.shortcuts.bytesDone
          << (summary.shortcuts.toTrash ? " bytes moved.\n" : " bytes freed.\n");
    }
    // noRecord from PrintKeptEntries makes the status 1.
    noRecord = PrintKeptEntries(context, "el", summary.shortcuts);
  }
  if (writer != nullptr) {
    writer->Summary(
        {.rows = rows,
         .bytes = bytes,
         .deleted = deletes ? &tool.Deleted().shortcuts : nullptr,
         .foldersRemoved =
             deletes ? std::optional<std::size_t>(tool.Deleted().foldersRemoved) : std::nullopt});
  }
  // An interrupted run returns its own status before EndStatus.
  if (const int status = InterruptedStatus(context, "el", scanStopped)) return status;
  context.out.flush();
  // EndStatus gets the left-over count only when a deletion ran.
  return EndStatus(noRecord || !refused.empty(), deletes ? tool.Deleted().shortcuts.left : 0);
}

}  // namespace ostrel::cli
