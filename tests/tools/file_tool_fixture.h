// A scratch world for the Quick clear and Full clear tests: the real file system below a
// scratch folder, special folders and drives that point into it, a shell whose type names can
// be counted (and held up, to stop a scan at a known file), a queue dispatcher that the test
// pumps, the per-user store and Config.ini in the scratch folder, and English texts.
#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lang/apply_language.h"
#include "platform/dispatcher.h"
#include "platform/drives.h"
#include "platform/path.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "platform/special_folders.h"
#include "platform/user_store.h"
#include "support/native_path.h"
#include "support/scratch_folder.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

namespace ostrel::tools::tests {

class FakeSpecialFolders : public platform::SpecialFolders {
 public:
  std::map<std::string, std::string> userValues;  // "Cache", "Recent", ...
  std::string temp;
  std::string systemTemp;

  std::string ShellFolderValue(bool common, std::string_view valueName) override {
    if (common) return {};
    auto found = userValues.find(std::string(valueName));
    return found == userValues.end() ? std::string() : found->second;
  }
  std::string WindowsFolder() override { return {}; }
  std::string SystemFolder() override { return {}; }
  std::string TempFolder() override { return temp; }
  std::string SystemTempFolder() override { return systemTemp; }
};

class FakeDrives : public platform::Drives {
 public:
  std::vector<platform::DriveRoot> roots;
  std::vector<platform::DriveRoot> List() override { return roots; }
};

// Type names by extension ("type of log"); counts the questions. A file whose name is `holdAt`
// holds the asking thread (the scan's worker) until Release, after telling WaitUntilHeld.
class TestShell : public platform::Shell {
 public:
  std::string holdAt;
  std::vector<std::string> propertiesShown;
  std::vector<std::string> asked;  // the paths whose type was asked

  std::string FileTypeName(const std::string& path) override {
    std::unique_lock lock(mutex_);
    ++questions_;
    asked.push_back(path);
    const std::string name = path.substr(path.rfind(platform::kPathSeparator) + 1);
    if (!holdAt.empty() && name == holdAt) {
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    }
    const std::size_t dot = name.rfind('.');
    return "type of " + (dot == std::string::npos ? std::string("none") : name.substr(dot + 1));
  }
  void ShowProperties(const std::string& path) override { propertiesShown.push_back(path); }
  void OpenAddress(const std::string&) override {}

  std::size_t Questions() {
    std::lock_guard lock(mutex_);
    return questions_;
  }
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(20), [this] { return held_; }));
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t questions_ = 0;
  bool held_ = false;
  bool released_ = false;
};

// Writes down what the logic tells the window, and checks that the Begin/End pairs match the
// rows the logic holds.
class RecordingListener : public ResultListListener {
 public:
  std::function<std::size_t()> rowCount;  // the logic's rows
  std::size_t appendedRows = 0;
  int resets = 0;
  int changes = 0;
  std::vector<std::string> failures;
  std::function<void()> onChange;

  void BeginAppendRows(std::size_t first, std::size_t count) override {
    EXPECT_EQ(first, rowCount());
    pendingCount_ = count;
  }
  void EndAppendRows() override {
    appendedRows += pendingCount_;
    EXPECT_EQ(appendedRows, rowCount());
  }
  void BeginResetRows() override { ++resets; }
  void EndResetRows() override { appendedRows = rowCount(); }
  void StateChanged() override {
    ++changes;
    if (onChange) onChange();
  }
  void SearchFailed(const std::string& message) override { failures.push_back(message); }

 private:
  std::size_t pendingCount_ = 0;
};

// The path whose type the tools ask the shell about for the first file of an extension: on
// Windows the file itself, on POSIX a neutral name with the file's extension (so no file's own
// name decides the type of the others).
inline std::string TypeAskedFor(const std::string& firstFile) {
#ifdef _WIN32
  return firstFile;
#else
  const std::size_t separator = firstFile.rfind('/') + 1;
  const std::size_t dot = firstFile.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot >= separator;
  return firstFile.substr(0, separator) + "file" + (hasExtension ? firstFile.substr(dot) : "");
#endif
}

class FileToolFixture : public ::testing::Test {
 protected:
  FileToolFixture() {
    language.langsFolder = scratch / "Langs";
    // The main window's run fills the shared texts (English defaults: no language file).
    lang::ApplyLanguage(fs, language, "");
  }

  // Pumps the dispatcher until `busy` turns false, then runs what is left.
  template <typename Tool>
  void WaitForScan(Tool& tool) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (tool.Busy() && std::chrono::steady_clock::now() < deadline) {
      dispatcher.WaitAndRun(std::chrono::milliseconds(5));
    }
    dispatcher.RunPending();
    ASSERT_FALSE(tool.Busy());
  }

  void WriteConfig(const std::string& text) { scratch.MakeFile("settings/Config.ini", text); }
  void WriteIgnore(const std::string& text) { scratch.MakeFile("settings/ignore.ini", text); }

  // Makes a folder that the platform counts as hidden below `parent` (relative to the scratch
  // folder, with "/"): a dot-name on POSIX, the hidden attribute on Windows. Returns the new
  // folder's relative path.
  std::string MakeHiddenFolder(const std::string& parent, const std::string& name) {
#ifdef _WIN32
    const std::string relative = parent + "/" + name;
    EXPECT_TRUE(SetFileAttributesA(scratch.MakeFolder(relative).c_str(), FILE_ATTRIBUTE_HIDDEN));
#else
    const std::string relative = parent + "/." + name;
    scratch.MakeFolder(relative);
#endif
    return relative;
  }

  ostrel::test::ScratchFolder scratch;
  std::unique_ptr<platform::FileSystem> fsOwner = platform::CreateNativeFileSystem();
  platform::FileSystem& fs = *fsOwner;
  FakeSpecialFolders folders;
  FakeDrives drives;
  TestShell shell;
  platform::QueueDispatcher dispatcher;
  std::unique_ptr<platform::UserStore> store =
      platform::CreateIniUserStore(scratch / "store/layout.ini", fs);
  lang::LanguageState language;
  std::string configIni = scratch / "settings/Config.ini";
  std::string ignoreIni = scratch / "settings/ignore.ini";
  ToolContext context{fs,       shell,     folders,   drives, dispatcher, *store,
                      language, configIni, ignoreIni, {},     false};
};

}  // namespace ostrel::tools::tests
