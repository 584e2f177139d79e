// Writes of an INI file on Windows lock "<file>.lock" with LockFileEx from the read to the
// replacement, and go on without the lock when the system refuses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/win32/win32_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::win32 {
namespace {

using test::ScratchFolder;

// The size check comes first, so the offset cannot wrap when `text` is shorter than `end`.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Notes the calls of a write in order, as far as they concern the lock.
class RecordingCalls : public Win32Calls {
 public:
  HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags) override {
    // The real call is always made. The lock file's handle is remembered so that later calls on it
    // can be recognized. Config.ini is noted only when opened for reading.
    const HANDLE file = Win32Calls::CreateFileA(path, access, share, disposition, flags);
    if (EndsWith(path, ".lock")) {
      lockFile = file;
      steps.push_back("open lock");
    } else if (EndsWith(path, "Config.ini") && access == GENERIC_READ) {
      steps.push_back("open file");
    }
    return file;
  }
  BOOL LockFileEx(HANDLE file, DWORD flags, DWORD bytesLow, DWORD bytesHigh,
                  OVERLAPPED* overlapped) override {
    // Only exclusive locks on the lock file are noted. With refuseLock set, every lock call fails
    // with ERROR_LOCK_VIOLATION and never reaches the system.
    if (file == lockFile && (flags & LOCKFILE_EXCLUSIVE_LOCK) != 0) steps.push_back("lock");
    if (refuseLock) {
      ::SetLastError(ERROR_LOCK_VIOLATION);
      return FALSE;
    }
    return Win32Calls::LockFileEx(file, flags, bytesLow, bytesHigh, overlapped);
  }
  BOOL UnlockFileEx(HANDLE file, DWORD bytesLow, DWORD bytesHigh, OVERLAPPED* overlapped) override {
    if (file == lockFile) steps.push_back("unlock");
    return Win32Calls::UnlockFileEx(file, bytesLow, bytesHigh, overlapped);
  }
  BOOL MoveFileExA(const char* from, const char* to, DWORD flags) override {
    // Every move is noted, whatever its paths.
    steps.push_back("move");
    return Win32Calls::MoveFileExA(from, to, flags);
  }
  BOOL CloseHandle(HANDLE handle) override {
    if (handle == lockFile) {
      steps.push_back("close lock");
      lockFile = INVALID_HANDLE_VALUE;  // the system may give the same value to the next file
    }
    return Win32Calls::CloseHandle(handle);
  }

  HANDLE lockFile = INVALID_HANDLE_VALUE;
  bool refuseLock = false;
  std::vector<std::string> steps;
};

TEST(Win32IniLockTest, TheLockIsHeldFromTheReadToTheReplacement) {
  ScratchFolder scratch;
  const std::string path = scratch.MakeFile("Config.ini", "[Main]\r\nLang=Test\r\n");
  RecordingCalls calls;
  Win32FileSystem fs(calls);
  IniFile(path, fs).WriteString("Main", "Other", "1");
  // The lock is taken before the file is read and released only after the move has replaced the
  // file. Then the lock file is closed.
  EXPECT_EQ(calls.steps, (std::vector<std::string>{"open lock", "lock", "open file", "move",
                                                   "unlock", "close lock"}));
  EXPECT_TRUE(IniFile(path, fs).ValueExists("Main", "Other"));
  // The lock file stays on disk after the write.
  EXPECT_TRUE(test::Exists(path + ".lock"));
}

TEST(Win32IniLockTest, AWriteGoesOnWhenTheLockIsRefused) {
  ScratchFolder scratch;
  const std::string path = scratch.MakeFile("Config.ini", "[Main]\r\n");
  RecordingCalls calls;
  calls.refuseLock = true;
  Win32FileSystem fs(calls);
  IniFile(path, fs).WriteString("Main", "Key", "1");
  // With the lock refused, the lock file is closed at once and no unlock follows. The read and the
  // move still happen, and the value is written.
  EXPECT_EQ(calls.steps,
            (std::vector<std::string>{"open lock", "lock", "close lock", "open file", "move"}));
  EXPECT_EQ(IniFile(path, fs).ReadString("Main", "Key", ""), "1");
}

}  // namespace
}  // namespace ostrel::platform::win32
