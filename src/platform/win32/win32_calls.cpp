/*
 * Forwards each Win32Calls method to the system call of the same name, filling in the arguments
 * the interface leaves out: no security attributes, no template file, no overlapped structure, a
 * zero reserved word. The two Recycle Bin methods use the shell's wide-character calls, converting
 * the program's ANSI path to UTF-16 first.
 */
#include "platform/win32/win32_calls.h"

#include <string>

namespace ostrel::platform::win32 {

HANDLE Win32Calls::FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  return ::FindFirstFileA(pattern, data);
}

BOOL Win32Calls::FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
  return ::FindNextFileA(find, data);
}

BOOL Win32Calls::FindClose(HANDLE find) {
  return ::FindClose(find);
}

DWORD Win32Calls::GetFileAttributesA(const char* path) {
  return ::GetFileAttributesA(path);
}

BOOL Win32Calls::SetFileAttributesA(const char* path, DWORD attributes) {
  return ::SetFileAttributesA(path, attributes);
}

DWORD Win32Calls::GetFullPathNameA(const char* path, DWORD capacity, char* buffer) {
  // No pointer to the file-name part is asked for; callers receive only the full path.
  return ::GetFullPathNameA(path, capacity, buffer, nullptr);
}

HANDLE Win32Calls::CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                               DWORD flags) {
  return ::CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
}

BOOL Win32Calls::GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  return ::GetFileInformationByHandle(file, info);
}

DWORD Win32Calls::GetFinalPathNameByHandleW(HANDLE file, wchar_t* buffer, DWORD capacity) {
  // FILE_NAME_NORMALIZED asks for the normalized name rather than the name the file was opened by.
  return ::GetFinalPathNameByHandleW(file, buffer, capacity, FILE_NAME_NORMALIZED);
}

BOOL Win32Calls::SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass,
                                            void* info, DWORD size) {
  return ::SetFileInformationByHandle(file, infoClass, info, size);
}

BOOL Win32Calls::ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read) {
  return ::ReadFile(file, buffer, count, read, nullptr);
}

BOOL Win32Calls::WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written) {
  return ::WriteFile(file, buffer, count, written, nullptr);
}

BOOL Win32Calls::FlushFileBuffers(HANDLE file) {
  return ::FlushFileBuffers(file);
}

BOOL Win32Calls::CloseHandle(HANDLE handle) {
  return ::CloseHandle(handle);
}

BOOL Win32Calls::LockFileEx(HANDLE file, DWORD flags, DWORD bytesLow, DWORD bytesHigh,
                            OVERLAPPED* overlapped) {
  // The reserved argument must be 0; the range starts at the offset held in the OVERLAPPED
  // structure and spans bytesHigh:bytesLow bytes.
  return ::LockFileEx(file, flags, 0, bytesLow, bytesHigh, overlapped);
}

BOOL Win32Calls::UnlockFileEx(HANDLE file, DWORD bytesLow, DWORD bytesHigh,
                              OVERLAPPED* overlapped) {
  return ::UnlockFileEx(file, 0, bytesLow, bytesHigh, overlapped);
}

BOOL Win32Calls::DeleteFileA(const char* path) {
  return ::DeleteFileA(path);
}

BOOL Win32Calls::RemoveDirectoryA(const char* path) {
  return ::RemoveDirectoryA(path);
}

BOOL Win32Calls::CreateDirectoryA(const char* path) {
  return ::CreateDirectoryA(path, nullptr);
}

BOOL Win32Calls::MoveFileExA(const char* from, const char* to, DWORD flags) {
  return ::MoveFileExA(from, to, flags);
}

namespace {

// The program's ANSI path in UTF-16, for the shell's wide-only calls.
std::wstring Wide(const char* path) {
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  if (::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), needed) <= 0) return {};
  wide.resize(static_cast<std::size_t>(needed - 1));
  return wide;
}

}  // namespace

bool Win32Calls::HasRecycleBin(const char* root) {
  const std::wstring wide = Wide(root);
  // Only a fixed drive is asked about its bin; a removable or network drive counts as having none.
  if (wide.empty() || ::GetDriveTypeW(wide.c_str()) != DRIVE_FIXED) return false;
  SHQUERYRBINFO info{};
  info.cbSize = sizeof info;
  return ::SHQueryRecycleBinW(wide.c_str(), &info) == S_OK;
}

int Win32Calls::RecycleEntry(const char* path) {
  std::wstring from = Wide(path);
  if (from.empty()) return ERROR_INVALID_NAME;
  // pFrom is a list of null-terminated paths closed by an extra null; c_str supplies the second
  // one after the one pushed here.
  from.push_back(L'\0');  // the list of paths ends with an empty one
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  // FOF_WANTNUKEWARNING: should the shell find no bin after all, it asks instead of deleting.
  operation.fFlags =
      FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
  const int result = ::SHFileOperationW(&operation);
  // SHFileOperationW can return 0 yet skip the work when it was aborted, as when the nuke warning
  // is declined; that becomes ERROR_CANCELLED so that 0 means the entry moved.
  if (result == 0 && operation.fAnyOperationsAborted) return ERROR_CANCELLED;
  return result;
}

UINT Win32Calls::GetWindowsDirectoryA(char* buffer, UINT capacity) {
  return ::GetWindowsDirectoryA(buffer, capacity);
}

DWORD Win32Calls::GetTempPathA(DWORD capacity, char* buffer) {
  return ::GetTempPathA(capacity, buffer);
}

DWORD Win32Calls::GetEnvironmentVariableA(const char* name, char* buffer, DWORD capacity) {
  return ::GetEnvironmentVariableA(name, buffer, capacity);
}

}  // namespace ostrel::platform::win32
