/*
 * Runs the usage command. It checks the options first, resolves the folders, and fills one
 * UsageTree with a UsageScan while a progress line shows the counts. After the scan, the tree is
 * read several times: for the ncdu export, for the unreadable entries, for the list of the largest
 * entries and for the totals. Ctrl-C only stops the scan. Everything after it still runs on the
 * partial tree, and the status then becomes the interrupted one. HumanSize formats every size in
 * the text form.
 */
#include "cli/command_usage.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fstream>
#include <ostream>
#include <vector>

#include "cli/arguments.h"
#include "cli/iso_time.h"
#include "cli/json_text.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "platform/interrupt.h"
#include "platform/code_page.h"
#include "tools/scan_roots.h"
#include "tools/usage_export.h"
#include "tools/usage_scan.h"

namespace ostrel::cli {
namespace {

using tools::SizeKind;
using tools::UsageIndex;
using tools::UsageTree;

// The defaults named in these help texts, and the pairs of options that exclude each other, are
// enforced in RunUsageCommand rather than here.
constexpr OptionSpec kOptions[] = {
    {.name = "--top",
     .takesValue = true,
     .valueName = "N",
     .help = "print the N largest entries (default 20; 0: all)"},
    {.name = "--depth",
     .takesValue = true,
     .valueName = "N",
     .help = "list entries at most N levels below the folders given (default 0: any depth); "
             "the sizes always take in everything below"},
    {.name = "--files", .help = "list files too, not only folders"},
    {.name = "--disk-usage",
     .help = "count the space the files take on the drive, as du does (the default)"},
    {.name = "--apparent-size", .help = "count what the files hold, as du -b does"},
    {.name = "--one-file-system",
     .help = "stay on the file system of each folder given: a mount point below is shown, not "
             "entered (the default)"},
    {.name = "--cross-mounts",
     .help = "enter the file systems mounted below too (each once; links are never followed)"},
    {.name = "--export",
     .takesValue = true,
     .valueName = "FILE",
     .help = "also write the scan of the first folder to FILE in ncdu's export format (ncdu -f "
             "FILE browses it); '-' writes it to standard output instead of the listing"},
    {.name = "--json",
     .help = "print JSON Lines instead: one object per entry (path, type, size, apparent, "
             "disk, files, folders, newest), then one object with \"summary\": true"},
    kQuietOption,
};

// Returns `fallback` when the option is absent. Otherwise the whole text must be digits:
// from_chars stops at a sign or a letter, and the end check catches trailing text. '20x' and '-1'
// both raise a UsageError, and '0' is accepted.
std::uint64_t ParseCount(const ParsedArguments& parsed, std::string_view option,
                         std::uint64_t fallback) {
  const std::optional<std::string> text = parsed.Value(option);
  if (!text) return fallback;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (text->empty() || error != std::errc() || end != text->data() + text->size() ||
      value > 1000000000) {
    throw UsageError("invalid value '" + *text + "' for " + std::string(option) +
                     ": expected a whole number from 0 to 1000000000");
  }
  return value;
}

// An entry chosen for output, with its size in the selected SizeKind computed once, so sorting
// never calls TotalsOf again.
struct Listed {
  UsageIndex entry;
  std::int64_t size;
};

// The entries to print: folders (and files) no deeper than `depth` below a root, the largest
// `top` of them, the largest first (ties in walk order).
std::vector<Listed> LargestEntries(const UsageTree& tree, SizeKind kind, std::uint64_t depth,
                                   bool files, std::uint64_t top) {
  std::vector<Listed> listed;
  for (const UsageIndex root : tree.Roots()) {
    tree.Walk(root, [&](UsageIndex entry, std::uint32_t level) {
      // A depth of 0 means no limit. Entries deeper than the limit are left out of the list, but
      // their sizes still count in their ancestors' totals.
      if (depth != 0 && level > depth) return;
      if (!tree.IsFolder(entry) && !files) return;
      // Entries flagged kOtherLink are never listed.
      if ((tree.Flags(entry) & UsageTree::kOtherLink) != 0) return;
      listed.push_back({entry, tree.TotalsOf(entry).Size(kind)});
    });
  }
  const auto larger = [](const Listed& a, const Listed& b) { return a.size > b.size; };
  // With top 20 of 500 entries, partial_sort orders only the first 20 and the rest are dropped.
  // With top 0, or top 600 of 500, the whole list is sorted by stable_sort, which keeps ties in
  // walk order.
  if (top != 0 && top < listed.size()) {
    std::partial_sort(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(top),
                      listed.end(), larger);
    listed.resize(top);
  } else {
    std::stable_sort(listed.begin(), listed.end(), larger);
  }
  return listed;
}

// Always writes a leading comma, so it may only follow a field already written, such as the path
// or the summary flag.
void AppendNumberField(std::string& out, std::string_view key, std::int64_t value) {
  out.append(",\"").append(key).append("\":").append(std::to_string(value));
}

// Builds one JSON object per listed entry. When the path is not valid UTF-8, a path_hex field adds
// its raw bytes in hex beside the JSON string. The type is the first flag that matches in the
// order mount, folder, link, special, so a mount point reports 'mount' whatever other flag it also
// carries.
std::string JsonLine(const UsageTree& tree, const Listed& item) {
  const UsageTree::Totals totals = tree.TotalsOf(item.entry);
  const std::string path = tree.PathOf(item.entry);
  std::string line = "{\"path\":";
  AppendJsonString(line, path);
  if (!platform::IsValidUtf8(path)) {
    line.append(",\"path_hex\":\"");
    AppendHex(line, path);
    line.push_back('"');
  }
  const std::uint16_t flags = tree.Flags(item.entry);
  const char* type = (flags & UsageTree::kMountPoint) != 0 ? "mount"
                     : (flags & UsageTree::kFolder) != 0   ? "folder"
                     : (flags & UsageTree::kSymlink) != 0  ? "link"
                     : (flags & UsageTree::kSpecial) != 0  ? "special"
                                                           : "file";
  line.append(",\"type\":\"").append(type).push_back('"');
  AppendNumberField(line, "size", item.size);
  AppendNumberField(line, "apparent", totals.apparent);
  AppendNumberField(line, "disk", totals.onDisk);
  // The file and folder counts are written only for folders.
  if (tree.IsFolder(item.entry)) {
    AppendNumberField(line, "files", static_cast<std::int64_t>(totals.files));
    AppendNumberField(line, "folders", static_cast<std::int64_t>(totals.folders));
  }
  line.append(",\"newest\":");
  AppendJsonString(line, IsoLocalTime(platform::FileTime{totals.newest, 0}));
  if ((flags & UsageTree::kUnreadable) != 0) line.append(",\"unreadable\":true");
  line.append("}\n");
  return line;
}

}  // namespace

std::string HumanSize(std::int64_t bytes) {
  // A negative byte count prints as "0". Any other count below 1024 prints as plain bytes with no
  // unit.
  if (bytes < 1024) return std::to_string(std::max<std::int64_t>(bytes, 0));
  static constexpr char kUnits[] = "KMGTPE";
  // In tenths of the unit, rounded up, as du rounds.
  std::size_t unit = 0;
  long double value = static_cast<long double>(bytes) / 1024;
  // Divides until the value drops below 1024 or the last unit, E, is reached. sizeof counts the
  // array's terminating NUL, hence the -1.
  while (value >= 1024 && unit + 1 < sizeof kUnits - 1) {
    value /= 1024;
    ++unit;
  }
  std::string text;
  // For 1536 bytes, value is 1.5, tenths is 15, and the text is "1.5K". A fraction left over in
  // tenths is rounded up.
  if (value < 10) {
    auto tenths = static_cast<std::int64_t>(value * 10);
    if (static_cast<long double>(tenths) < value * 10) ++tenths;
    // For 9.95 the tenths round up to 100, so the text is written "10" instead of "10.0".
    if (tenths >= 100) {
      text = "10";
    } else {
      text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
  } else {
    auto whole = static_cast<std::int64_t>(value);
    if (static_cast<long double>(whole) < value) ++whole;
    // For 1048575 bytes, value is about 1023.999 and rounds up to 1024, so the text moves to the
    // next unit as "1.0M".
    if (whole >= 1024 && unit + 1 < sizeof kUnits - 1) {
      ++unit;
      text = "1.0";
    } else {
      text = std::to_string(whole);
    }
  }
  text.push_back(kUnits[unit]);
  return text;
}

CommandHelp UsageCommandHelp() {
  static constexpr std::string_view kOperands[] = {"DIR..."};
  return {.description =
              "Counts the space below each folder DIR with the search engine's walk (never "
              "through a symbolic link, a file with several names counted once) and prints the "
              "largest folders, the largest first: the size as du -h writes it, a tab and the "
              "path (a folder's ends with '/').\n"
              "A folder that cannot be read is named on standard error and counted as far as "
              "it was read; the status is then 1. Ctrl-C stops the scan and prints what was "
              "counted so far.",
          .options = kOptions,
          .operands = kOperands,
          .operandsUsage = "DIR..."};
}

int RunUsageCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  if (parsed.positionals().empty()) throw UsageError("usage needs at least one folder");
  if (parsed.Has("--disk-usage") && parsed.Has("--apparent-size")) {
    throw UsageError("--disk-usage and --apparent-size exclude each other");
  }
  if (parsed.Has("--one-file-system") && parsed.Has("--cross-mounts")) {
    throw UsageError("--one-file-system and --cross-mounts exclude each other");
  }
  // The defaults are 20 entries and depth 0, meaning no limit. Disk usage is the size kind unless
  // --apparent-size is given.
  const std::uint64_t top = ParseCount(parsed, "--top", 20);
  const std::uint64_t depth = ParseCount(parsed, "--depth", 0);
  const SizeKind kind = parsed.Has("--apparent-size") ? SizeKind::kApparent : SizeKind::kOnDisk;
  const std::optional<std::string> exportTo = parsed.Value("--export");

  platform::FileSystem& fs = *context.services.fileSystem;
  const tools::ScanRoots roots =
      tools::ResolveScanRoots(fs, parsed.positionals(), tools::RootGuard::kNone);
  int status = 0;
  // Each missing folder is named and sets the status to 1, but the folders that exist are still
  // scanned. With none left, the status so far is returned.
  for (const std::string& missing : roots.missing) {
    context.err << kProgram << " usage: " << tools::NoFolderMessage(missing) << '\n';
    status = 1;
  }
  if (roots.folders.empty()) return status;

  tools::UsageScan scan(fs, tools::UsageScanOptions{.crossMounts = parsed.Has("--cross-mounts")});
  tools::UsageTree tree;
  {
    // Under --quiet, -1 is passed in place of the progress descriptor. The braces end the
    // ProgressLine before anything below is printed.
    ProgressLine line(parsed.Has("--quiet") ? -1 : context.progressFd);
    scan.Run(roots.folders, tree, [&](const tools::UsageProgress& progress) {
      // The interrupt is polled from the progress callback. Stop only asks the scan to end, and
      // Stopped() afterwards tells whether it was stopped.
      if (platform::InterruptRequested()) scan.Stop();
      line.Show({.folders = progress.folders,
                 .finds = progress.entries,
                 .bytes = progress.onDisk,
                 .folder = progress.folder});
    });
  }
  const bool interrupted = scan.Stopped();

  if (exportTo) {
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    if (*exportTo == "-") {
      // Only the first root is exported, however many folders were given. '-' also suppresses the
      // listing and the summary further down.
      tools::WriteNcduExport(tree, tree.Roots().front(), now, context.out);
    } else {
      std::ofstream file(*exportTo, std::ios::binary | std::ios::trunc);
      // A failure to open, to write or to flush the file gives one message and status 1. The
      // listing is still printed.
      if (!file || !tools::WriteNcduExport(tree, tree.Roots().front(), now, file) ||
          !file.flush()) {
        context.err << kProgram << " usage: cannot write " << *exportTo << '\n';
        status = 1;
      }
    }
  }

  // Every unreadable entry in the tree is named, whether or not it is listed, and any one of them
  // makes the status 1.
  std::uint64_t unreadable = 0;
  for (const UsageIndex root : tree.Roots()) {
    tree.Walk(root, [&](UsageIndex entry, std::uint32_t) {
      if ((tree.Flags(entry) & UsageTree::kUnreadable) == 0) return;
      ++unreadable;
      context.err << kProgram << " usage: cannot read " << tree.PathOf(entry) << '\n';
    });
  }
  if (unreadable > 0) status = 1;

  if (!exportTo || *exportTo != "-") {
    const bool json = parsed.Has("--json");
    std::string text;
    for (const Listed& item : LargestEntries(tree, kind, depth, parsed.Has("--files"), top)) {
      if (json) {
        text.append(JsonLine(tree, item));
      } else {
        text.append(HumanSize(item.size)).append("\t").append(tree.PathOf(item.entry));
        text.push_back('\n');
      }
      // The text is written in blocks of about 1 MiB, so a listing of many entries is never held
      // in memory whole.
      if (text.size() > (1u << 20)) {
        context.out << text;
        text.clear();
      }
    }
    UsageTree::Totals total;
    for (const UsageIndex root : tree.Roots()) {
      const UsageTree::Totals part = tree.TotalsOf(root);
      total.apparent += part.apparent;
      total.onDisk += part.onDisk;
      total.files += part.files;
      // Each root adds itself to the folder count, on top of the folders its totals hold.
      total.folders += part.folders + 1;
    }
    if (json) {
      text.append("{\"summary\":true");
      AppendNumberField(text, "size", total.Size(kind));
      AppendNumberField(text, "apparent", total.apparent);
      AppendNumberField(text, "disk", total.onDisk);
      AppendNumberField(text, "files", static_cast<std::int64_t>(total.files));
      AppendNumberField(text, "folders", static_cast<std::int64_t>(total.folders));
      AppendNumberField(text, "unreadable", static_cast<std::int64_t>(unreadable));
      text.append(interrupted ? ",\"interrupted\":true}\n" : "}\n");
    }
    context.out << text;
    // In the text form the summary goes to standard error, so standard output holds only the
    // listing lines.
    if (!json) {
      context.err << kProgram << " usage: " << HumanSize(total.Size(kind)) << " in " << total.files
                  << " files and " << total.folders << " folders (" << HumanSize(total.onDisk)
                  << " on the drive, " << HumanSize(total.apparent) << " apparent)"
                  << (interrupted ? "; interrupted" : "") << ".\n";
    }
  }
  context.out.flush();
  // An interruption overrides every other status.
  return interrupted ? platform::kInterruptedStatus : status;
}

}  // namespace ostrel::cli
