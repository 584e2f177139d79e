// What the Quick clear and Full clear window tests share: a tool context over the real file
// system below a scratch folder (special folders and drives pointing there, English texts,
// the window thread's own dispatcher), and a file system that makes up a huge tree in memory.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/qt_dispatcher.h"
#include "lang/apply_language.h"
#include "platform/attributes.h"
#include "platform/drives.h"
#include "platform/posix/posix_file_system.h"
#include "platform/shell.h"
#include "platform/special_folders.h"
#include "platform/user_store.h"
#include "support/scratch_folder.h"
#include "tools/tool_context.h"

namespace ostrel::gui::test {

class ScratchSpecialFolders : public platform::SpecialFolders {
 public:
  std::map<std::string, std::string> userValues;
  std::string temp, systemTemp;
  std::string ShellFolderValue(bool common, std::string_view name) override {
    if (common) return {};
    auto found = userValues.find(std::string(name));
    return found == userValues.end() ? std::string() : found->second;
  }
  std::string WindowsFolder() override { return {}; }
  std::string SystemFolder() override { return {}; }
  std::string TempFolder() override { return temp; }
  std::string SystemTempFolder() override { return systemTemp; }
};

class ScratchDrives : public platform::Drives {
 public:
  std::vector<platform::DriveRoot> roots;
  std::vector<platform::DriveRoot> List() override { return roots; }
};

class ExtensionShell : public platform::Shell {
 public:
  std::vector<std::string> shown;
  std::string FileTypeName(const std::string& path) override {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? "File" : path.substr(dot + 1) + " file";
  }
  void ShowProperties(const std::string& path) override { shown.push_back(path); }
  void OpenAddress(const std::string&) override {}
};

// A tree of `folders` folders below `root`, each holding `files` files "fNNNNNN.tmp" of 1000
// bytes, made up in memory; every deletion succeeds and is counted.
class SyntheticFileSystem : public platform::FileSystem {
 public:
  SyntheticFileSystem(std::string root, int folders, int files)
      : root_(std::move(root)), folders_(folders), files_(files) {}

  std::size_t deleted = 0;

  bool List(const std::string& folder, std::string_view, platform::DirListing& entries) override {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path.push_back('/');
    const std::string root = root_ + "/";
    char name[24];
    if (path == root) {
      for (int i = 0; i < folders_; ++i) {
        std::snprintf(name, sizeof name, "d%05d", i);
        platform::DirEntry entry;
        entry.name = name;
        entry.attributes = platform::kAttrDirectory;
        entries.Add(std::move(entry));
      }
      return true;
    }
    if (path.rfind(root, 0) != 0 || path.find('/', root.size()) != path.size() - 1) return true;
    for (int i = 0; i < files_; ++i) {
      std::snprintf(name, sizeof name, "f%06d.tmp", i);
      platform::DirEntry entry;
      entry.name = name;
      entry.attributes = platform::kAttrArchive;
      entry.size = 1000;
      entries.Add(std::move(entry));
    }
    return true;
  }
  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string&,
                                                     const ostrel::platform::FileId&) override {
    ++deleted;
    return ostrel::platform::OutcomeOf(true);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  bool FileExists(const std::string&) override { return false; }
  bool FolderExists(const std::string& path) override { return path.rfind(root_, 0) == 0; }
  std::string FullPath(const std::string& path) override { return path; }
  std::unique_ptr<platform::FileReader> OpenRead(const std::string&) override { return nullptr; }
  bool ReadWholeFile(const std::string&, std::string&) override { return false; }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool CreateFolders(const std::string&) override { return false; }

 private:
  std::string root_;
  int folders_;
  int files_;
};

// A tool context below a scratch folder. `fileSystem` may be replaced before the first tool is
// made (the settings files always live in the scratch folder).
class ToolWorld {
 public:
  ToolWorld() {
    store = platform::CreateIniUserStore(scratch / "store/layout.ini", realFileSystem);
    language.langsFolder = scratch / "Langs";
    lang::ApplyLanguage(realFileSystem, language, "");
    UseFileSystem(realFileSystem);
  }

  ostrel::test::ScratchFolder scratch;
  platform::posix::PosixFileSystem realFileSystem;
  ScratchSpecialFolders folders;
  ScratchDrives drives;
  ExtensionShell shell;
  QtDispatcher dispatcher;
  std::unique_ptr<platform::UserStore> store;
  lang::LanguageState language;
  std::unique_ptr<tools::ToolContext> context;

  // Rebuilds the context over another file system (the store and Config.ini stay on disk).
  void UseFileSystem(platform::FileSystem& fs) {
    context =
        std::make_unique<tools::ToolContext>(tools::ToolContext{fs,
                                                                shell,
                                                                folders,
                                                                drives,
                                                                dispatcher,
                                                                *store,
                                                                language,
                                                                scratch / "settings/Config.ini",
                                                                scratch / "settings/ignore.ini",
                                                                {},
                                                                false});
  }
};

}  // namespace ostrel::gui::test
