/*
 * Implements the fc command around the FullClear tool: it checks every option before any scan,
 * sets the tool's drives, categories and minimum age, runs the search through ToolSession with a
 * progress line, prints the finds with PrintFileListing, then runs any requested deletion and ends
 * the listing with its counts. Search errors go to standard error through SearchErrorReport; a
 * named root that is missing, a search error or a kept entry without record each make the status
 * 1.
 */
#include "cli/command_fc.h"
#include "cli/trash_option.h"

#include <ostream>
#include <string_view>

#include "cli/age_option.h"
#include "cli/arguments.h"
#include "cli/drive_option.h"
#include "cli/file_rows_output.h"
#include "cli/help_text.h"
#include "cli/listing_end.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "cli/tool_session.h"
#include "platform/interrupt.h"
#include "tools/full_clear.h"
#include "tools/full_clear_search.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

// Every category key, in the order of kJunkCategories, for the help and completions of --category.
std::vector<std::string> CategoryKeyList() {
  std::vector<std::string> keys;
  for (const tools::JunkCategory& category : tools::kJunkCategories)
    keys.emplace_back(category.key);
  return keys;
}

constexpr OptionSpec kOptions[] = {
    kDriveOption,
    {.name = "--category",
     .takesValue = true,
     .valueName = "KEY,...",
     .help = "the categories to search instead of those checked in Config.ini, separated by "
             "commas:",
     .kind = ValueKind::kWords,
     .repeatable = true,
     .words = &CategoryKeyList},
    kOlderThanOption,
    {.name = "--delete",
     .help = "then delete every listed file, remove the empty folders left below their folders, "
             "and tell how many files were deleted and how many were left (with the reason "
             "for each on standard error)"},
    kTrashOption,
    kJsonOption,
    kNullOption,
    kQuietOption,
};

// CategoryKeys reads kOptions[1] by index; this check fails the build if the table is reordered.
static_assert(kOptions[1].name == "--category");

std::string CategoryKeys() {
  // The keys joined with commas, as the error messages list them.
  return JoinedWords(kOptions[1], ",");
}

// The categories of the "--category" values: keys separated by commas.
settings::FullClearCategories ParseCategories(const std::vector<std::string>& values) {
  // Values and comma lists combine: "--category a,b --category c" checks all three, and empty
  // pieces as in "a,,b" are passed over.
  settings::FullClearCategories checked{};
  for (const std::string& value : values) {
    std::string_view rest = value;
    for (;;) {
      const std::size_t comma = rest.find(',');
      const std::string_view key = rest.substr(0, comma);
      if (!key.empty()) {
        const auto index = tools::JunkCategoryIndex(key);
        if (!index) {
          throw UsageError("unknown category '" + std::string(key) + "' (the categories are " +
                           CategoryKeys() + ")");
        }
        // A key given twice just sets its flag again.
        checked[*index] = true;
      }
      if (comma == std::string_view::npos) break;
      // Drops the key and its comma; a trailing comma leaves an empty rest, which the next turn
      // skips and then ends on.
      rest.remove_prefix(comma + 1);
    }
  }
  return checked;
}

}  // namespace

CommandHelp FullClearCommandHelp() {
  return {.description =
              "Searches the drives for junk files of the chosen categories, as the Full clear "
              "window does (with the exclusion list of ignore.ini, else the built-in one), and "
              "prints one line per find: name, folder, type and size, separated by tabs; then "
              "the count and total size. Nothing is deleted unless --delete is given. Config.ini "
              "is never written.",
          .options = kOptions};
}

int RunFullClearCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  const DeletionRequest deletion = RequestedDeletion(parsed);  // a usage error before any scan
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  const std::vector<std::string> roots = parsed.Values("--drive");
  const std::vector<std::string> categoryValues = parsed.Values("--category");
  const settings::FullClearCategories categories = ParseCategories(categoryValues);
  // Values naming no category, such as "--category ,", leave nothing checked and are refused; with
  // no --category at all, Config.ini's choice stands.
  if (!categoryValues.empty() && categories == settings::FullClearCategories{}) {
    throw UsageError("--category needs at least one category (" + CategoryKeys() + ")");
  }
  for (const std::string& root : roots) {
    // An empty --drive value is refused before the scan.
    if (root.empty()) throw UsageError("--drive needs a folder");
  }
  const std::optional<std::int32_t> olderThan = OlderThanDays(parsed);
  const ListingFormat format = ListingFormatOf(parsed);

  ToolSession session(context);
  tools::FullClear tool(session.Context());
  SearchErrorReport errors(context.err, "fc");
  tool.SetListener(&errors);
  tool.Show();
  // Each setter runs only when its option was given, so the others keep the tool's own choice.
  if (!roots.empty()) tool.UseDriveRoots(roots);
  if (!categoryValues.empty()) tool.SetCategories(categories);
  if (olderThan) tool.SetMinAgeDays(*olderThan);
  // Start fails when no drive or no category is chosen; that is reported but counts as success.
  if (!tool.Start()) {
    context.err << "ostrel-clean fc: no drive or no category is chosen; nothing was searched.\n";
    return 0;
  }
  // A drive of the list that is gone (a stick pulled out) is passed over, as the window does;
  // a root the user named is an error.
  const std::vector<std::string> missing =
      roots.empty() ? std::vector<std::string>() : tool.Roots().missing;
  for (const std::string& root : missing) {
    context.err << "ostrel-clean fc: " << tools::NoFolderMessage(root) << '\n';
  }
  ProgressLine progress(parsed.Has("--quiet") ? -1 : context.progressFd);
  // RunUntil polls until the tool is no longer busy, calling Stop at Ctrl-C and drawing the
  // figures the last lambda gives.
  session.RunUntil([&] { return !tool.Busy(); }, [&] { tool.Stop(); }, &progress,
                   [&] {
                     return ProgressFigures{.folders = tool.Progress().folders,
                                            .finds = tool.Rows().size(),
                                            .bytes = tool.TotalSize(),
                                            .folder = tool.Progress().lastFolder};
                   });
  // A scan stopped by Ctrl-C lists what it found, and nothing is deleted.
  const bool scanStopped = platform::InterruptRequested();
  // The listing is printed before any deletion so it shows every find; its end is written
  // afterwards, when the deletion's counts are known.
  FileListing listing =
      PrintFileListing(context.out, *context.services.fileSystem, format, tool.Rows(),
                       tool.View().statisticLabel, IsTerminalStream(context.outFile));
  if (!ListingWritten(context, "fc")) return 1;
  const bool deletes = session.RunRequestedDeletion(tool, deletion, scanStopped, progress);
  EndFileListing(context, listing, deletes ? &tool.Deleted() : nullptr);
  // Kept entries are printed only when a deletion ran.
  const bool noRecord = deletes && PrintKeptEntries(context, "fc", tool.Deleted());
  if (const int status = InterruptedStatus(context, "fc", scanStopped)) return status;
  context.out.flush();
  // The left-over count reaches EndStatus only when a deletion ran.
  return EndStatus(noRecord || errors.failed || !missing.empty(), deletes ? tool.Deleted().left : 0);
}

}  // namespace ostrel::cli
