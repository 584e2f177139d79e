// The drive check-list of Full clear, and the drive roots and Location texts of the drive
// searches.
#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"

namespace ostrel::fsutil {

// The drive-type words of the current language; the defaults are the English texts.
struct DriveTypeWords {
  std::string localDisk = "Local disk";
  std::string removableDisk = "Removable disk";
};

// One line of a check-list as the window shows it. `root` is the drive's root when the item
// was made by GetDriveList; GetCheckedDrives prefers it to the text, so a mount path that
// itself holds " - " still yields the right root.
struct CheckListItem {
  std::string text;
  bool checked = false;
  std::string root;

  friend bool operator==(const CheckListItem&, const CheckListItem&) = default;
};

using CheckList = std::vector<CheckListItem>;

// The drive items, unchecked: "<drive> - <type word>", fixed drives first, then removable
// ones, each group in the platform's order. The drive is the letter on Windows and the mount
// path on POSIX.
CheckList GetDriveList(platform::Drives& drives, bool fixed, bool removable,
                       const DriveTypeWords& words = {});

// Checks every item.
void CheckAllItems(CheckList& items);

// The roots of the checked items in list order, each ending with the separator; the folders a
// scan starts from, handed to the engine as they are (a root may hold ';').
std::vector<std::string> CheckedDriveRoots(const CheckList& items);

// The roots of every drive of the requested kinds, fixed first, each ending with the separator.
std::vector<std::string> AllDriveRoots(platform::Drives& drives, bool fixed, bool removable);

// The Location text of the checked items in list order ("C:\;E:\;" or "/;/home/;"); empty
// when none is checked.
std::string GetCheckedDrives(const CheckList& items);

// The Location text of every drive of the requested kinds, fixed first.
std::string GetAllDrives(platform::Drives& drives, bool fixed, bool removable);

}  // namespace ostrel::fsutil
