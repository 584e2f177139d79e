// The target of a desktop entry (see platform/shortcut_target.h).
#include <stdlib.h>
#include <unistd.h>

#include <utility>

#include "platform/posix/desktop_entry.h"
#include "platform/posix/xdg_folders.h"
#include "platform/shortcut_target.h"

namespace ostrel::platform {
namespace {

class DesktopEntryTargets final : public ShortcutTargets {
 public:
  DesktopEntryTargets(FileSystem& fs, std::string searchPath)
      : fs_(fs), searchPath_(std::move(searchPath)) {}

  std::string Target(const std::string& shortcutPath) override {
    std::string text;
    if (!fs_.ReadWholeFile(shortcutPath, text)) return {};
    const auto keys = posix::ReadDesktopEntryGroup(text);
    if (!keys) return {};
    auto value = [&](const char* key) -> std::optional<std::string> {
      const auto found = keys->find(key);
      if (found == keys->end()) return std::nullopt;
      return posix::UnescapeDesktopString(found->second);
    };
    // An entry marked Hidden stands for a deleted one (it hides an entry of the same name
    // further down the data folders); it launches nothing and must stay where it is.
    if (value("Hidden") == "true") return {};
    const std::optional<std::string> type = value("Type");
    if (type == "Application") {
      if (const auto tryExec = value("TryExec"); tryExec && !tryExec->empty()) {
        return ProgramPath(*tryExec, value("Path"));
      }
      const auto found = keys->find("Exec");
      if (found == keys->end()) return {};
      const auto program = posix::ExecProgram(found->second);
      return program ? ProgramPath(*program, value("Path")) : std::string();
    }
    if (type == "Link") {
      const auto url = value("URL");
      if (!url) return {};
      return posix::LocalFileOfUrl(*url).value_or(std::string());
    }
    return {};
  }

 private:
  // Where `program` lives: an absolute path as it is; a bare name in the search path (or the
  // bare name itself when no folder of it holds such a program); a relative path with "/"
  // against the entry's working folder when that is absolute, else nowhere we can know.
  std::string ProgramPath(const std::string& program, const std::optional<std::string>& workDir) {
    if (program.starts_with('/')) return program;
    if (program.find('/') == std::string::npos) return SearchProgram(program);
    if (workDir && workDir->starts_with('/')) {
      std::string path = *workDir;
      if (!path.ends_with('/')) path += '/';
      return path + program;
    }
    return {};
  }

  std::string SearchProgram(const std::string& name) {
    std::size_t start = 0;
    while (start <= searchPath_.size()) {
      std::size_t end = searchPath_.find(':', start);
      if (end == std::string::npos) end = searchPath_.size();
      std::string folder = searchPath_.substr(start, end - start);
      start = end + 1;
      // An empty or relative item means the current folder, which says nothing about where
      // the desktop would look.
      if (!folder.starts_with('/')) continue;
      if (!folder.ends_with('/')) folder += '/';
      const std::string candidate = folder + name;
      if (fs_.FileExists(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return name;
  }

  FileSystem& fs_;
  std::string searchPath_;
};

}  // namespace

std::unique_ptr<ShortcutTargets> CreateDesktopEntryTargets(FileSystem& fileSystem,
                                                           std::string searchPath) {
  return std::make_unique<DesktopEntryTargets>(fileSystem, std::move(searchPath));
}

std::string DesktopSearchPath(std::string_view path, const std::string& home,
                              const std::string& dataHome) {
  std::string search(path);
  // What a desktop session adds to whatever PATH the cleaner was started with: the user's own
  // programs, the system's folders, snaps and the launchers Flatpak exports.
  for (const std::string& folder :
       {home + "/.local/bin", std::string("/usr/local/sbin"), std::string("/usr/local/bin"),
        std::string("/usr/sbin"), std::string("/usr/bin"), std::string("/sbin"),
        std::string("/bin"), std::string("/usr/games"), std::string("/usr/local/games"),
        std::string("/snap/bin"), dataHome + "/flatpak/exports/bin",
        std::string("/var/lib/flatpak/exports/bin")}) {
    if (!search.empty()) search += ':';
    search += folder;
  }
  return search;
}

std::unique_ptr<ShortcutTargets> CreateNativeShortcutTargets(FileSystem& fileSystem) {
  const char* path = ::getenv("PATH");
  return CreateDesktopEntryTargets(
      fileSystem, DesktopSearchPath(path != nullptr ? path : "", posix::HomeFolder(),
                                    posix::XdgBaseFolder("XDG_DATA_HOME", ".local/share")));
}

}  // namespace ostrel::platform
