// Shell links read through the shell-link object, made here with the same object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/services.h"
#include "platform/shortcut_target.h"
#include "platform/win32/com_support.h"
#include "platform/win32/windows_api.h"
#include "support/scratch_folder.h"
#include "support/win32_shell_link.h"

namespace ostrel::platform {
namespace {

// Saves a shell link at `linkPath` that names `target`.
void MakeShellLink(const std::string& linkPath, const std::string& target) {
  ASSERT_TRUE(test::MakeShellLink(linkPath, target)) << linkPath;
}

// Whether the calling thread is outside every COM apartment (joins one afresh, then leaves it).
bool ThreadHasNoApartment() {
  const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(joined)) CoUninitialize();
  return joined == S_OK;
}

class Win32ShortcutTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch_;
  std::unique_ptr<FileSystem> fileSystem_ = CreateNativeFileSystem();
  std::unique_ptr<ShortcutTargets> targets_ = CreateNativeShortcutTargets(*fileSystem_);
};

TEST_F(Win32ShortcutTest, LinkNamesItsTargetWhetherOrNotItExists) {
  const std::string existingFile = scratch_.MakeFile("Program/tool.exe", "MZ");
  const std::string existingFolder = scratch_.MakeFolder("Documents");
  const std::string missingFile = scratch_ / "Removed/old tool.exe";
  struct Case {
    const char* link;
    std::string target;
  };
  const Case cases[] = {
      {"tool.lnk", existingFile},
      {"documents.lnk", existingFolder},
      {"old tool.lnk", missingFile},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.link);
    const std::string link = scratch_ / item.link;
    MakeShellLink(link, item.target);
    const std::string before = test::ReadFile(link);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(targets_->Target(link), item.target);
    // Reading never repairs: the link file stays as it was, and so does the missing target.
    EXPECT_EQ(test::ReadFile(link), before);
  }
  EXPECT_FALSE(test::Exists(missingFile));
  EXPECT_FALSE(test::Exists(scratch_ / "Removed"));
}

TEST_F(Win32ShortcutTest, WhatIsNoLinkHasNoTarget) {
  const std::string text = scratch_.MakeFile("readme.lnk", "this is not a shell link\r\n");
  const std::string empty = scratch_.MakeFile("empty.lnk");
  // A link's header followed by nothing.
  const std::string truncated = scratch_.MakeFile(
      "truncated.lnk", std::string("\x4c\0\0\0\x01\x14\x02\0\0\0\0\0\xc0\0\0\0\0\0\0\x46", 20));
  const std::string folder = scratch_.MakeFolder("folder.lnk");
  for (const std::string& path :
       {text, empty, truncated, folder, scratch_ / "missing.lnk", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(targets_->Target(path), "");
  }
}

TEST_F(Win32ShortcutTest, ApartmentIsLeftAsItWasFound) {
  const std::string link = scratch_ / "tool.lnk";
  const std::string target = scratch_.MakeFile("tool.exe");
  MakeShellLink(link, target);

  // A thread without COM: the read joins an apartment for its own length only.
  std::thread plain([&] {
    EXPECT_EQ(targets_->Target(link), target);
    EXPECT_EQ(targets_->Target(scratch_ / "missing.lnk"), "");
    EXPECT_TRUE(ThreadHasNoApartment());
  });
  plain.join();

  // A thread in the multi-threaded apartment keeps it, and the read still works there.
  std::thread multi([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(targets_->Target(link), target);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);  // still in it
    CoUninitialize();
    CoUninitialize();
    EXPECT_TRUE(ThreadHasNoApartment());
  });
  multi.join();
}

}  // namespace
}  // namespace ostrel::platform
