/*
 * Reads and writes the freedesktop.org Trash information file and picks entry names for a Trash's
 * files folder. TrashInfoText writes the header, the percent-escaped Path, DeletionDate and an
 * optional pass line. ParseTrashInfo reads them back, decoding Path through DecodeTrashPath.
 * TrashNameFor builds the numbered candidate names and shortens those longer than
 * kMaxTrashNameBytes.
 */
#include "platform/trash_info.h"

namespace ostrel::platform {
namespace {

// Bytes that EncodeTrashPath copies unchanged: ASCII letters and digits, the listed marks, and "/"
// so separators stay readable. Every other byte is escaped, including each byte of 0x80 or above.
bool KeptAsIs(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
    case '/':
      return true;
    default:
      return false;
  }
}

// Accepts either case, so DecodeTrashPath takes "%2f" as well as "%2F". A result of -1 marks a
// non-digit and makes the escape malformed.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kHeader = "[Trash Info]";
constexpr std::string_view kPathKey = "Path=";
constexpr std::string_view kDateKey = "DeletionDate=";
constexpr std::string_view kPassKey = "X-Ostrel-Pass=";

}  // namespace

std::string EncodeTrashPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsIs(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      // High nibble then low, in upper-case hex: a space (0x20) becomes "%20".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

std::optional<std::string> DecodeTrashPath(std::string_view encoded) {
  std::string decoded;
  decoded.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      decoded += encoded[i];
      continue;
    }
    // An escape needs two bytes after the '%'. A trailing "%" or "%4" fails the whole decode
    // rather than being kept literally.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = HexValue(encoded[i + 1]);
    const int low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

std::string TrashInfoText(const TrashInfo& info) {
  std::string text(kHeader);
  text += '\n';
  text += kPathKey;
  text += EncodeTrashPath(info.path);
  text += '\n';
  text += kDateKey;
  text += info.deletionDate;
  text += '\n';
  // An empty passId writes no line, and ParseTrashInfo then leaves passId empty.
  if (!info.passId.empty()) {
    text += kPassKey;
    text += info.passId;
    text += '\n';
  }
  return text;
}

std::optional<TrashInfo> ParseTrashInfo(std::string_view text) {
  TrashInfo info;
  bool first = true;
  bool hasPath = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Accepts CRLF line ends as well as LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      // The first line must be the header exactly. An empty text yields no lines and fails at the
      // hasPath check.
      if (line != kHeader) return std::nullopt;
      first = false;
    } else if (line.starts_with(kPathKey)) {
      std::optional<std::string> path = DecodeTrashPath(line.substr(kPathKey.size()));
      // A malformed escape in Path rejects the whole file.
      if (!path) return std::nullopt;
      info.path = std::move(*path);
      hasPath = true;
    } else if (line.starts_with(kDateKey)) {
      // The date is kept as written; its form is not checked.
      info.deletionDate = std::string(line.substr(kDateKey.size()));
    } else if (line.starts_with(kPassKey)) {
      info.passId = std::string(line.substr(kPassKey.size()));
    }
  }
  if (!hasPath) return std::nullopt;
  return info;
}

std::string TrashNameFor(std::string_view name, std::uint64_t number) {
  std::string plain(name);
  if (number > 1) plain += "." + std::to_string(number);
  if (plain.size() <= kMaxTrashNameBytes) return plain;
  // The extension stays when it is short and not the whole name.
  std::string_view extension;
  if (const std::size_t dot = name.rfind('.');
      dot != std::string_view::npos && dot > 0 && name.size() - dot <= 32) {
    extension = name.substr(dot);
  }
  const std::string marker = "~" + std::to_string(number);
  // Example: number 3 and a 300-byte name ending ".txt" give marker "~3" and keep = 245 - 2 - 4 =
  // 239. The result is 239 + 2 + 4 = 245 bytes.
  std::size_t keep = kMaxTrashNameBytes - marker.size() - extension.size();
  // Never end inside a UTF-8 character: back off over continuation bytes.
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return std::string(name.substr(0, keep)) + marker + std::string(extension);
}

}  // namespace ostrel::platform
