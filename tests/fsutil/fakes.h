// Stand-ins for the platform services that the helpers ask.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/shell.h"
#include "platform/special_folders.h"

namespace ostrel::fsutil::test {

// Returns the same drives, in the given order, on every List call, so a test decides what the
// platform reports.
class FakeDrives : public platform::Drives {
 public:
  explicit FakeDrives(std::vector<platform::DriveRoot> drives) : drives_(std::move(drives)) {}
  std::vector<platform::DriveRoot> List() override { return drives_; }

 private:
  std::vector<platform::DriveRoot> drives_;
};

class FakeSpecialFolders : public platform::SpecialFolders {
 public:
  // Filled in by the tests; a name missing from the map reads as an empty string.
  std::map<std::string, std::string> userValues, commonValues;
  std::string windows, system, temp, systemTemp;
  // Every request, as "user:Name" or "common:Name", in call order.
  std::vector<std::string> asked;

  std::string ShellFolderValue(bool common, std::string_view valueName) override {
    // Recorded before the lookup, so requests for names that have no value show up as well.
    asked.push_back((common ? "common:" : "user:") + std::string(valueName));
    const auto& values = common ? commonValues : userValues;
    auto it = values.find(std::string(valueName));
    return it == values.end() ? std::string() : it->second;
  }
  std::string WindowsFolder() override { return windows; }
  std::string SystemFolder() override { return system; }
  std::string TempFolder() override { return temp; }
  std::string SystemTempFolder() override { return systemTemp; }
};

// A file system that holds exactly the folders named (without a trailing separator) and
// nothing else: for paths that the real one cannot make everywhere.
class FakeFolderSet : public platform::FileSystem {
 public:
  std::set<std::string> folders;

  bool FolderExists(const std::string& path) override {
    // The trailing separator is stripped first, so "x" and "x/" both match a stored "x".
    return folders.count(platform::WithoutTrailingSeparator(path)) != 0;
  }
  // Listing always fails and every deletion reports failure; only FolderExists looks at the set.
  bool List(const std::string&, std::string_view, platform::DirListing&) override {
    return false;
  }
  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string&,
                                                     const ostrel::platform::FileId&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  bool FileExists(const std::string&) override { return false; }
  // Paths come back unchanged, so what a test passes in is what it reads in the output.
  std::string FullPath(const std::string& path) override { return path; }
  std::unique_ptr<platform::FileReader> OpenRead(const std::string&) override { return nullptr; }
  bool ReadWholeFile(const std::string&, std::string&) override { return false; }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool CreateFolders(const std::string&) override { return false; }
};

// Gives every file the same type name and records, in order, each path whose properties were asked
// for and each address opened.
class FakeShell : public platform::Shell {
 public:
  std::string typeName;
  std::vector<std::string> shown, opened;

  std::string FileTypeName(const std::string&) override { return typeName; }
  void ShowProperties(const std::string& path) override { shown.push_back(path); }
  void OpenAddress(const std::string& address) override { opened.push_back(address); }
};

}  // namespace ostrel::fsutil::test
