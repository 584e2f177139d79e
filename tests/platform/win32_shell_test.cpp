// The shell's type names, and what property sheets and addresses ask the shell to run (a
// recorder stands in for it: they would open windows of the system).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/windows_api.h"
#include "platform/win32/windows_shell.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

TEST(Win32ShellTest, TextFilesShareTheShellsTypeName) {
  test::ScratchFolder scratch;
  const std::string first = scratch.MakeFile("notes.txt", "a");
  const std::string second = scratch.MakeFile("sub/readme.txt", "b");
  const std::string folder = scratch.MakeFolder("folder.txt");
  WindowsShell shell;
  const std::string typeName = shell.FileTypeName(first);
  EXPECT_FALSE(typeName.empty());
  EXPECT_LT(typeName.size(), 80u);
  EXPECT_EQ(typeName.find('\0'), std::string::npos);
  EXPECT_EQ(shell.FileTypeName(second), typeName);
  // The shell looks at the entry itself: a folder is no text file, whatever its name.
  const std::string folderType = shell.FileTypeName(folder);
  EXPECT_FALSE(folderType.empty());
  EXPECT_NE(folderType, typeName);
}

TEST(Win32ShellTest, TypeNameIsAskedOnAnyThread) {
  test::ScratchFolder scratch;
  const std::string file = scratch.MakeFile("notes.txt");
  WindowsShell shell;
  const std::string onThisThread = shell.FileTypeName(file);
  std::string onWorker;
  bool apartmentLeft = false;
  std::thread worker([&] {
    onWorker = shell.FileTypeName(file);
    // The call joined a COM apartment for its own length only: joining afresh is a first join.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(joined)) CoUninitialize();
    apartmentLeft = joined == S_OK;
  });
  worker.join();
  EXPECT_EQ(onWorker, onThisThread);
  EXPECT_TRUE(apartmentLeft);
}

TEST(Win32ShellTest, NothingToDescribeGivesNoTypeName) {
  test::ScratchFolder scratch;
  WindowsShell shell;
  EXPECT_EQ(shell.FileTypeName(""), "");
  EXPECT_EQ(shell.FileTypeName(scratch / "missing.txt"), "");
}

// What the shell would be asked to run is recorded, not run: an empty path or address asks
// for nothing, the others for the property sheet and the default action.
TEST(Win32ShellTest, EmptyPathsAndAddressesAreIgnored) {
  std::vector<std::string> requests;
  WindowsShell shell([&](const std::string& verb, const std::string& target) {
    requests.push_back(verb + "|" + target);
  });
  shell.ShowProperties("");
  shell.OpenAddress("");
  EXPECT_TRUE(requests.empty());
  shell.ShowProperties("C:\\notes.txt");
  shell.OpenAddress("https://example.org/");
  EXPECT_EQ(requests,
            (std::vector<std::string>{"properties|C:\\notes.txt", "|https://example.org/"}));
}

}  // namespace
}  // namespace ostrel::platform::win32
