/*
 * Runs a file search from the command line. ApplyArguments turns the parsed options into a
 * search::FindFile's criteria, and the resulting targets are checked before the walk. Inside
 * RunWithCFiles, the walk's callbacks append each match to a large OutputBuffer. A match is
 * written either as a path line with optional tab-separated details, or through a RowWriter for
 * the JSON and NUL forms. A threaded walk is finished by running the QueueDispatcher on the
 * calling thread. The status is then chosen in order: a search error gives 1, a Ctrl-C gives the
 * interrupted status, and a folder that is not there gives 1.
 */
#include "cli/command_search.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/listing_format.h"
#include "cli/progress_line.h"
#include "cli/row_writer.h"
#include "platform/attributes.h"
#include "platform/dispatcher.h"
#include "platform/interrupt.h"
#include "platform/local_date_time.h"
#include "search/find_file.h"
#include "search/target_paths.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

using search::SearchCriteria;

// Shared by all six time options; ParseDateTime accepts exactly these forms.
constexpr std::string_view kTimeHelp =
    "YYYY-MM-DD, HH:MM[:SS] or both, in local time; a date alone takes in the whole day, a time "
    "alone holds on every day";

#ifdef _WIN32
// On Windows every attribute name can be tested, so the help only lists them.
constexpr std::string_view kAttributeHelp =
    "NAME one of Readonly, Hidden, System, Directory, Archive, Device, Normal, Temporary, "
    "SparseFile, ReparsePoint, Compressed, Offline, NotContentIndexed, Encrypted, Virtual; STATUS "
    "one of ignore, set, unset, anyset, anyunset (defaults: Hidden, System and Directory unset)";
#else
// Elsewhere the help says what each name corresponds to here; ParseAttribute refuses any status
// other than ignore for an attribute outside kAttrsOfThisPlatform.
constexpr std::string_view kAttributeHelp =
    "NAME one of Readonly (no write permission for the owner), Hidden (a name beginning with "
    "'.'), System and Device (sockets, FIFOs, devices), Directory, Archive (regular files), "
    "ReparsePoint (symbolic links); STATUS one of ignore, set, unset, anyset, anyunset "
    "(defaults: Hidden, System and Directory unset). The other attributes of Windows are never "
    "set here and are refused";
#endif

// Options marked repeatable collect every value given (--location, --name, --path, --filter,
// --attr); the others keep a single value.
constexpr OptionSpec kOptions[] = {
    {.name = "--location",
     .takesValue = true,
     .valueName = "TEXT",
     .help = "folders separated by ';', each with an optional depth prefix ('3>dir', '2-4>dir', "
             "'<dir'). A folder named through a link is searched where the link leads; below it no "
             "link is followed. One that is no folder is named on standard error, the others "
             "are searched, and the status is 1",
     .kind = ValueKind::kFolder,
     .repeatable = true},
    {.name = "--name",
     .takesValue = true,
     .valueName = "MASKS",
     .help = "name masks separated by ';' (default: every name)",
     .repeatable = true},
    {.name = "--path",
     .takesValue = true,
     .valueName = "LINE",
     .help = "a further target: folder, separator, mask",
     .repeatable = true},
    {.name = "--filter",
     .takesValue = true,
     .valueName = "PATTERN",
     .help = "path pattern, excluding or with a leading '>' admitting; they are tested in order",
     .repeatable = true},
    {.name = "--no-subfolders", .help = "stay in the folders given"},
    {.name = "--min-level",
     .takesValue = true,
     .valueName = "N",
     .help = "first level whose entries are reported (1: the folder given)"},
    {.name = "--max-level",
     .takesValue = true,
     .valueName = "N",
     .help = "deepest level entered (0: no limit)"},
    {.name = "--attr",
     .takesValue = true,
     .valueName = "NAME=STATUS",
     .help = kAttributeHelp,
     .repeatable = true},
    {.name = "--min-size",
     .takesValue = true,
     .valueName = "N",
     .help = "smallest size in bytes (0: none)"},
    {.name = "--max-size",
     .takesValue = true,
     .valueName = "N",
     .help = "largest size in bytes (0: none)"},
    {.name = "--created-before", .takesValue = true, .valueName = "T", .help = kTimeHelp},
    {.name = "--created-after", .takesValue = true, .valueName = "T", .help = kTimeHelp},
    {.name = "--modified-before", .takesValue = true, .valueName = "T", .help = kTimeHelp},
    {.name = "--modified-after", .takesValue = true, .valueName = "T", .help = kTimeHelp},
    {.name = "--accessed-before", .takesValue = true, .valueName = "T", .help = kTimeHelp},
    {.name = "--accessed-after", .takesValue = true, .valueName = "T", .help = kTimeHelp},
    {.name = "--phrase",
     .takesValue = true,
     .valueName = "TEXT",
     .help = "report only files that contain TEXT"},
    {.name = "--case", .help = "the phrase matches in the same case only"},
    {.name = "--whole-word", .help = "the phrase matches whole words only"},
    {.name = "--negate", .help = "report only files that do not contain the phrase"},
    {.name = "--threaded", .help = "run the walk on a worker thread"},
    {.name = "--details", .help = "also print attributes (hex), size and the three times"},
    kSearchJsonOption,
    kNullOption,
    kQuietOption,
};

// Output gathered in a large buffer and written in big blocks: one search may print hundreds
// of thousands of lines.
class OutputBuffer {
 public:
  // The reserve leaves 4096 bytes past the flush threshold, so an append that crosses the
  // threshold by no more than that needs no reallocation.
  explicit OutputBuffer(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 4096); }
  // Flushing on destruction writes whatever is still held when the buffer leaves scope.
  ~OutputBuffer() { Flush(); }
  void Append(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  // Never flushes by itself; the byte goes out with the next Append that crosses the threshold or
  // the next Flush.
  void Push(char c) { buffer_.push_back(c); }
  void Flush() {
    // Writes through the C stream, leaving any further buffering to stdio.
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
  }

 private:
  // 1 << 20 bytes, so the stream is written in blocks of about a mebibyte.
  static constexpr std::size_t kFlushAt = 1 << 20;
  std::FILE* out_;
  std::string buffer_;
};

// The whole text must be one number within [low, high]. For std::uint16_t, "12x" fails because
// from_chars stops at 'x', "-1" fails because from_chars rejects the sign, and "70000" fails as
// out of range; each becomes a usage error naming the option and the bounds.
template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text, Number low, Number high) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    throw UsageError("invalid value '" + std::string(text) + "' for " + std::string(option) +
                     ": expected a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return value;
}

// Splits text into count integers; every field but the last ends at the separator, and the last
// runs to the end of the text. Example: "12:30:05" with ':' and 3 gives 12, 30 and 5. "12:30" with
// 3 fails because the second find returns npos, and an empty field such as "12::05" fails because
// end is 0.
bool ParseFields(std::string_view text, char separator, int count, int* fields) {
  for (int i = 0; i < count; ++i) {
    const std::size_t end = i + 1 < count ? text.find(separator) : text.size();
    if (end == std::string_view::npos || end == 0) return false;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + end, fields[i]);
    if (error != std::errc() || stop != text.data() + end) return false;
    // When the field reached the end of the text, the view becomes empty; otherwise the separator
    // is dropped as well.
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  return true;
}

// "YYYY-MM-DD", "HH:MM[:SS]" or both (separated by a blank or 'T'), local time: a date alone,
// a time of day alone or a point in time.
std::optional<platform::LocalDateTime> ParseDateTime(std::string_view option,
                                                     std::string_view text) {
  // Builds, but does not throw, the usage error; each failing check below throws it.
  const auto bad = [&] {
    return UsageError("invalid value '" + std::string(text) + "' for " + std::string(option) +
                      ": expected YYYY-MM-DD, HH:MM[:SS] or both");
  };
  std::string_view datePart, timePart;
  // The first blank or 'T' splits the date from the time. With no split, a colon marks a time
  // alone ("07:05"), and anything else is read as a date alone.
  const std::size_t gap = text.find_first_of(" T");
  if (gap != std::string_view::npos) {
    datePart = text.substr(0, gap);
    timePart = text.substr(gap + 1);
  } else if (text.find(':') != std::string_view::npos) {
    timePart = text;
  } else {
    datePart = text;
  }
  int date[3] = {0, 0, 0};
  int time[3] = {0, 0, 0};
  if (!datePart.empty()) {
    // Years outside 1601..9999 are refused, and the calendar check rejects impossible days such as
    // month 2, day 30.
    if (!ParseFields(datePart, '-', 3, date) || date[0] < 1601 || date[0] > 9999 ||
        !(std::chrono::year{date[0]} / date[1] / date[2]).ok()) {
      throw bad();
    }
  }
  // A split forces the time to be checked even when nothing follows it, so "2024-01-01 " fails in
  // ParseFields on the empty time.
  if (!timePart.empty() || gap != std::string_view::npos) {
    // Exactly two colons mean seconds were given; any other count is parsed as HH:MM. An input
    // like "1:2:3:4" therefore fails, because its last field stops at a colon.
    const int parts = std::count(timePart.begin(), timePart.end(), ':') == 2 ? 3 : 2;
    if (!ParseFields(timePart, ':', parts, time) || time[0] < 0 || time[0] > 23 || time[1] < 0 ||
        time[1] > 59 || time[2] < 0 || time[2] > 59) {
      throw bad();
    }
  }
  // For "07:05" this gives 7 h + 5 min + 0 s = 25500 seconds.
  const std::chrono::seconds timeOfDay =
      std::chrono::hours{time[0]} + std::chrono::minutes{time[1]} + std::chrono::seconds{time[2]};
  const platform::LocalDateTime value =
      datePart.empty() ? platform::LocalDateTime::FromTimeOfDay(timeOfDay)
                       : platform::LocalDateTime::FromDateAndTime(
                             std::chrono::year{date[0]} / date[1] / date[2], timeOfDay);
  // Midnight of 30 December 1899, and 00:00 alone, are neither a date nor a time of day in the
  // program's date model, which reads them as no bound at all.
  if (!value.HasDate() && !value.HasTimeOfDay()) return std::nullopt;
  return value;
}

// Exact, case-sensitive match against the five names; anything else is a usage error.
search::AttributeStatus ParseStatus(std::string_view text) {
  static const std::pair<const char*, search::AttributeStatus> kStatuses[] = {
      {"ignore", search::AttributeStatus::kIgnore},
      {"set", search::AttributeStatus::kSet},
      {"unset", search::AttributeStatus::kUnset},
      {"anyset", search::AttributeStatus::kAnySet},
      {"anyunset", search::AttributeStatus::kAnyUnset},
  };
  for (const auto& [name, status] : kStatuses) {
    if (text == name) return status;
  }
  throw UsageError("invalid status '" + std::string(text) +
                   "' for --attr: expected ignore, set, unset, anyset or anyunset");
}

// Applies one NAME=STATUS value to the criteria, refusing a missing '=', an unknown name, an
// unknown status, or a status other than ignore for an attribute this platform never sets.
void ParseAttribute(SearchCriteria& criteria, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("invalid value '" + std::string(text) + "' for --attr: expected NAME=STATUS");
  }
  const auto index = search::FindAttributeProperty(text.substr(0, equals));
  if (!index) {
    throw UsageError("unknown attribute '" + std::string(text.substr(0, equals)) + "' for --attr");
  }
  const search::AttributeStatus status = ParseStatus(text.substr(equals + 1));
  // The property index is shifted down by one to give the attribute's bit: index 1 gives 0x1, and
  // index 3 gives 0x4.
  const std::uint32_t bit = std::uint32_t{1} << (*index - 1);
  if ((bit & platform::kAttrsOfThisPlatform) == 0 && status != search::AttributeStatus::kIgnore) {
    // Never set here: "set" would match nothing and "unset" everything, silently.
    throw UsageError("the attribute '" + std::string(text.substr(0, equals)) +
                     "' is never set on this system (--attr --help names those that are)");
  }
  criteria.Attributes().SetStatus(*index, status);
}

// Joins every value of a repeated option with ';': --name *.txt --name *.log gives "*.txt;*.log",
// and no values give an empty string.
std::string JoinedValues(const ParsedArguments& parsed, std::string_view name) {
  std::string joined;
  for (const std::string& value : parsed.Values(name)) {
    if (!joined.empty()) joined.push_back(';');
    joined.append(value);
  }
  return joined;
}

// Settings for the run itself, kept apart from the search criteria.
struct Options {
  bool threaded = false;
  bool details = false;
  ListingFormat format = ListingFormat::kText;
  bool quiet = false;
};

// Copies every parsed option into the criteria and the run options, throwing a usage error on the
// first bad value, before any folder is touched.
void ApplyArguments(const ParsedArguments& parsed, SearchCriteria& criteria, Options& options) {
  if (!parsed.positionals().empty()) {
    throw UsageError("unexpected argument '" + parsed.positionals().front() + "'");
  }
  auto& files = criteria.Files();
  // Repeated, they add up as one list would.
  if (parsed.Has("--location")) files.SetLocation(JoinedValues(parsed, "--location"));
  if (parsed.Has("--name")) files.SetFileName(JoinedValues(parsed, "--name"));
  for (const auto& line : parsed.Values("--path")) files.AddPathLine(line);
  for (const auto& line : parsed.Values("--filter")) files.AddFilter(line);
  if (parsed.Has("--no-subfolders")) files.SetSubfolders(false);
  // Levels are limited to the range of std::uint16_t; the help reads 0 as "no limit" for
  // --max-level.
  if (auto value = parsed.Value("--min-level")) {
    files.SetMinLevel(ParseNumber<std::uint16_t>("--min-level", *value, 0, 65535));
  }
  if (auto value = parsed.Value("--max-level")) {
    files.SetMaxLevel(ParseNumber<std::uint16_t>("--max-level", *value, 0, 65535));
  }
  for (const auto& value : parsed.Values("--attr")) ParseAttribute(criteria, value);
  // Sizes run from 0 to INT64_MAX; per the help, 0 means no bound.
  if (auto value = parsed.Value("--min-size")) {
    criteria.Size().SetMin(ParseNumber<std::int64_t>("--min-size", *value, 0, INT64_MAX));
  }
  if (auto value = parsed.Value("--max-size")) {
    criteria.Size().SetMax(ParseNumber<std::int64_t>("--max-size", *value, 0, INT64_MAX));
  }
  using Setter = void (search::DateTimeCriteria::*)(search::DateTimeBound);
  // Each time option maps to its setter by member-function pointer. A value ParseDateTime returns
  // as nullopt is still passed, as an empty bound.
  static const std::pair<const char*, Setter> kTimeOptions[] = {
      {"--created-before", &search::DateTimeCriteria::SetCreatedBefore},
      {"--created-after", &search::DateTimeCriteria::SetCreatedAfter},
      {"--modified-before", &search::DateTimeCriteria::SetModifiedBefore},
      {"--modified-after", &search::DateTimeCriteria::SetModifiedAfter},
      {"--accessed-before", &search::DateTimeCriteria::SetAccessedBefore},
      {"--accessed-after", &search::DateTimeCriteria::SetAccessedAfter},
  };
  for (const auto& [name, setter] : kTimeOptions) {
    if (auto value = parsed.Value(name))
      (criteria.TimeStamp().*setter)(ParseDateTime(name, *value));
  }
  if (auto value = parsed.Value("--phrase")) criteria.Content().SetPhrase(*value);
  // Always set, with an empty option set when none of --case, --whole-word or --negate is given.
  search::ContentSearchOptions contentOptions;
  if (parsed.Has("--case")) contentOptions.Include(search::ContentSearchOption::kCaseSensitive);
  if (parsed.Has("--whole-word")) contentOptions.Include(search::ContentSearchOption::kWholeWord);
  if (parsed.Has("--negate")) contentOptions.Include(search::ContentSearchOption::kNegate);
  criteria.Content().SetOptions(contentOptions);
  options.threaded = parsed.Has("--threaded");
  options.details = parsed.Has("--details");
  options.format = ListingFormatOf(parsed);
  options.quiet = parsed.Has("--quiet");
}

// A local date-time as "YYYY-MM-DD HH:MM:SS".
void AppendDateTime(OutputBuffer& out, const platform::LocalDateTime& value) {
  const std::chrono::year_month_day date = value.Date();
  const std::chrono::hh_mm_ss time{value.TimeOfDay()};
  char text[48];
  const int length = std::snprintf(
      text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
      static_cast<int>(time.seconds().count()));
  out.Append(std::string_view(text, static_cast<std::size_t>(length)));
}

// Appends a tab, the attributes as eight hex digits, a tab, the size in bytes and a tab, then the
// created, modified and accessed times separated by tabs. Attributes 0x20 and size 1024 start as
// "\t00000020\t1024\t".
void AppendDetails(OutputBuffer& out, const search::FileDetails& details) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "\t%08" PRIX32 "\t%" PRId64 "\t",
                                   details.attributes, details.size);
  out.Append(std::string_view(text, static_cast<std::size_t>(length)));
  AppendDateTime(out, details.created);
  out.Push('\t');
  AppendDateTime(out, details.modified);
  out.Push('\t');
  AppendDateTime(out, details.accessed);
}

}  // namespace

CommandHelp SearchCommandHelp() {
  return {.description =
              "Walks the folders of --location and --path and prints each matching "
              "entry: its full path, or with --details also its attribute bits, its "
              "size and its three times, separated by tabs. A search without a folder is a "
              "usage error (status 2); one that finds nothing prints nothing (with --json only the "
              "summary object).",
          .options = kOptions};
}

int RunSearchCommand(CommandContext& context, std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  // Lives on this thread so a threaded finder can hand work back to it through WaitAndRun below.
  platform::QueueDispatcher dispatcher;
  search::FindFile finder(*context.services.fileSystem, dispatcher);
  Options options;
  // Any usage error is thrown here, before targets are listed or a folder is walked.
  ApplyArguments(parsed, finder.Criteria(), options);
  finder.SetThreaded(options.threaded);
  platform::FileSystem& fs = *context.services.fileSystem;
  // Targets gathers the folders of --location and --path; an empty set is a usage error with
  // status 2.
  const search::TargetPaths& targets = finder.Criteria().Files().Targets(fs);
  if (targets.Empty()) throw UsageError("no folder to search: give --location or --path");
  // A folder that is not there is named; the others are still searched.
  std::vector<std::string> missing;
  for (const search::TargetPath& target : targets) {
    // Checked before the walk; missing folders are named on standard error once the C streams are
    // open, and they make the status 1.
    if (!fs.FolderExists(target.folder)) missing.push_back(target.folder);
  }
  // Only --details and --json print the times: a plain listing keeps none.
  finder.SetReportsTimes(options.details || options.format == ListingFormat::kJson);
  // The command writes through C streams, and the lambda's return value becomes the command's
  // status.
  return RunWithCFiles(context, [&](std::FILE* out, std::FILE* err) {
    for (const std::string& folder : missing) {
      std::fprintf(err, "ostrel-clean search: %s\n", tools::NoFolderMessage(folder).c_str());
    }
    // The walk's progress and Ctrl-C are looked at on entering each folder and at each find,
    // on whichever thread walks.
    ProgressLine progress(options.quiet ? -1 : context.progressFd);
    // folders counts every folder entered, finds counts every match, and found sums match sizes
    // for the progress line; rows and bytes below feed only the writer's summary.
    std::uint64_t folders = 0;
    std::uint64_t finds = 0;
    std::int64_t found = 0;
    finder.OnFolderChange = [&](search::FindFile& sender, const std::string& folder,
                                search::FolderIgnore&) {
      ++folders;
      // Abort is called from inside the walk, so a Ctrl-C stops it at the next folder entered.
      if (platform::InterruptRequested()) sender.Abort();
      progress.Show({.folders = folders, .finds = finds, .bytes = found, .folder = folder});
    };
    OutputBuffer buffer(out);
    std::string failure;
    std::unique_ptr<RowWriter> writer;
    std::size_t rows = 0;
    std::int64_t bytes = 0;
    if (options.format == ListingFormat::kText) {
      finder.OnFileMatch = [&](search::FindFile&, const search::FileDetails& details) {
        buffer.Append(details.location);
        buffer.Append(details.name);
        if (options.details) AppendDetails(buffer, details);
        buffer.Push('\n');
        ++finds;
        found += details.size;
      };
    } else {
      writer = MakeRowWriter(options.format, [&](std::string_view block) { buffer.Append(block); });
      finder.OnFileMatch = [&](search::FindFile&, const search::FileDetails& details) {
        // A local entry carrying only the attributes and UTC times; Row receives a pointer to it,
        // valid only during that call.
        platform::DirEntry entry;
        entry.attributes = details.attributes;
        entry.created = details.createdUtc;
        entry.modified = details.modifiedUtc;
        entry.accessed = details.accessedUtc;
        // The type is decided by the directory bit alone.
        const bool folder = (details.attributes & platform::kAttrDirectory) != 0;
        writer->Row({.folder = details.location,
                     .name = details.name,
                     .type = folder ? "folder" : "file",
                     .size = details.size,
                     .entry = &entry});
        ++rows;
        bytes += details.size;
        ++finds;
        found += details.size;
      };
    }
    // Only the last error message is kept.
    finder.OnSearchError = [&](search::FindFile&, const std::string& message) {
      failure = message;
    };
    try {
      finder.Execute();
      // A threaded search ends on this thread, through the dispatcher.
      while (finder.Busy()) dispatcher.WaitAndRun(std::chrono::milliseconds(50));
    } catch (const std::exception& error) {
      // An exception from the walk is reported the same way as a search error.
      failure = error.what();
    }
    // The progress line is cleared before the final output, so the two do not mix on the terminal.
    progress.Erase();
    // Read after the walk, so a Ctrl-C during it still produces the listing and summary first.
    const bool interrupted = platform::InterruptRequested();
    // The summary is written even after a failure or an interruption, before the buffer's final
    // flush.
    if (writer != nullptr) writer->Summary({.rows = rows, .bytes = bytes});
    buffer.Flush();
    std::fflush(out);
    // A search error takes precedence over an interruption and gives status 1.
    if (!failure.empty()) {
      std::fprintf(err, "ostrel-clean search: %s\n", failure.c_str());
      return 1;
    }
    if (interrupted) {
      std::fprintf(err,
                   "ostrel-clean search: interrupted; %" PRIu64 " found in %" PRIu64 " folders.\n",
                   finds, folders);
      return platform::kInterruptedStatus;
    }
    // A folder that was named but missing gives status 1 even when the others were searched.
    return missing.empty() ? 0 : 1;
  });
}

}  // namespace ostrel::cli
