/*
 * Builds the Windows implementations of the platform services, each newly allocated and owned by
 * what is returned; the file system and shell in Services come from the same factories callers can
 * use alone.
 */
#include "platform/services.h"

#include "platform/win32/win32_drives.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_special_folders.h"
#include "platform/win32/windows_shell.h"

namespace ostrel::platform {

std::unique_ptr<FileSystem> CreateNativeFileSystem() {
  return std::make_unique<win32::Win32FileSystem>();
}

std::unique_ptr<Shell> CreateNativeShell() {
  return std::make_unique<win32::WindowsShell>();
}

Services CreateNativeServices() {
  Services services;
  services.fileSystem = CreateNativeFileSystem();
  services.drives = std::make_unique<win32::Win32Drives>();
  services.specialFolders = std::make_unique<win32::Win32SpecialFolders>();
  services.shell = CreateNativeShell();
  return services;
}

}  // namespace ostrel::platform
