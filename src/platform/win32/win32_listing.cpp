// Folder listing: the system applies the mask (FindFirstFileA over "folder\mask"), the entries
// are described from the find data as they come and sorted by name without regard to case.
// Names that no entry of a Windows folder can have are dropped (IsEntryName).
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/code_page.h"
#include "platform/path.h"
#include "platform/win32/file_times.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"

namespace ostrel::platform::win32 {
namespace {

// The name to list an entry by. A name that the ANSI code page cannot spell comes back with
// "?" in place of the missing characters and names nothing (and "?" would act as a wildcard in
// a listing pattern); the short name, where the volume keeps one, reaches the entry itself.
std::string_view EntryName(const WIN32_FIND_DATAA& data) {
  if (std::strchr(data.cFileName, '?') != nullptr && data.cAlternateFileName[0] != '\0') {
    return data.cAlternateFileName;
  }
  return data.cFileName;
}

// The entry as the find data describe it; its name points into `data`.
ListedEntry Describe(const WIN32_FIND_DATAA& data) {
  ListedEntry entry;
  entry.name = EntryName(data);
  entry.attributes = data.dwFileAttributes;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    entry.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                           data.nFileSizeLow);
  }
  entry.created = ToFileTime(data.ftCreationTime);
  entry.modified = ToFileTime(data.ftLastWriteTime);
  entry.accessed = ToFileTime(data.ftLastAccessTime);
  entry.changed = entry.created;  // a copied or unpacked file is made anew
  // Junctions, symbolic links and mounted volumes lead elsewhere: never entered.
  entry.noDescend = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return entry;
}

}  // namespace

bool Win32FileSystem::List(const std::string& folder, std::string_view mask, DirListing& entries) {
  entries.clear();
  if (folder.empty()) return false;
  const std::string path = WithoutTrailingSeparator(WithBackslashes(folder));
  // The folder itself must be a plain folder: a listing never goes through a link.
  const DWORD attributes = calls_.GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return false;
  }
  // A mask that names another folder would list that folder instead.
  if (mask.empty() || mask.find_first_of("\\/") != std::string_view::npos) return true;

  const std::string pattern = WithTrailingSeparator(path) + std::string(mask);
  WIN32_FIND_DATAA data{};
  const HANDLE find = calls_.FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    // No name fits the mask (or the mask holds characters no name may have): an empty listing.
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ||
           error == ERROR_INVALID_NAME;
  }
  struct CloseFind {
    Win32Calls& calls;
    HANDLE find;
    ~CloseFind() { calls.FindClose(find); }
  } closeFind{calls_, find};
  do {
    const ListedEntry entry = Describe(data);
    // "." and "..", and a name that would lead elsewhere once joined to the folder, are never
    // reported: nothing could reach the entry by its name.
    if (!IsEntryName(entry.name)) continue;
    entries.Add(entry);
  } while (calls_.FindNextFileA(find, &data));  // the end, or a failure: keep what was read
  entries.SortByName();
  return true;
}

}  // namespace ostrel::platform::win32
