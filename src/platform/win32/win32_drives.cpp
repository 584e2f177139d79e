/*
 * Lists the drive roots from C: to Z: that are fixed or removable, asking each letter's type
 * through a call that a test can replace with its own answers.
 */
#include "platform/win32/win32_drives.h"

#include <string>
#include <utility>

#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

std::optional<DriveKind> DriveKindOf(unsigned driveType) {
  switch (driveType) {
    case DRIVE_FIXED:
      return DriveKind::kFixed;
    case DRIVE_REMOVABLE:
      return DriveKind::kRemovable;
    default:
      return std::nullopt;
  }
}

Win32Drives::Win32Drives() : Win32Drives([](const char* root) { return ::GetDriveTypeA(root); }) {}

Win32Drives::Win32Drives(DriveTypeCall driveType) : driveType_(std::move(driveType)) {}

std::vector<DriveRoot> Win32Drives::List() {
  std::vector<DriveRoot> drives;
  // Only the kind is asked, never the medium: a removable drive without one is listed too.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::string root = {letter, ':', '\\'};
    if (const std::optional<DriveKind> kind = DriveKindOf(driveType_(root.c_str()))) {
      drives.push_back(DriveRoot{root, *kind});
    }
  }
  return drives;
}

}  // namespace ostrel::platform::win32
