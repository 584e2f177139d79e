#include "cli/command_pp.h"
#include "cli/file_rows_output.h"
#include "cli/trash_option.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/drive_option.h"
#include "cli/listing_end.h"
#include "cli/tool_session.h"
#include "tools/empty_folders.h"
#include "tools/result_list_listener.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    kDriveOption,
    {.name = "--delete",
     .help = "then remove every listed folder that is still empty, and tell what was removed and "
             "what was left (with the reason for each on standard error)"},
    kTrashOption,
};

// Reports an error that ended the search, as the window shows it in a message box.
class ErrorReport : public tools::ResultListListener {
 public:
  explicit ErrorReport(std::ostream& err) : err_(err) {}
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
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  const std::vector<std::string> roots = parsed.Values("--drive");
  for (const std::string& root : roots) {
    if (root.empty()) throw UsageError("--drive needs a folder");
  }

  ToolSession session(context);
  tools::EmptyFolders tool(session.Context());
  ErrorReport errors(context.err);
  tool.SetListener(&errors);
  tool.Show();
  if (!roots.empty()) tool.UseDriveRoots(roots);
  bool missing = false;
  if (tool.Start()) {
    // A drive of the list that is gone (a stick pulled out) is passed over, as the window does;
    // a root the user named is an error.
    for (const std::string& root :
         roots.empty() ? std::vector<std::string>() : tool.Roots().missing) {
      context.err << "ostrel-clean pp: " << tools::NoFolderMessage(root) << '\n';
      missing = true;
    }
    session.RunUntil([&] { return !tool.Busy(); });
  }
  for (const tools::EmptyFolderRow& row : tool.Rows()) context.out << row.path << '\n';
  context.out << tool.View().statisticLabel << '\n';
  if (!ListingWritten(context, "pp")) return 1;
  if (const DeletionRequest deletion = RequestedDeletion(parsed); deletion.run) {
    tool.SetTrashState(deletion.trashState);
    tool.DeleteAll();
    const tools::DeletionSummary& summary = tool.Deleted();
    context.out << (summary.toTrash ? "Moved " : "Removed ") << summary.deleted
                << (summary.deleted == 1 ? " folder" : " folders")
                << (summary.toTrash ? " to the Trash, " : ", ") << summary.left << " left.\n";
    PrintKeptEntries(context.err, "pp", summary);
  }
  context.out.flush();
  return errors.failed || missing ? 1 : 0;
}

}  // namespace ostrel::cli
