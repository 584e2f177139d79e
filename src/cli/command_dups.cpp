/*
 * Implements the dups command. RunDuplicatesCommand turns the options into a DuplicateSearch and
 * an optional KeepChoice, runs FindDuplicates on a worker thread while RunWhileWatching draws
 * progress and turns Ctrl-C into the shared stop flag, then lets ChooseByRule mark copies and
 * prints the groups as text or JSON Lines. Only when a step flag is given does a second watched
 * pass call ActOnDuplicates, whose kept copies and totals go to standard error. The status is 1
 * for a missing folder, an unwritten listing or a kept copy, and kInterruptedStatus after Ctrl-C.
 */
#include "cli/command_dups.h"

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <ostream>
#include <thread>

#include "cli/arguments.h"
#include "cli/iso_time.h"
#include "cli/json_text.h"
#include "cli/listing_end.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "fsutil/size_format.h"
#include "platform/interrupt.h"
#include "platform/utf8.h"
#include "settings/program_folders.h"
#include "tools/duplicate_choice.h"
#include "tools/duplicate_disposal.h"
#include "tools/duplicate_finder.h"
#include "tools/full_clear_search.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

// The completions offer these words for --keep; "in:" is followed by a folder the user types.
std::vector<std::string> KeepWords() {
  return {"newest", "oldest", "shortest", "in:"};
}

// Read by the parser, the help and the completions alike; --delete, --trash, --hardlink and
// --reflink are flags that RequestedStep checks against each other.
constexpr OptionSpec kOptions[] = {
    {.name = "--min-size",
     .takesValue = true,
     .valueName = "N",
     .help = "pass over files smaller than N bytes (a suffix K, M or G counts 1024, 1024² or "
             "1024³; 1 by default)"},
    {.name = "--mask",
     .takesValue = true,
     .valueName = "MASKS",
     .help = "only files whose names fit these masks, separated by ';' (\"*.jpg;*.png\")"},
    {.name = "--reference",
     .takesValue = true,
     .valueName = "DIR",
     .help = "search this folder too, but never choose a file inside it",
     .kind = ValueKind::kFolder,
     .repeatable = true},
    {.name = "--keep",
     .takesValue = true,
     .valueName = "RULE",
     .help = "which copy of each group stays (the others are chosen): newest, oldest, shortest "
             "(path), or in:DIR (the copies inside DIR; a group with none there is left alone)",
     .kind = ValueKind::kWords,
     .words = &KeepWords},
    {.name = "--empty",
     .help = "list the empty files as a group of their own too (never acted on)"},
    {.name = "--json",
     .help = "print JSON Lines instead: one object per group (size, hash, files with their "
             "paths, modified time, and whether each path is a reference or chosen), then one "
             "object with \"summary\": true"},
    {.name = "--delete", .help = "delete the chosen copies (needs --keep)"},
    {.name = "--trash",
     .help = "move the chosen copies to the Trash instead, recorded for 'ostrel-clean undo'"},
    {.name = "--hardlink",
     .help = "replace each chosen copy by a hard link to the kept one, where both have the same "
             "owner, group, mode and extended attributes on one file system (an edit through "
             "one name then changes every name)"},
    {.name = "--reflink",
     .help = "let each chosen copy share the kept one's blocks, where the file system can "
             "(Btrfs, XFS): both stay files of their own"},
    kQuietOption,
};

// Reads a byte count with at most one suffix K, M or G in either case: for "4K" stoll gives 4 with
// end 1, the suffix sets unit 1024 and end 2, so 4096 is returned.
std::int64_t ParseSize(const std::string& text) {
  std::size_t end = 0;
  std::int64_t value = 0;
  try {
    value = std::stoll(text, &end);
  } catch (const std::exception&) {
    end = 0;
  }
  std::int64_t unit = 1;
  // A suffix is looked at only when exactly one character follows the number; "4KB" keeps end 1,
  // which differs from size 3 and throws.
  if (end > 0 && end + 1 == text.size()) {
    switch (text[end]) {
      case 'k':
      case 'K':
        unit = 1024;
        break;
      case 'm':
      case 'M':
        unit = 1024 * 1024;
        break;
      case 'g':
      case 'G':
        unit = 1024 * 1024 * 1024;
        break;
      default:
        end = 0;
    }
    // Counts the suffix as read so the size check below passes.
    if (end > 0) ++end;
  }
  // Negative numbers and trailing text throw; the last test keeps value * unit within int64, so
  // "9000000000G" is refused.
  if (end == 0 || end != text.size() || value < 0 || value > INT64_MAX / unit) {
    throw UsageError("--min-size needs a number of bytes, not '" + text + "'");
  }
  return value * unit;
}

// Returns the one step flag given, or none; a second one is a UsageError whatever their order.
std::optional<platform::DuplicateStep> RequestedStep(const ParsedArguments& parsed) {
  std::optional<platform::DuplicateStep> step;
  const std::pair<std::string_view, platform::DuplicateStep> steps[] = {
      {"--delete", platform::DuplicateStep::kDelete},
      {"--trash", platform::DuplicateStep::kTrash},
      {"--hardlink", platform::DuplicateStep::kHardLink},
      {"--reflink", platform::DuplicateStep::kClone}};
  for (const auto& [name, value] : steps) {
    if (!parsed.Has(name)) continue;
    if (step) throw UsageError("--delete, --trash, --hardlink and --reflink exclude each other");
    step = value;
  }
  return step;
}

// False at the first sequence DecodeUtf8Char rejects or that decodes to an invalid-byte char; this
// decides whether a path also gets a hex form.
bool ValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t ch = 0;
    if (!platform::DecodeUtf8Char(text, pos, ch) || platform::IsInvalidByteChar(ch)) return false;
  }
  return true;
}

// Text form: every name of the group, several names of one file included, one per line, then a
// blank line ending the group.
void AppendGroupText(std::string& out, const tools::DuplicateResult& result,
                     const tools::DuplicateGroup& group) {
  for (const tools::GroupName& name : group.names) {
    out += result.paths.Path(name.path);
    out += '\n';
  }
  out += '\n';
}

// JSON form: names are grouped into file objects by runs of equal name.file, so names of one file
// must sit next to each other in group.names; each run opens an object with the file's modified
// time and closes it after its last name.
void AppendGroupJson(std::string& out, const tools::DuplicateResult& result,
                     const tools::DuplicateGroup& group) {
  out += "{\"size\":" + std::to_string(group.size) + ",\"hash\":\"" +
         (group.empty ? std::string() : group.hash.Hex()) + "\",\"empty\":";
  out += group.empty ? "true" : "false";
  out += ",\"files\":[";
  for (std::size_t n = 0; n < group.names.size(); ++n) {
    const tools::GroupName& name = group.names[n];
    // For names of files 0, 0, 1: n=0 opens file 0; n=1 adds a comma and closes it with ]}; n=2
    // adds a comma, then opens and closes file 1.
    const bool firstOfFile = n == 0 || group.names[n - 1].file != name.file;
    const bool lastOfFile = n + 1 == group.names.size() || group.names[n + 1].file != name.file;
    if (firstOfFile) {
      if (n > 0) out += ',';
      out += "{\"modified\":\"" + IsoLocalTime(group.files[name.file].modified) + "\",\"names\":[";
    } else {
      out += ',';
    }
    const std::string path = result.paths.Path(name.path);
    out += "{\"path\":";
    AppendJsonString(out, path);
    // A path that is not valid UTF-8 also gets path_hex, its bytes in hex beside the JSON string.
    if (!ValidUtf8(path)) {
      out += ",\"path_hex\":\"";
      AppendHex(out, path);
      out += '"';
    }
    out += ",\"reference\":";
    out += name.reference ? "true" : "false";
    out += ",\"chosen\":";
    out += name.selected ? "true" : "false";
    out += '}';
    if (lastOfFile) out += "]}";
  }
  out += "]}\n";
}

// Runs `work` on a thread of its own while this one draws the progress and hears Ctrl-C, which
// sets `stop`.
void RunWhileWatching(const std::function<void()>& work, std::atomic<bool>& stop, int progressFd,
                      const tools::DuplicateProgress& progress) {
  ProgressLine line(progressFd);
  // The worker sets finished when work returns; this thread polls every 20 ms, copying Ctrl-C into
  // stop for the work to see and drawing the atomic counters.
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    work();
    finished = true;
  });
  while (!finished.load()) {
    if (platform::InterruptRequested()) stop = true;
    line.Show({.folders = progress.folders.load(),
               .finds = progress.hashed.load(),
               .bytes = static_cast<std::int64_t>(progress.bytesHashed.load())});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The worker's lambda holds references to this frame, so it must be joined before returning;
  // finished is already true here, so the wait is short.
  worker.join();
}

}  // namespace

CommandHelp DuplicatesCommandHelp() {
  return {.description =
              "Finds files of equal content below the folders DIR (and the --reference "
              "folders): by size, then a hash of their first and last blocks, then the XXH3-128 "
              "hash of their whole content. Names of one file (hard links, or one file reached "
              "through two folders) count once. Prints each group of duplicates as its paths, "
              "one a line, with a blank line after each group, largest files first.\n"
              "With --keep, one copy of each group stays and the others are chosen; --delete, "
              "--trash, --hardlink or --reflink then acts on the chosen ones. Just before, each "
              "is checked again: still the file that was read, its bytes equal to the kept "
              "copy's; one that changed is kept and named on standard error with its reason. "
              "The last copy of a group is never touched, nor a file inside a --reference "
              "folder, nor an empty file. The folders of ignore.ini and the system's own are "
              "left out.",
          .options = kOptions,
          .operandsUsage = "DIR..."};
}

int RunDuplicatesCommand(CommandContext& context, std::span<const std::string> args) {
  // Every option is checked before any scan, so a usage error costs no search.
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  platform::FileSystem& fs = *context.services.fileSystem;
  const std::optional<platform::DuplicateStep> step = RequestedStep(parsed);
  if (parsed.positionals().empty()) throw UsageError("name at least one folder to search");
  std::optional<tools::KeepChoice> keep;
  if (const auto rule = parsed.Value("--keep")) {
    keep.emplace();
    if (*rule == "newest") {
      keep->rule = tools::KeepRule::kNewest;
    } else if (*rule == "oldest") {
      keep->rule = tools::KeepRule::kOldest;
    } else if (*rule == "shortest") {
      keep->rule = tools::KeepRule::kShortest;
    } else if (rule->rfind("in:", 0) == 0 && rule->size() > 3) {
      keep->rule = tools::KeepRule::kInside;
      // A folder RealFolder cannot resolve is a usage error before the search.
      const auto folder = fs.RealFolder(rule->substr(3));
      if (!folder) throw UsageError("--keep " + *rule + ": no such folder");
      keep->folder = *folder;
    } else {
      throw UsageError("unknown --keep rule '" + *rule + "' (newest, oldest, shortest, in:DIR)");
    }
  }
  // Acting is refused without a keep rule, since nothing would mark which copy stays.
  if (step && !keep) throw UsageError("say with --keep which copy of each group stays");

  tools::DuplicateSearch search;
  const tools::ScanRoots roots =
      tools::ResolveScanRoots(fs, parsed.positionals(), tools::RootGuard::kNone);
  const tools::ScanRoots reference =
      tools::ResolveScanRoots(fs, parsed.Values("--reference"), tools::RootGuard::kNone);
  search.folders = roots.folders;
  search.reference = reference.folders;
  if (const auto minSize = parsed.Value("--min-size"))
    search.minSize = std::max<std::int64_t>(1, ParseSize(*minSize));
  if (const auto masks = parsed.Value("--mask")) search.masks = *masks;
  search.filters = tools::FullClearFilters(fs, context.options.Folders(fs).IgnoreIni());
  search.listEmpty = parsed.Has("--empty") || parsed.Has("--json");
  bool failed = false;
  // A missing search or reference folder is reported but does not stop the search; it only makes
  // the status 1.
  for (const auto* missing : {&roots.missing, &reference.missing}) {
    for (const std::string& folder : *missing) {
      context.err << "ostrel-clean dups: " << tools::NoFolderMessage(folder) << '\n';
      failed = true;
    }
  }

  std::atomic<bool> stop{false};
  tools::DuplicateProgress progress;
  tools::DuplicateResult result;
  // --quiet turns the progress line off by giving it -1 as its descriptor.
  const int progressFd = parsed.Has("--quiet") ? -1 : context.progressFd;
  RunWhileWatching([&] { result = tools::FindDuplicates(fs, search, stop, &progress); }, stop,
                   progressFd, progress);
  // After Ctrl-C no listing is printed at all.
  if (result.stopped) {
    context.err << "ostrel-clean dups: interrupted; no group was completed.\n";
    return platform::kInterruptedStatus;
  }
  if (keep) tools::ChooseByRule(result, *keep);

  const bool json = parsed.Has("--json");
  const bool listEmpty = parsed.Has("--empty") || json;
  std::size_t groups = 0;
  std::int64_t wasted = 0;
  std::string out;
  for (const tools::DuplicateGroup& group : result.groups) {
    if (group.empty && !listEmpty) continue;
    ++groups;
    // Counts every file but one per group, by files not names, so hard links add nothing: 3 files
    // of 100 bytes waste 200.
    wasted += group.size * static_cast<std::int64_t>(group.files.size() - 1);
    if (json) {
      AppendGroupJson(out, result, group);
    } else {
      AppendGroupText(out, result, group);
    }
    // Written out in blocks of about 64 KiB so a large result never sits whole in memory.
    if (out.size() > 64 * 1024) {
      context.out << out;
      out.clear();
    }
  }
  std::int64_t chosen = 0;
  // Sums FreedBytes over every group, listed or not.
  for (const tools::DuplicateGroup& group : result.groups) chosen += group.FreedBytes();
  if (json) {
    out += "{\"summary\":true,\"groups\":" + std::to_string(groups) +
           ",\"duplicate_bytes\":" + std::to_string(wasted) +
           ",\"chosen_bytes\":" + std::to_string(chosen) +
           ",\"files_seen\":" + std::to_string(result.filesSeen) +
           ",\"files_read\":" + std::to_string(result.filesHashed) + "}\n";
  }
  context.out << out;
  // Returns 1 when the listing could not be written, before anything is acted on.
  if (!ListingWritten(context, "dups")) return 1;
  if (!step) return failed ? 1 : 0;

  // The act pass gets the search and reference roots together.
  std::vector<std::string> passRoots = search.folders;
  for (const std::string& folder : search.reference) passRoots.push_back(folder);
  tools::DuplicateActionResult acted;
  // The same stop flag and progress counters serve the second pass.
  RunWhileWatching(
      [&] {
        acted = tools::ActOnDuplicates(fs, result, passRoots, *step, settings::ProgramStateFolder(),
                                       stop);
      },
      stop, progressFd, progress);
  for (const tools::KeptDuplicate& kept : acted.kept) {
    context.err << "ostrel-clean dups: kept " << kept.path << ": " << tools::KeptDuplicateText(kept)
                << '\n';
  }
  context.err << "ostrel-clean dups: " << acted.done << " done, " << acted.kept.size() << " kept; "
              << fsutil::FormatFileSize(static_cast<double>(acted.freed)) << " freed.\n";
  if (acted.undoPass) {
    context.err << "ostrel-clean dups: 'ostrel-clean undo " << *acted.undoPass
                << "' puts them back.\n";
  }
  if (acted.stopped) {
    context.err << "ostrel-clean dups: interrupted.\n";
    return platform::kInterruptedStatus;
  }
  // A kept copy makes the status 1 even when the rest succeeded.
  return failed || !acted.kept.empty() ? 1 : 0;
}

}  // namespace ostrel::cli
