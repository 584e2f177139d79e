#include "search/target_paths.h"

#include <cstdint>
#include <optional>

#include "platform/file_system.h"
#include "platform/path.h"
#include "search/wildcard.h"

namespace ostrel::search {
namespace {

// A plain decimal integer with an optional sign, as the program's integer parse reads it;
// nothing for anything else (an empty text, other characters, beyond 32 bits).
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 0x80000000LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFFLL) return std::nullopt;
  return value;
}

// Levels are 16-bit: a larger value keeps its low 16 bits.
void ReadLevel(std::string_view text, std::uint16_t& level) {
  if (const auto value = ParseInteger(TrimBlanks(text))) {
    level = static_cast<std::uint16_t>(static_cast<std::uint64_t>(*value) & 0xFFFF);
  }
}

// Where a Paths line is cut into folder and mask.
#ifdef _WIN32
constexpr std::string_view kFolderEnd = "\\:";
#else
constexpr std::string_view kFolderEnd{&platform::kPathSeparator, 1};
#endif

}  // namespace

void TargetPath::AddFileMask(std::string_view mask) {
  for (const auto& present : fileMasks) {
    if (SameText(present, mask)) return;
  }
  fileMasks.emplace_back(mask);
}

TargetPath* TargetPaths::Find(std::string_view folder) {
  for (auto& target : items_) {
    if (SameFolderText(target.folder, folder)) return &target;
  }
  return nullptr;
}

TargetPath& TargetPaths::FindOrAppend(const std::string& folder) {
  if (TargetPath* present = Find(folder)) return *present;
  return items_.emplace_back();
}

void TargetPaths::AddLocation(platform::FileSystem& fs, std::string_view item,
                              const std::vector<std::string>& masks, bool sub, std::uint16_t min,
                              std::uint16_t max) {
  const std::string folder = ParseLocationItem(fs, item, sub, min, max);
  if (folder.empty()) return;
  AddTarget(folder, masks, sub, min, max);
}

void TargetPaths::AddFolder(platform::FileSystem& fs, std::string_view folder,
                            const std::vector<std::string>& masks, bool sub, std::uint16_t min,
                            std::uint16_t max) {
  // An empty name would expand to the current folder: it names nothing.
  if (folder.empty()) return;
  AddTarget(platform::WithTrailingSeparator(fs.FullPath(std::string(folder))), masks, sub, min,
            max);
}

void TargetPaths::AddTarget(const std::string& folder, const std::vector<std::string>& masks,
                            bool sub, std::uint16_t min, std::uint16_t max) {
  TargetPath& target = FindOrAppend(folder);
  target.folder = folder;
  target.subfolders = sub;
  target.minLevel = min;
  target.maxLevel = max;
  for (const auto& mask : masks) target.AddFileMask(mask);
}

void TargetPaths::AddPath(platform::FileSystem& fs, std::string_view line, bool sub,
                          std::uint16_t min, std::uint16_t max) {
  const std::size_t cut = line.find_last_of(kFolderEnd);
  // A line without a folder names no target: searching some default folder instead (the
  // current one, or a drive's root) could report and delete files the user never named.
  if (cut == std::string_view::npos) return;
  const std::string folder = ParseLocationItem(fs, line.substr(0, cut + 1), sub, min, max);
  if (folder.empty()) return;
  const std::string_view mask = line.substr(cut + 1);
  TargetPath& target = FindOrAppend(folder);
  target.folder = folder;
  target.subfolders = sub;
  target.minLevel = min;
  target.maxLevel = max;
  target.AddFileMask(mask.empty() ? std::string_view("*.*") : mask);
}

std::string ParseLocationItem(platform::FileSystem& fs, std::string_view item, bool& sub,
                              std::uint16_t& min, std::uint16_t& max) {
  std::string_view folder = item;
  if (const std::size_t arrow = item.find('>'); arrow != std::string_view::npos) {
    folder = item.substr(arrow + 1);
    sub = true;
    if (arrow > 0) {
      const std::string_view prefix = TrimBlanks(item.substr(0, arrow));
      if (const std::size_t dash = prefix.find('-'); dash != std::string_view::npos) {
        ReadLevel(prefix.substr(0, dash), min);
        ReadLevel(prefix.substr(dash + 1), max);
      } else {
        ReadLevel(prefix, max);
        min = 0;
      }
    }
  } else if (const std::size_t back = item.find('<'); back != std::string_view::npos) {
    folder = item.substr(back + 1);
    sub = false;
  }
  folder = TrimBlanks(folder);
  // An item with no folder after its prefix ("3>", "<") names nothing; expanding the empty
  // path would turn it into the current folder or a drive's root.
  if (folder.empty()) return {};
  // A folder named through a link (the folder itself or one above it) is searched where the
  // link leads, as a tool's root is: resolved here, once; below it the walk follows no link.
  std::string full = platform::WithTrailingSeparator(fs.FullPath(std::string(folder)));
  if (const std::optional<std::string> real = fs.RealFolder(full)) {
    if (!SameFolderText(*real, full)) full = platform::WithTrailingSeparator(*real);
  }
  return full;
}

}  // namespace ostrel::search
