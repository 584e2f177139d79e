#include "cli/command_el.h"
#include "cli/file_rows_output.h"
#include "cli/trash_option.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/listing_end.h"
#include "cli/tool_session.h"
#include "platform/shortcut_target.h"
#include "tools/invalid_shortcuts.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {.name = "--delete",
     .help = "then delete every listed shortcut (and a start-menu folder it leaves empty), and "
             "tell what was deleted and what was left (with the reason for each on standard "
             "error)"},
    kTrashOption,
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
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }

  ToolSession session(context);
  const auto shortcuts = platform::CreateNativeShortcutTargets(*context.services.fileSystem);
  tools::InvalidShortcuts tool(session.Context(), *shortcuts);
  tool.Show();
  tool.TimerFired();
  const std::vector<std::string>& refused = tool.Roots().refused;
  for (const std::string& folder : refused) {
    context.err << "ostrel-clean el: " << tools::NotScannedMessage(folder) << '\n';
  }
  for (const tools::ShortcutRow& row : tool.Rows()) {
    context.out << row.caption << '\t' << row.folder << '\t' << row.target << '\n';
  }
  if (tool.View().infoVisible) context.out << tool.View().infoText << '\n';
  if (!ListingWritten(context, "el")) return 1;
  if (const DeletionRequest deletion = RequestedDeletion(parsed); deletion.run) {
    tool.SetTrashState(deletion.trashState);
    tool.DeleteAll();
    const tools::ShortcutDeletionSummary& summary = tool.Deleted();
    context.out << (summary.shortcuts.toTrash ? "Moved " : "Deleted ") << summary.shortcuts.deleted
                << (summary.shortcuts.toTrash ? " shortcuts to the Trash, " : " shortcuts, ")
                << summary.shortcuts.left << " left; removed " << summary.foldersRemoved
                << " emptied folders; " << summary.shortcuts.bytesDone
                << (summary.shortcuts.toTrash ? " bytes moved.\n" : " bytes freed.\n");
    PrintKeptEntries(context.err, "el", summary.shortcuts);
  }
  context.out.flush();
  return refused.empty() ? 0 : 1;
}

}  // namespace ostrel::cli
