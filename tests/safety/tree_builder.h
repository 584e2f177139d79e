// Small builders for the trees the attack tests hand to ostrel-clean: files, folders, links,
// the settings files, folders that no run may change, and reading the rows a run printed.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "safety/clean_process.h"

namespace ostrel::safety {

inline constexpr char kBrokenShortcut[] =
    "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nonexistent/program\n";

inline std::string MakeFile(const std::string& path, const std::string& contents = "data") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

inline std::string MakeFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  return path;
}

inline std::string MakeLink(const std::string& target, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (symlink(target.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot link " + path);
  return path;
}

// Quick clear empties only the temporary folder of the world (never the machine's /var/tmp);
// `extra` adds lines to the section, e.g. "Cache=1\n", which replace the keys below.
inline void WriteQuickClearConfig(const CleanWorld& world, const std::string& extra = "") {
  // The first line of a key wins: `extra` comes first, so its keys replace the defaults.
  MakeFile(
      world.configDir + "/Config.ini",
      "[QC]\n" + extra + "TempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n");
}

// A folder that no run may change, holding what a walk that strays there would take: a junk
// file, a log, a broken shortcut, an empty folder.
inline std::string MakeVictim(const std::string& path) {
  MakeFile(path + "/junk.tmp", "victim's junk");
  MakeFile(path + "/old.log", "victim's log");
  MakeFile(path + "/broken.desktop", kBrokenShortcut);
  MakeFolder(path + "/empty");
  return path;
}

// The folder column of each file row a run printed (name, folder, type and size, separated by
// tabs); lines without a tab (the totals) are left out.
inline std::vector<std::string> ListedFolders(const std::string& out) {
  std::vector<std::string> folders;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::size_t next = line.find('\t', tab + 1);
    folders.push_back(line.substr(tab + 1, next == std::string::npos ? next : next - tab - 1));
  }
  return folders;
}

// Whether `path` is `folder` or lies below it.
inline bool IsAtOrBelow(const std::string& path, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return path.rfind(folder, 0) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace ostrel::safety
