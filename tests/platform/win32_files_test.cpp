// Reading, replacing and creating files and folders on Windows, existence tests and full paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/services.h"
#include "platform/win32/win32_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

using test::Exists;
using test::ScratchFolder;

// Lists every entry of `folder` with the mask "*" and keeps only the names, in listing order. A
// failed listing counts as a test failure.
std::vector<std::string> NamesIn(FileSystem& fs, const std::string& folder) {
  platform::DirListing entries;
  EXPECT_TRUE(fs.List(folder, "*", entries));
  std::vector<std::string> names;
  for (const platform::ListedEntry entry : entries) names.emplace_back(entry.name);
  return names;
}

// Each test gets a new scratch folder and a Win32FileSystem that uses the default system calls.
class Win32FilesTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  Win32FileSystem fs;
};

// The first write creates the file. The second write reaches the same file through a forward-slash
// spelling and writes a 1 MiB body (1 << 20 bytes). The third writes an empty body. The final
// listing must hold only Config.ini, so none of the three replacements leaves a temporary file
// behind.
TEST_F(Win32FilesTest, ReplaceFileCreatesAndReplacesLeavingNoTemporaryFile) {
  const std::string path = scratch / "Config.ini";
  EXPECT_TRUE(fs.ReplaceFile(path, "first"));
  EXPECT_EQ(test::ReadFile(path), "first");
  const std::string big(1 << 20, 'x');
  EXPECT_TRUE(fs.ReplaceFile(scratch.path() + "/Config.ini", big));
  EXPECT_EQ(test::ReadFile(path), big);
  EXPECT_TRUE(fs.ReplaceFile(path, ""));
  EXPECT_EQ(test::ReadFile(path), "");
  EXPECT_EQ(NamesIn(fs, scratch.path()), std::vector<std::string>{"Config.ini"});
}

TEST_F(Win32FilesTest, ReplaceFileKeepsTheHiddenMark) {
  const std::string path = scratch.MakeFile("hidden.ini", "old");
  // Setting the hidden mark and reading it back shows whether this disk stores it. If it does not,
  // there is nothing to test.
  if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN) ||
      (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0) {
    GTEST_SKIP() << "this disk keeps no hidden mark";
  }
  EXPECT_TRUE(fs.ReplaceFile(path, "new"));
  EXPECT_EQ(test::ReadFile(path), "new");
  EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Each of these writes must fail and leave the disk as it was: a read-only file, a missing parent
// folder, a folder, a folder path ending in a backslash, and the empty path.
TEST_F(Win32FilesTest, ReplaceFileRefusesWhatItMustNotWrite) {
  const std::string readonly = scratch.MakeFile("readonly.ini", "keep");
  ASSERT_TRUE(SetFileAttributesA(readonly.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(fs.ReplaceFile(readonly, "new"));
  EXPECT_EQ(test::ReadFile(readonly), "keep");
  EXPECT_FALSE(fs.ReplaceFile(scratch / "missing/folder/x.ini", "new"));
  EXPECT_FALSE(fs.ReplaceFile(scratch.MakeFolder("folder"), "new"));
  EXPECT_FALSE(fs.ReplaceFile(scratch / "folder\\", "new"));
  EXPECT_FALSE(fs.ReplaceFile("", "new"));
  // Clears the read-only mark so the scratch folder can be removed.
  SetFileAttributesA(readonly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Fails one step of the replacement.
class FailingStep : public Win32Calls {
 public:
  // Only the chosen step fails; every other call goes to the real system through the Win32Calls
  // base.
  enum class Step { kWrite, kFlush, kClose, kMove };
  explicit FailingStep(Step step) : step_(step) {}

  BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written) override {
    if (step_ == Step::kWrite) return Fail(ERROR_DISK_FULL);
    return Win32Calls::WriteFile(file, buffer, count, written);
  }
  BOOL FlushFileBuffers(HANDLE file) override {
    if (step_ == Step::kFlush) return Fail(ERROR_IO_DEVICE);
    return Win32Calls::FlushFileBuffers(file);
  }
  BOOL CloseHandle(HANDLE handle) override {
    // The handle is really closed first; only the reported result is turned into a failure.
    const BOOL closed = Win32Calls::CloseHandle(handle);
    return step_ == Step::kClose ? Fail(ERROR_IO_DEVICE) : closed;
  }
  BOOL MoveFileExA(const char* from, const char* to, DWORD flags) override {
    if (step_ == Step::kMove) return Fail(ERROR_ACCESS_DENIED);
    return Win32Calls::MoveFileExA(from, to, flags);
  }

 private:
  // Sets the last error as a failing system call would, so code that reads GetLastError sees it.
  static BOOL Fail(DWORD error) {
    ::SetLastError(error);
    return FALSE;
  }
  Step step_;
};

TEST_F(Win32FilesTest, AFailedStepLeavesTheOldFileWholeAndNoTemporaryFile) {
  using Step = FailingStep::Step;
  const std::string path = scratch.MakeFile("Config.ini", "old contents");
  // Each step fails in turn against the same file, with a new FailingStep and Win32FileSystem each
  // time.
  for (Step step : {Step::kWrite, Step::kFlush, Step::kClose, Step::kMove}) {
    FailingStep calls(step);
    Win32FileSystem failing(calls);
    EXPECT_FALSE(failing.ReplaceFile(path, "new contents")) << static_cast<int>(step);
    EXPECT_EQ(test::ReadFile(path), "old contents") << static_cast<int>(step);
    // The listing uses the fixture's fs, whose calls all reach the system, so the check does not
    // go through the failing calls.
    EXPECT_EQ(NamesIn(fs, scratch.path()), std::vector<std::string>{"Config.ini"})
        << static_cast<int>(step);
  }
}

// Wine makes no symbolic links: these calls report `link` as one that points at `target`.
class PretendLink : public Win32Calls {
 public:
  // `link` is an ordinary file; only these overrides make it look like a link. With `dangling`,
  // opening the link fails as if its target were missing.
  PretendLink(std::string link, std::string target, bool dangling = false)
      : link_(std::move(link)), target_(std::move(target)), dangling_(dangling) {}

  DWORD GetFileAttributesA(const char* path) override {
    const DWORD attributes = Win32Calls::GetFileAttributesA(path);
    // `path` is compared as text against the std::string, so only the exact link path gets the
    // reparse bit.
    return path == link_ ? attributes | FILE_ATTRIBUTE_REPARSE_POINT : attributes;
  }
  HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags) override {
    // Opens of any other path go straight through. Opens of the link are redirected, so the handle
    // refers to the target file.
    if (path != link_) return Win32Calls::CreateFileA(path, access, share, disposition, flags);
    if (dangling_) {
      ::SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    return Win32Calls::CreateFileA(target_.c_str(), access, share, disposition, flags);
  }
  DWORD GetFinalPathNameByHandleW(HANDLE file, wchar_t* buffer, DWORD capacity) override {
    const DWORD length = Win32Calls::GetFinalPathNameByHandleW(file, buffer, capacity);
    // A failure (0) or a buffer too small (length at least capacity) passes through unchanged.
    if (length == 0 || length >= capacity) return length;
    // The system's answer carries the long-path prefix.
    const std::u16string answer = NativeToUtf16("\\\\?\\" + target_);
    // As the system does, a buffer that is too small yields the size needed, including the
    // terminating null.
    if (answer.size() >= capacity) return static_cast<DWORD>(answer.size() + 1);
    std::copy(answer.begin(), answer.end(), buffer);
    buffer[answer.size()] = L'\0';
    return static_cast<DWORD>(answer.size());
  }

 private:
  std::string link_, target_;
  bool dangling_;
};

// Replacing through the link must write the target and leave the link file unchanged. Afterwards
// dotfiles must hold only Config.ini, so no temporary file is left beside the target.
TEST_F(Win32FilesTest, ReplaceFileWritesThroughALinkedSettingsFile) {
  const std::string target = scratch.MakeFile("dotfiles/Config.ini", "old");
  const std::string link = scratch.MakeFile("Config.ini", "the link itself");
  PretendLink calls(link, target);
  Win32FileSystem linked(calls);
  EXPECT_TRUE(linked.ReplaceFile(link, "new"));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_EQ(test::ReadFile(link), "the link itself");
  EXPECT_EQ(NamesIn(fs, scratch / "dotfiles"), std::vector<std::string>{"Config.ini"});

  PretendLink danglingCalls(link, target, true);
  Win32FileSystem dangling(danglingCalls);
  // A dangling link makes the write fail, and neither file changes.
  EXPECT_FALSE(dangling.ReplaceFile(link, "newer"));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_EQ(test::ReadFile(link), "the link itself");
}

// Existence checks follow the link: a link to a folder is a folder and not a file, and a dangling
// link is neither.
TEST_F(Win32FilesTest, ExistenceFollowsLinks) {
  const std::string folder = scratch.MakeFolder("folder");
  const std::string link = scratch.MakeFile("link", "");
  PretendLink toFolder(link, folder);
  Win32FileSystem throughFolderLink(toFolder);
  EXPECT_TRUE(throughFolderLink.FolderExists(link));
  EXPECT_FALSE(throughFolderLink.FileExists(link));
  PretendLink dangling(link, folder, true);
  Win32FileSystem throughDanglingLink(dangling);
  EXPECT_FALSE(throughDanglingLink.FolderExists(link));
  EXPECT_FALSE(throughDanglingLink.FileExists(link));
}

TEST_F(Win32FilesTest, ReadsFilesButNoDevice) {
  // The contents hold a NUL byte, so reading must not stop there.
  const std::string file = scratch.MakeFile("data.bin", std::string("a\0b", 3));
  std::string contents;
  EXPECT_TRUE(fs.ReadWholeFile(scratch.path() + "/data.bin", contents));
  EXPECT_EQ(contents, std::string("a\0b", 3));
  auto reader = fs.OpenRead(file);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Size(), 3);
  char buffer[2];
  // Three bytes read in chunks of two give 2, then the remaining 1, then 0 at the end.
  EXPECT_EQ(reader->Read(buffer, 2), 2);
  EXPECT_EQ(reader->Read(buffer, 2), 1);
  EXPECT_EQ(reader->Read(buffer, 2), 0);

  // Another program writing the file does not keep it from being read.
  const HANDLE writer = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fs.ReadWholeFile(file, contents));
  CloseHandle(writer);

  // The devices NUL and CON, a missing file, a folder and the empty path must all fail. After the
  // successful read above, each failed read must also leave `contents` empty.
  for (const std::string& path : {std::string("NUL"), std::string("CON"), scratch / "missing",
                                  scratch.path(), std::string()}) {
    EXPECT_EQ(fs.OpenRead(path), nullptr) << path;
    EXPECT_FALSE(fs.ReadWholeFile(path, contents)) << path;
    EXPECT_TRUE(contents.empty());
  }
}

TEST_F(Win32FilesTest, ExistenceTests) {
  const std::string file = scratch.MakeFile("file");
  const std::string folder = scratch.MakeFolder("folder");
  struct Case {
    std::string path;
    bool file;
    bool folder;
  };
  // A folder keeps counting as a folder with a trailing backslash or slash, but a file with a
  // trailing backslash is neither. Wildcards never match, and the empty path is neither.
  const Case cases[] = {
      {file, true, false},
      {scratch.path() + "/file", true, false},
      {folder, false, true},
      {folder + "\\", false, true},
      {scratch.path() + "/folder/", false, true},
      {file + "\\", false, false},
      {scratch / "missing", false, false},
      {scratch / "fil?", false, false},
      {scratch / "*", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs.FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(fs.FolderExists(c.path), c.folder) << c.path;
  }
}

TEST_F(Win32FilesTest, FullPathFoldsDotsAndSeparators) {
  struct Case {
    const char* path;
    const char* full;
  };
  // ".." above the root stays at the root, so "C:\..\.." folds to "C:\". Slashes become
  // backslashes and a trailing separator is kept.
  const Case cases[] = {
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"C:/a/b/", "C:\\a\\b\\"},
      {"C:\\..\\..", "C:\\"},
      {"C:\\", "C:\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fs.FullPath(c.path), c.full) << c.path;
  char current[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, current), 0u);
  // A relative path is resolved against the current directory.
  EXPECT_EQ(fs.FullPath("x/y"), fs.FullPath(std::string(current) + "\\x\\y"));
}

TEST_F(Win32FilesTest, CreateFoldersMakesTheMissingParents) {
  const std::string deep = scratch / "a/b/c/d";
  // A trailing backslash is accepted, and all four missing levels are made.
  EXPECT_TRUE(fs.CreateFolders(deep + "\\"));
  EXPECT_TRUE(fs.FolderExists(deep));
  EXPECT_TRUE(fs.CreateFolders(deep));  // already there
  EXPECT_TRUE(fs.CreateFolders(scratch.path() + "/e/f"));
  EXPECT_TRUE(fs.FolderExists(scratch / "e/f"));
  const std::string file = scratch.MakeFile("file");
  // A file in the place of a parent folder makes it fail. The empty path fails, and an existing
  // root succeeds.
  EXPECT_FALSE(fs.CreateFolders(file + "\\sub"));
  EXPECT_FALSE(fs.CreateFolders(""));
  EXPECT_TRUE(fs.CreateFolders("C:\\"));
}

TEST_F(Win32FilesTest, TheNativeFileSystemIsTheWindowsOne) {
  scratch.MakeFile("one.txt");
  const std::unique_ptr<FileSystem> native = CreateNativeFileSystem();
  // The native file system must be a Win32FileSystem, and it must see the real scratch folder.
  ASSERT_NE(dynamic_cast<Win32FileSystem*>(native.get()), nullptr);
  EXPECT_EQ(NamesIn(*native, scratch.path()), std::vector<std::string>{"one.txt"});
}

}  // namespace
}  // namespace ostrel::platform::win32
