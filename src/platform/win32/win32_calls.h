// The system calls that the Windows file system makes, behind virtual functions so a test can
// subclass Win32Calls and fail or bend single calls (set the last error and return the failure
// value, as the system would). The real implementation forwards each call unchanged.
#pragma once

#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

class Win32Calls {
 public:
  virtual ~Win32Calls() = default;

  virtual HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
  virtual BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
  virtual BOOL FindClose(HANDLE find);

  virtual DWORD GetFileAttributesA(const char* path);
  virtual BOOL SetFileAttributesA(const char* path, DWORD attributes);
  virtual DWORD GetFullPathNameA(const char* path, DWORD capacity, char* buffer);

  virtual HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                             DWORD flags);
  virtual BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);
  // The path the system names an open file or folder by (normalized, with its drive letter), in
  // UTF-16: the ANSI form would spell a character the code page lacks as "?" without a word.
  virtual DWORD GetFinalPathNameByHandleW(HANDLE file, wchar_t* buffer, DWORD capacity);
  virtual BOOL SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass,
                                          void* info, DWORD size);
  virtual BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read);
  virtual BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written);
  virtual BOOL FlushFileBuffers(HANDLE file);
  virtual BOOL CloseHandle(HANDLE handle);
  virtual BOOL LockFileEx(HANDLE file, DWORD flags, DWORD bytesLow, DWORD bytesHigh,
                          OVERLAPPED* overlapped);
  virtual BOOL UnlockFileEx(HANDLE file, DWORD bytesLow, DWORD bytesHigh, OVERLAPPED* overlapped);

  virtual BOOL DeleteFileA(const char* path);
  virtual BOOL RemoveDirectoryA(const char* path);
  virtual BOOL CreateDirectoryA(const char* path);
  virtual BOOL MoveFileExA(const char* from, const char* to, DWORD flags);

  // The drive of `root` ("C:\\") keeps a Recycle Bin: a fixed drive that the shell reports a
  // bin for (SHQueryRecycleBinW). Elsewhere the shell would delete instead of recycling.
  virtual bool HasRecycleBin(const char* root);
  // Moves one entry to the Recycle Bin through the shell (SHFileOperationW with FOF_ALLOWUNDO),
  // silently; 0 on success, as SHFileOperationW returns.
  virtual int RecycleEntry(const char* path);

  // The system's folders and the environment, where the protected places are read.
  virtual UINT GetWindowsDirectoryA(char* buffer, UINT capacity);
  virtual DWORD GetTempPathA(DWORD capacity, char* buffer);
  virtual DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD capacity);
};

}  // namespace ostrel::platform::win32
