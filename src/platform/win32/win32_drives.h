// The drives C: to Z: with the kind the system reports for each root: fixed disks and removable
// drives are listed, every other kind (optical, network, RAM disks, unknown) is left out, and
// so are A: and B:. The system call can be replaced so that tests run on drive tables of their
// own.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/drives.h"

namespace ostrel::platform::win32 {

// The drive kind of a drive type of the system (DRIVE_FIXED, ...); nullopt for the kinds that
// are no drives of the program.
std::optional<DriveKind> DriveKindOf(unsigned driveType);

class Win32Drives final : public Drives {
 public:
  // `driveType` answers as GetDriveTypeA does for a root such as "C:\".
  using DriveTypeCall = std::function<unsigned(const char* root)>;

  Win32Drives();
  explicit Win32Drives(DriveTypeCall driveType);

  // Every fixed and removable drive in letter order.
  std::vector<DriveRoot> List() override;

 private:
  DriveTypeCall driveType_;
};

}  // namespace ostrel::platform::win32
