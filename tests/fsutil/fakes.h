// Stand-ins for the platform services that the helpers ask.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/shell.h"
#include "platform/special_folders.h"

namespace ostrel::fsutil::test {

class FakeDrives : public platform::Drives {
 public:
  explicit FakeDrives(std::vector<platform::DriveRoot> drives) : drives_(std::move(drives)) {}
  std::vector<platform::DriveRoot> List() override { return drives_; }

 private:
  std::vector<platform::DriveRoot> drives_;
};

class FakeSpecialFolders : public platform::SpecialFolders {
 public:
  std::map<std::string, std::string> userValues, commonValues;
  std::string windows, system, temp, systemTemp;
  std::vector<std::string> asked;

  std::string ShellFolderValue(bool common, std::string_view valueName) override {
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

class FakeShell : public platform::Shell {
 public:
  std::string typeName;
  std::vector<std::string> shown, opened;

  std::string FileTypeName(const std::string&) override { return typeName; }
  void ShowProperties(const std::string& path) override { shown.push_back(path); }
  void OpenAddress(const std::string& address) override { opened.push_back(address); }
};

}  // namespace ostrel::fsutil::test
