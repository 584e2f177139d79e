/*
 * Writes a usage tree as an ncdu JSON export to a stream. The tree's depth-first walk supplies
 * each entry with its level. Each non-mount-point folder opens an array whose first element is its
 * own object, and the array is closed once the walk returns to a shallower level. Text collects in
 * a buffer of about 1 MiB that is written out in chunks, and the stream's state is the result.
 */
#include "tools/usage_export.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace ostrel::tools {
namespace {

// A JSON string as ncdu writes its names: the bytes as they are (a name need not be UTF-8 and
// ncdu reads bytes back), with quotes, backslashes and control characters escaped.
void PutString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20 || byte == 0x7f) {
      out.append("\\u00");
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

void PutNumber(std::string& out, std::string_view key, std::int64_t value) {
  out.append(",\"").append(key).append("\":").append(std::to_string(value));
}

}  // namespace

bool WriteNcduExport(const UsageTree& tree, UsageIndex root, std::int64_t timestamp,
                     std::ostream& out) {
  std::string text;
  text.reserve(1 << 20);
  // Writes once the buffer reaches 1 MiB less 4096 bytes, so most entries are appended without
  // growing it past its reserve; `always` writes whatever remains.
  const auto flush = [&](bool always) {
    if (always || text.size() >= (1u << 20) - 4096) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  };
  // The outer array opens with the format's version numbers 1 and 2 and a metadata object, then
  // the root entry follows.
  text.append("[1,2,{\"progname\":\"ostrel-clean\",\"progver\":\"1\",\"timestamp\":")
      .append(std::to_string(timestamp))
      .append("},\n");
  // Depth first; a folder opens an array that closes after its last entry.
  std::uint32_t depth = 0;
  std::vector<std::uint64_t> devices;  // the device of each open folder
  tree.Walk(root, [&](UsageIndex entry, std::uint32_t level) {
    // Closes the arrays of folders deeper than this entry: with depth 3 and level 1, two arrays
    // close.
    for (; depth > level; --depth) {
      text.push_back(']');
      devices.pop_back();
    }
    if (entry != root) text.push_back(',');
    const std::uint16_t flags = tree.Flags(entry);
    const bool folder = (flags & UsageTree::kFolder) != 0 && (flags & UsageTree::kMountPoint) == 0;
    if (folder) text.push_back('[');
    text.append("{\"name\":");
    PutString(text, entry == root
                        ? std::string(platform::WithoutTrailingSeparator(tree.PathOf(entry)))
                        : std::string(tree.Name(entry)));
    const platform::FileId id = tree.IdOf(entry);
    // A mount point is not descended into; it is written as a closed object marked as excluded for
    // being on another file system.
    if ((flags & UsageTree::kMountPoint) != 0) {
      text.append(",\"excluded\":\"otherfs\"}");
      flush(false);
      return;
    }
    // A folder's own size: its totals less what is below it.
    std::int64_t apparent = tree.TotalsOf(entry).apparent;
    std::int64_t onDisk = tree.TotalsOf(entry).onDisk;
    if (folder) {
      for (const UsageIndex child : tree.Children(entry)) {
        if ((tree.Flags(child) & UsageTree::kOtherLink) != 0) continue;
        apparent -= tree.TotalsOf(child).apparent;
        onDisk -= tree.TotalsOf(child).onDisk;
      }
    }
    PutNumber(text, "asize", apparent);
    PutNumber(text, "dsize", onDisk);
    // `dev` is written only where the device differs from that of the enclosing open folder.
    if (folder && (devices.empty() || devices.back() != id.device)) {
      PutNumber(text, "dev", static_cast<std::int64_t>(id.device));
    }
    if ((flags & UsageTree::kHardLinked) != 0) {
      PutNumber(text, "ino", static_cast<std::int64_t>(id.index));
      text.append(",\"hlnkc\":true");
      PutNumber(text, "nlink", tree.LinkCount(entry));
    }
    if ((flags & (UsageTree::kSymlink | UsageTree::kSpecial)) != 0) {
      text.append(",\"notreg\":true");
    }
    if ((flags & UsageTree::kUnreadable) != 0) text.append(",\"read_error\":true");
    PutNumber(text, "mtime", tree.OwnModified(entry));
    text.push_back('}');
    if (folder) {
      devices.push_back(id.device);
      // The following entries at level + 1 land inside this folder's array until the walk returns
      // to a shallower level.
      depth = level + 1;
    }
    flush(false);
  });
  // Closes every folder still open, then the outer array.
  for (; depth > 0; --depth) text.push_back(']');
  text.append("]\n");
  flush(true);
  return static_cast<bool>(out);
}

}  // namespace ostrel::tools
