/*
 * Maps Windows shell folder names onto the folders of a POSIX desktop. ShellFolderValue sends
 * per-user names to UserFolder, which builds them from the XDG user and base folders, and common
 * names to CommonFolder, which gives fixed system paths. Both compare names without regard to case
 * through SameName, and an empty string means no counterpart.
 */
#include "platform/posix/posix_special_folders.h"

#include <stdlib.h>

#include "platform/posix/xdg_folders.h"

namespace ostrel::platform::posix {
namespace {

// Registry value names compare without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A–Z are folded, by adding 32, so 'D' (68) becomes 'd' (100) and every other byte
    // compares as it is.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string UserFolder(std::string_view name) {
  if (SameName(name, "Desktop")) return XdgUserFolder("DESKTOP", "Desktop");
  if (SameName(name, "Personal")) return XdgUserFolder("DOCUMENTS", "Documents");
  // Both names give the same folder: "programs" and "START MENU" each yield the data home plus
  // "/applications".
  if (SameName(name, "Start Menu") || SameName(name, "Programs")) {
    return XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/applications";
  }
  if (SameName(name, "Startup")) return XdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/autostart";
  if (SameName(name, "Cache")) return XdgBaseFolder("XDG_CACHE_HOME", ".cache");
  if (SameName(name, "Recent")) {
    return XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/RecentDocuments";
  }
  if (SameName(name, "Trash")) return XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/Trash";
  if (SameName(name, "Recent File List")) {
    return XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/recently-used.xbel";
  }
  return {};  // History, Cookies and unknown names have no counterpart
}

std::string CommonFolder(std::string_view name) {
  if (SameName(name, "Common Start Menu") || SameName(name, "Common Programs")) {
    return "/usr/share/applications";
  }
  if (SameName(name, "Common Startup")) return "/etc/xdg/autostart";
  return {};  // Common Desktop and unknown names
}

}  // namespace

std::string PosixSpecialFolders::ShellFolderValue(bool common, std::string_view valueName) {
  return common ? CommonFolder(valueName) : UserFolder(valueName);
}

std::string PosixSpecialFolders::WindowsFolder() {
  // An empty answer means there is no such folder here.
  return {};
}

std::string PosixSpecialFolders::SystemFolder() {
  return {};
}

std::string PosixSpecialFolders::TempFolder() {
  std::string folder = "/tmp";
  // An unset or relative TMPDIR is ignored and "/tmp" stays. Either way the string is never empty,
  // so back() below has a character to read.
  if (const char* env = ::getenv("TMPDIR"); env != nullptr && env[0] == '/') folder = env;
  // The answer always ends in a slash: TMPDIR "/scratch" gives "/scratch/", and the default gives
  // "/tmp/".
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string PosixSpecialFolders::SystemTempFolder() {
  return "/var/tmp";
}

}  // namespace ostrel::platform::posix
