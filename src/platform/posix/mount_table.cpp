/*
 * Parses mountinfo text into MountEntry records and fstab text into mount points. Both split each
 * line into blank-separated fields with SplitFields and decode the kernel's \ooo escapes with
 * Unescape. Mountinfo lines find the file system type and source after the "-" field, because the
 * optional fields before it vary in number.
 */
#include "platform/posix/mount_table.h"

namespace ostrel::platform::posix {
namespace {

// The kernel writes blank, tab, newline and backslash as \ooo.
std::string Unescape(std::string_view field) {
  std::string result;
  result.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash needs three following characters, and a first digit of 0 to 3 keeps the value
    // within one byte, so "\040" becomes 0*64 + 4*8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        result += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
        i += 3;
        continue;
      }
    }
    result += field[i];
  }
  return result;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  // Only blanks separate fields, and runs of them give no empty field; fstab tabs are turned into
  // blanks before this is called.
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    const std::size_t end = line.find(' ', pos);
    fields.push_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
    if (end == std::string_view::npos) break;
    pos = end;
  }
  return fields;
}

bool ParseDeviceNumbers(std::string_view text, unsigned& major, unsigned& minor) {
  const std::size_t colon = text.find(':');
  // Both parts must be non-empty decimal digits, so "8:1" gives major 8 and minor 1.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
  auto number = [](std::string_view digits, unsigned& value) {
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
  };
  return number(text.substr(0, colon), major) && number(text.substr(colon + 1), minor);
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

    // id parent major:minor root mount-path options [optional fields...] - type source options
    const std::vector<std::string_view> fields = SplitFields(line);
    // With fields "id parent 8:1 / /home rw shared:1 - ext4 /dev/sda2 rw", separator stops at 7,
    // so the file system is field 8 and the source is field 9.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    if (fields.size() < 6 || separator + 2 >= fields.size()) continue;
    MountEntry entry;
    if (!ParseDeviceNumbers(fields[2], entry.major, entry.minor)) continue;
    entry.root = Unescape(fields[3]);
    entry.mountPath = Unescape(fields[4]);
    entry.fileSystem = Unescape(fields[separator + 1]);
    entry.source = Unescape(fields[separator + 2]);
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

std::vector<std::string> ParseFstabMountPoints(std::string_view text) {
  std::vector<std::string> points;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string line(text.substr(0, newline));
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    for (char& c : line) {
      if (c == '\t') c = ' ';
    }
    const std::vector<std::string_view> fields = SplitFields(line);
    // Comments, one-field lines and points such as "none" or "swap" that do not start with "/" are
    // skipped; SplitFields never yields an empty field, so front() always has a character.
    if (fields.size() < 2 || fields[0].front() == '#' || fields[1].front() != '/') continue;
    points.push_back(Unescape(fields[1]));
  }
  return points;
}

}  // namespace ostrel::platform::posix
