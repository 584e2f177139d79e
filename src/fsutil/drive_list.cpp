#include "fsutil/drive_list.h"

#include "platform/path.h"

namespace ostrel::fsutil {
namespace {

using platform::DriveKind;
using platform::DriveRoot;
using platform::kPathSeparator;

constexpr bool kDriveLetters = kPathSeparator == '\\';
constexpr std::string_view kItemSeparator = " - ";

// The drive as an item shows it: the letter of "C:\", or the whole mount path.
std::string DriveName(const std::string& root) {
  if (kDriveLetters) return root.substr(0, 1);
  return root;
}

// A Location text separates its roots with ';', so a root that holds one cannot be searched.
bool FitsInLocation(const std::string& root) {
  return root.find(';') == std::string::npos;
}

std::string LocationItem(const std::string& root) {
  return platform::WithTrailingSeparator(root) + ";";
}

// The root of an item made by hand: the text before " - " (on Windows its first character,
// the drive letter).
std::string RootOfText(const std::string& text) {
  if (text.empty()) return {};
  if (kDriveLetters) return text.substr(0, 1) + ":" + kPathSeparator;
  return text.substr(0, text.find(kItemSeparator));
}

// Fixed drives first, then removable ones, as the two passes over the letters give them.
template <class Visit>
void ForEachDrive(platform::Drives& drives, bool fixed, bool removable, Visit visit) {
  const std::vector<DriveRoot> all = drives.List();
  if (fixed) {
    for (const DriveRoot& drive : all) {
      if (drive.kind == DriveKind::kFixed) visit(drive);
    }
  }
  if (removable) {
    for (const DriveRoot& drive : all) {
      if (drive.kind == DriveKind::kRemovable) visit(drive);
    }
  }
}

}  // namespace

CheckList GetDriveList(platform::Drives& drives, bool fixed, bool removable,
                       const DriveTypeWords& words) {
  CheckList items;
  ForEachDrive(drives, fixed, removable, [&](const DriveRoot& drive) {
    const std::string& word =
        drive.kind == DriveKind::kFixed ? words.localDisk : words.removableDisk;
    items.push_back(CheckListItem{DriveName(drive.root) + std::string(kItemSeparator) + word, false,
                                  drive.root});
  });
  return items;
}

void CheckAllItems(CheckList& items) {
  for (CheckListItem& item : items) item.checked = true;
}

std::vector<std::string> CheckedDriveRoots(const CheckList& items) {
  std::vector<std::string> roots;
  for (const CheckListItem& item : items) {
    if (!item.checked) continue;
    const std::string root = item.root.empty() ? RootOfText(item.text) : item.root;
    if (!root.empty()) roots.push_back(platform::WithTrailingSeparator(root));
  }
  return roots;
}

std::vector<std::string> AllDriveRoots(platform::Drives& drives, bool fixed, bool removable) {
  std::vector<std::string> roots;
  ForEachDrive(drives, fixed, removable, [&](const DriveRoot& drive) {
    roots.push_back(platform::WithTrailingSeparator(drive.root));
  });
  return roots;
}

std::string GetCheckedDrives(const CheckList& items) {
  std::string location;
  for (const CheckListItem& item : items) {
    if (!item.checked) continue;
    const std::string root = item.root.empty() ? RootOfText(item.text) : item.root;
    if (!root.empty() && FitsInLocation(root)) location += LocationItem(root);
  }
  return location;
}

std::string GetAllDrives(platform::Drives& drives, bool fixed, bool removable) {
  std::string location;
  ForEachDrive(drives, fixed, removable, [&](const DriveRoot& drive) {
    if (FitsInLocation(drive.root)) location += LocationItem(drive.root);
  });
  return location;
}

}  // namespace ostrel::fsutil
