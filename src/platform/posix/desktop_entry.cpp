#include "platform/posix/desktop_entry.h"

#include <cstddef>

#include "platform/path.h"

namespace ostrel::platform::posix {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::map<std::string, std::string>> ReadDesktopEntryGroup(std::string_view text) {
  // A NUL byte makes it no text file; a value cut at it would name another file than the
  // one written, and the shortcut could be judged by a target it does not have.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::map<std::string, std::string> keys;
  bool inGroup = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // The first group decides what the file is; the next one ends the part that counts.
      if (inGroup) break;
      if (line != "[Desktop Entry]") return std::nullopt;
      inGroup = true;
      continue;
    }
    if (!inGroup) return std::nullopt;  // a key before any group: no desktop entry
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty() || key.find('[') != std::string_view::npos) continue;
    keys.emplace(std::string(key), std::string(Trim(line.substr(equals + 1))));
  }
  if (!inGroup) return std::nullopt;
  return keys;
}

std::string UnescapeDesktopString(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    switch (value[i + 1]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += c;  // not an escape of the string type: the quoting rules may still want it
        continue;
    }
    ++i;
  }
  return out;
}

namespace {

// One argument of an Exec line, its quoting undone; `fieldCode` tells that it holds a field
// code (%f, %U …), which stands for something only the launch knows.
struct ExecArgument {
  std::string text;
  bool fieldCode = false;
};

// Reads the argument at `i` of the unescaped Exec line and moves past it. nullopt at the end of
// the line and for an open quote (which makes the whole line unreadable: `broken`).
std::optional<ExecArgument> NextArgument(const std::string& line, std::size_t& i, bool& broken) {
  while (i < line.size() && (IsBlank(line[i]) || line[i] == '\n')) ++i;
  if (i == line.size()) return std::nullopt;
  ExecArgument argument;
  std::string& text = argument.text;
  while (i < line.size() && !IsBlank(line[i]) && line[i] != '\n') {
    const char c = line[i++];
    if (c == '"') {
      for (;;) {
        if (i == line.size()) {
          broken = true;  // the quote is never closed
          return std::nullopt;
        }
        const char q = line[i++];
        if (q == '"') break;
        if (q == '\\' && i < line.size()) {
          const char next = line[i];
          if (next == '"' || next == '`' || next == '$' || next == '\\') {
            text += next;
            ++i;
            continue;
          }
        }
        text += q;  // field codes mean nothing inside quotes
      }
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i);
      if (close == std::string::npos) {
        broken = true;
        return std::nullopt;
      }
      text.append(line, i, close - i);
      i = close + 1;
    } else if (c == '\\') {
      if (i < line.size()) text += line[i++];
    } else if (c == '%') {
      // "%%" is a percent sign; any other field code stands for something only the launch knows.
      if (i < line.size() && line[i] == '%') {
        text += '%';
        ++i;
      } else {
        argument.fieldCode = true;
        if (i < line.size()) text += line[i++];
      }
    } else {
      text += c;
    }
  }
  return argument;
}

std::string BaseName(std::string_view path) {
  return PathName(path);
}

}  // namespace

std::optional<std::string> ExecProgram(std::string_view execValue) {
  const std::string line = UnescapeDesktopString(execValue);
  std::size_t i = 0;
  bool broken = false;
  std::optional<ExecArgument> program = NextArgument(line, i, broken);
  if (!program || broken || program->fieldCode || program->text.empty()) return std::nullopt;
  if (BaseName(program->text) == "env") {
    // env [OPTION]... [NAME=VALUE]... PROGRAM: the program is the first other argument.
    for (;;) {
      program = NextArgument(line, i, broken);
      if (!program || broken) return std::nullopt;
      const std::string& text = program->text;
      if (text == "-u" || text == "--unset" || text == "-C" || text == "--chdir") {
        if (!NextArgument(line, i, broken)) return std::nullopt;
      } else if (!text.starts_with('-') && text.find('=') == std::string::npos) {
        break;
      }
    }
  } else if (BaseName(program->text) == "flatpak") {
    // flatpak run [OPTION]... APP: the application's launcher, which Flatpak exports by the
    // application's name.
    std::optional<ExecArgument> command = NextArgument(line, i, broken);
    while (command && !broken && command->text.starts_with('-')) {
      command = NextArgument(line, i, broken);
    }
    if (command && !broken && command->text == "run") {
      do {
        program = NextArgument(line, i, broken);
      } while (program && !broken && program->text.starts_with('-'));
      if (!program || broken) return std::nullopt;
    }
  }
  if (program->fieldCode || program->text.empty()) return std::nullopt;
  return program->text;
}

std::optional<std::string> LocalFileOfUrl(std::string_view url) {
  if (!StartsWithNoCase(url, "file:")) return std::nullopt;
  std::string_view rest = url.substr(5);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) {
      return std::nullopt;
    }
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with("/")) return std::nullopt;
  std::string path;
  path.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = HexValue(rest[i + 1]);
    const int low = HexValue(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char decoded = static_cast<char>(high * 16 + low);
    if (decoded == '\0') return std::nullopt;
    path += decoded;
    i += 2;
  }
  return path;
}

}  // namespace ostrel::platform::posix
