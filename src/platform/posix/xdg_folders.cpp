/*
 * Finds the home folder, the XDG base folders and the user folders set in user-dirs.dirs.
 * XdgUserFolder reads user-dirs.dirs from the configuration base folder and passes its text to
 * ParseUserDir. ParseUserDir scans that text line by line, keeps the lines that assign the wanted
 * XDG_<key>_DIR, and turns each value into a path through ShellValue.
 */
#include "platform/posix/xdg_folders.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/posix/small_file.h"

namespace ostrel::platform::posix {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing carriage return is removed too, so lines of a file with CRLF endings still match.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The value of a shell assignment: quotes removed, backslash escapes resolved, and a leading
// "$HOME" or "${HOME}" replaced by the home folder.
std::string ShellValue(std::string_view raw, const std::string& home) {
  std::string value;
  char quote = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (quote == 0 && (c == '"' || c == '\'')) {
      quote = c;
    } else if (c == quote) {
      quote = 0;
    } else if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
      value += raw[++i];
    } else if (quote == 0 && (c == ' ' || c == '\t' || c == '#')) {
      break;  // the end of the word
    } else {
      value += c;
    }
  }
  for (std::string_view prefix : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
    // "$HOME" counts only when "/" or the end of the value follows it, so "$HOMEX" stays as
    // written.
    if (value.compare(0, prefix.size(), prefix) == 0 &&
        (value.size() == prefix.size() || value[prefix.size()] == '/')) {
      std::string rest = value.substr(prefix.size());
      while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
      // With home "/home/a", "$HOME/Docs/" gives "/home/a/Docs" and "$HOME/" gives "/home/a".
      if (rest == "/") rest.clear();
      return home + rest;
    }
  }
  return value;
}

}  // namespace

std::string HomeFolder() {
  std::string home;
  // The result is empty when neither $HOME nor the user database gives a folder.
  if (const char* env = ::getenv("HOME"); env != nullptr && *env != '\0') {
    home = env;
  } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir) {
    home = user->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

std::string XdgBaseFolder(const char* variable, std::string_view fallback) {
  if (const char* env = ::getenv(variable); env != nullptr && env[0] == '/') {
    std::string folder(env);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return HomeFolder() + "/" + std::string(fallback);
}

std::string ParseUserDir(std::string_view fileText, std::string_view key, const std::string& home) {
  const std::string name = "XDG_" + std::string(key) + "_DIR";
  std::string found;
  while (!fileText.empty()) {
    const std::size_t newline = fileText.find('\n');
    std::string_view line = Trim(fileText.substr(0, newline));
    fileText =
        newline == std::string_view::npos ? std::string_view() : fileText.substr(newline + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    // Key "DESKTOP" looks for XDG_DESKTOP_DIR, and the whole trimmed left side must equal it, so
    // XDG_DESKTOP_DIR_X does not match.
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != name) continue;
    // Expansion comes before the absolute-path check, so "$HOME/Desktop" is judged as home
    // followed by "/Desktop".
    std::string value = ShellValue(Trim(line.substr(equals + 1)), home);
    // Only absolute folders and folders below the home folder are allowed.
    if (!value.empty() && value.front() == '/') found = std::move(value);  // the last one counts
  }
  return found;
}

std::string XdgUserFolder(std::string_view key, std::string_view defaultName) {
  const std::string home = HomeFolder();
  std::string text;
  if (ReadSmallFile(XdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs", text)) {
    std::string folder = ParseUserDir(text, key, home);
    if (!folder.empty()) return folder;
  }
  // With home "/home/a" and defaultName "Desktop" this gives "/home/a/Desktop". The same happens
  // when the file is missing, cannot be read, or does not set the key.
  return home + "/" + std::string(defaultName);
}

}  // namespace ostrel::platform::posix
