// The protected places of a POSIX system: the system trees, and the folders a desktop session
// and the tools rely on by name.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>
#include <utility>

#include "platform/posix/mount_table.h"
#include "platform/posix/posix_special_folders.h"
#include "platform/posix/small_file.h"
#include "platform/posix/xdg_folders.h"
#include "platform/protected_places.h"

namespace ostrel::platform {
namespace {

// The user folders of user-dirs.dirs, with their default names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kUserFolders = {{
    {"DESKTOP", "Desktop"},
    {"DOCUMENTS", "Documents"},
    {"DOWNLOAD", "Downloads"},
    {"MUSIC", "Music"},
    {"PICTURES", "Pictures"},
    {"PUBLICSHARE", "Public"},
    {"TEMPLATES", "Templates"},
    {"VIDEOS", "Videos"},
}};

// `path` as named and, when a link leads to it, its real path too.
void AddWithRealPath(std::vector<std::string>& paths, const std::string& path) {
  if (path.empty()) return;
  paths.push_back(path);
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    paths.emplace_back(real);
    ::free(real);
  }
}

// The mount points of the mount table and of /etc/fstab (where a file system is mounted when
// it is plugged in or needed): an empty one is where a disk goes, not junk.
void AddMountPoints(std::vector<std::string>& paths) {
  std::string text;
  if (posix::ReadSmallFile("/proc/self/mountinfo", text)) {
    for (posix::MountEntry& mount : posix::ParseMountInfo(text)) {
      paths.push_back(std::move(mount.mountPath));
    }
  }
  if (posix::ReadSmallFile("/etc/fstab", text)) {
    for (std::string& point : posix::ParseFstabMountPoints(text)) paths.push_back(std::move(point));
  }
}

}  // namespace

std::vector<std::string> CurrentTrashFolders() {
  std::vector<std::string> trashes;
  AddWithRealPath(trashes, posix::XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/Trash");
  std::string text;
  if (!posix::ReadSmallFile("/proc/self/mountinfo", text)) return trashes;
  const std::string uid = std::to_string(::geteuid());
  for (const posix::MountEntry& mount : posix::ParseMountInfo(text)) {
    const std::string top = mount.mountPath == "/" ? "" : mount.mountPath;
    for (const std::string& trash : {top + "/.Trash-" + uid, top + "/.Trash/" + uid}) {
      struct stat st {};
      if (::lstat(trash.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) AddWithRealPath(trashes, trash);
    }
  }
  return trashes;
}

ProtectedPlaces CurrentProtectedPlaces() {
  std::vector<std::string> systemTrees;
  for (const char* tree :
       {"/usr", "/etc", "/boot", "/opt", "/var", "/bin", "/sbin", "/lib", "/lib32", "/lib64",
        "/libx32", "/snap", "/proc", "/sys", "/dev", "/run"}) {
    AddWithRealPath(systemTrees, tree);
  }
  std::vector<std::string> exceptions;
  AddWithRealPath(exceptions, "/var/tmp");

  posix::PosixSpecialFolders special;
  std::vector<std::string> kept;
  for (const auto& [key, defaultName] : kUserFolders) {
    AddWithRealPath(kept, posix::XdgUserFolder(key, defaultName));
  }
  const std::string dataHome = posix::XdgBaseFolder("XDG_DATA_HOME", ".local/share");
  for (const char* folder : {"/Trash", "/Trash/files", "/Trash/info"}) {
    AddWithRealPath(kept, dataHome + folder);
  }
  for (const std::string& folder :
       {special.TempFolder(), std::string("/tmp"), special.SystemTempFolder(),
        special.ShellFolderValue(false, "Cache"), special.ShellFolderValue(false, "Recent"),
        special.ShellFolderValue(false, "Programs"), special.ShellFolderValue(false, "Startup"),
        dataHome, posix::XdgBaseFolder("XDG_CONFIG_HOME", ".config"),
        posix::XdgBaseFolder("XDG_STATE_HOME", ".local/state")}) {
    AddWithRealPath(kept, folder);
  }

  AddMountPoints(kept);

  std::vector<std::string> programParents;
  for (const std::string& folder : {dataHome, posix::XdgBaseFolder("XDG_CONFIG_HOME", ".config"),
                                    posix::XdgBaseFolder("XDG_STATE_HOME", ".local/state")}) {
    AddWithRealPath(programParents, folder);
  }

  std::vector<std::string> homes;
  AddWithRealPath(homes, posix::HomeFolder());
  ProtectedPlaces places(std::move(systemTrees), std::move(exceptions), std::move(kept), homes);
  places.SetProgramFolderParents(std::move(programParents));
  places.SetTrashFolders(CurrentTrashFolders());
  return places;
}

}  // namespace ostrel::platform
