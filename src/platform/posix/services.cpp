/*
 * Builds the native POSIX services: file system, drives, special folders and a shell rooted at the
 * default MIME folders, each made new on every call.
 */
#include "platform/services.h"

#include "platform/posix/plain_shell.h"
#include "platform/posix/posix_drives.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_special_folders.h"

namespace ostrel::platform {

std::unique_ptr<FileSystem> CreateNativeFileSystem() {
  return std::make_unique<posix::PosixFileSystem>();
}

std::unique_ptr<Shell> CreateNativeShell() {
  return std::make_unique<posix::PlainShell>(posix::PlainShell::DefaultMimeRoots());
}

Services CreateNativeServices() {
  Services services;
  services.fileSystem = CreateNativeFileSystem();
  services.drives = std::make_unique<posix::PosixDrives>();
  services.specialFolders = std::make_unique<posix::PosixSpecialFolders>();
  // The shell comes from CreateNativeShell, so asking for the shell alone gives the same kind as
  // here.
  services.shell = CreateNativeShell();
  return services;
}

}  // namespace ostrel::platform
