// Duplicate files on Windows: content read at any offset through a handle that lets others
// work on, and a duplicate disposed of through the handle that the deletion checks opened with
// no sharing, so nobody can change it between the comparison of its bytes and its end. A hard
// link (CreateHardLinkA) takes the duplicate's name by renames through that handle. Block
// cloning is not offered: SharesBlocks keeps its default.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/win32/file_times.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_paths.h"

namespace ostrel::platform::win32 {
namespace {

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  // The two halves are joined into one 64-bit index: high 1 and low 2 give 0x100000002.
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::int64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                   info.nFileSizeLow);
}

bool AsScanned(const BY_HANDLE_FILE_INFORMATION& info, const ScannedFile& scanned) {
  // A scanned file still counts as itself only if it is no folder and no reparse point, its size
  // and last write time match the scan, and, when the scan knew its identity, its volume and index
  // match too.
  return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
         (!scanned.id.Known() || IdOf(info) == scanned.id) && SizeOf(info) == scanned.size &&
         ToFileTime(info.ftLastWriteTime) == scanned.modified;
}

std::ptrdiff_t ReadAtOffset(HANDLE file, char* buffer, std::size_t capacity, std::int64_t offset) {
  OVERLAPPED at{};
  // The offset travels in the OVERLAPPED structure, so concurrent readers of the handle need no
  // shared file pointer. For example, 0x100000010 splits into Offset 0x10 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD read = 0;
  // The count is capped at 1 GiB so that it fits a DWORD. Callers loop over short reads.
  const auto count = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
  if (!::ReadFile(file, buffer, count, &read, &at)) {
    // Reading at or past the end returns 0, and any other failure returns -1.
    return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return static_cast<std::ptrdiff_t>(read);
}

bool SameBytes(HANDLE a, HANDLE b, std::int64_t size) {
  constexpr std::size_t kBlock = 256 * 1024;
  std::vector<char> left(kBlock), right(kBlock);
  // The comparison runs in 256 KiB blocks. A size of 300 KiB takes one full block and then a 44
  // KiB one, while a size of 0 skips the loop and only checks the end.
  for (std::int64_t offset = 0; offset < size;) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, size - offset));
    for (std::size_t done = 0; done < count;) {
      const std::ptrdiff_t got = ReadAtOffset(a, left.data() + done, count - done, offset + done);
      // A read that returns 0 or -1 before `count` bytes arrive means the file shrank or failed,
      // so the two files are not taken as equal.
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    for (std::size_t done = 0; done < count;) {
      const std::ptrdiff_t got = ReadAtOffset(b, right.data() + done, count - done, offset + done);
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    if (std::memcmp(left.data(), right.data(), count) != 0) return false;
    offset += static_cast<std::int64_t>(count);
  }
  char extra = 0;
  // Both files must end exactly at `size`. A byte beyond it means a file grew since the scan.
  return ReadAtOffset(a, &extra, 1, size) == 0 && ReadAtOffset(b, &extra, 1, size) == 0;
}

class Win32ContentReader final : public ContentReader {
 public:
  // The reader takes ownership of the handle and closes it once. Copying is deleted so the handle
  // is never closed twice.
  Win32ContentReader(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info)
      : file_(file), info_(info) {}
  ~Win32ContentReader() override { ::CloseHandle(file_); }
  Win32ContentReader(const Win32ContentReader&) = delete;
  Win32ContentReader& operator=(const Win32ContentReader&) = delete;

  std::ptrdiff_t ReadAt(char* buffer, std::size_t capacity, std::int64_t offset) override {
    return ReadAtOffset(file_, buffer, capacity, offset);
  }
  // Id, Size and Modified report the information taken when the file was opened, not its state at
  // the time of the call.
  FileId Id() const override { return IdOf(info_); }
  std::int64_t Size() const override { return SizeOf(info_); }
  FileTime Modified() const override { return ToFileTime(info_.ftLastWriteTime); }

 private:
  HANDLE file_;
  BY_HANDLE_FILE_INFORMATION info_;
};

// Opens a file for reading that others may go on using; INVALID_HANDLE_VALUE for a reparse
// point, a folder or anything not on a disk.
HANDLE OpenShared(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, so the attribute
  // check below sees the reparse point. Full sharing leaves other programs free to use the file.
  const HANDLE file = ::CreateFileA(WithBackslashes(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  // Devices and pipes are refused, since a read from them could wait without end.
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Renames the file open as `file` (with DELETE access) to `to`, in its own folder.
bool RenameOpen(HANDLE file, const std::string& to) {
  const std::wstring wide = [&] {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, to.c_str(), -1, nullptr, 0);
    // The buffer gets at least one element, so the resize below cannot wrap around when the
    // conversion fails and returns 0.
    std::wstring text(static_cast<std::size_t>(std::max(length, 1)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, to.c_str(), -1, text.data(), length);
    // The length counted the terminating zero, which FILE_RENAME_INFO does not take. For example,
    // "ab" converts to 3 characters and is cut to 2.
    text.resize(text.size() - 1);
    return text;
  }();
  std::vector<unsigned char> storage(sizeof(FILE_RENAME_INFO) + wide.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
  // ReplaceIfExists is FALSE, so the rename fails rather than overwrite an existing entry.
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, wide.data(), wide.size() * sizeof(wchar_t));
  return ::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                      static_cast<DWORD>(storage.size())) != 0;
}

std::string TemporaryBeside(const std::string& full, const char* tag) {
  static std::atomic<unsigned> counter{0};
  // Without a backslash, npos + 1 wraps to 0 and the name has no folder part.
  const std::size_t slash = full.rfind('\\');
  return full.substr(0, slash + 1) + ".ostrel-" + tag + "-" +
         std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
}

}  // namespace

std::unique_ptr<ContentReader> Win32FileSystem::OpenContent(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  const HANDLE file = OpenShared(path, info);
  // nullptr whenever OpenShared refuses the path.
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32ContentReader>(file, info);
}

LinkFit Win32FileSystem::LinkFitOf(const std::string& duplicate, const std::string& kept) {
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  const HANDLE first = OpenShared(duplicate, a);
  const HANDLE second = OpenShared(kept, b);
  // Both handles are only needed for their information, so each is closed at once.
  if (first != INVALID_HANDLE_VALUE) ::CloseHandle(first);
  if (second != INVALID_HANDLE_VALUE) ::CloseHandle(second);
  if (first == INVALID_HANDLE_VALUE || second == INVALID_HANDLE_VALUE) return LinkFit::kUnknown;
  // Files on different volumes cannot share a hard link, so such a pair is reported apart.
  if (a.dwVolumeSerialNumber != b.dwVolumeSerialNumber) return LinkFit::kOtherFileSystem;
  // The attributes that Windows keeps per file; the security descriptors are inherited from
  // the folder on most volumes, and a file that differs there is told by its attributes.
  constexpr DWORD kCompared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ENCRYPTED |
                              FILE_ATTRIBUTE_COMPRESSED;
  // Each of these bits must be equal, since a hard link would give the duplicate's name the kept
  // file's attributes.
  if ((a.dwFileAttributes & kCompared) != (b.dwFileAttributes & kCompared)) {
    return LinkFit::kOtherAttributes;
  }
  return LinkFit::kFits;
}

DeletionOutcome Win32FileSystem::DisposeOfDuplicate(const ScannedFile& duplicate,
                                                    const ScannedFile& kept, DuplicateStep step,
                                                    const TrashRequest* request,
                                                    TrashedEntry* moved) {
  // Cloning is never done. A trash step needs both `request` and `moved`, and any other step that
  // is given both is refused.
  if (step == DuplicateStep::kClone ||
      (step == DuplicateStep::kTrash) != (request != nullptr && moved != nullptr)) {
    return DeletionOutcome::Kept(KeptReason::kFailed);
  }
  BY_HANDLE_FILE_INFORMATION keptInfo{};
  // The kept file stays open until the end, so its bytes can be compared and its state rechecked
  // after the comparison.
  const HANDLE keptFile = OpenShared(kept.path, keptInfo);
  if (keptFile == INVALID_HANDLE_VALUE) return DeletionOutcome::Kept(KeptReason::kChanged);
  struct Closer {
    HANDLE file;
    ~Closer() { ::CloseHandle(file); }
  } closeKept{keptFile};
  if (!AsScanned(keptInfo, kept)) return DeletionOutcome::Kept(KeptReason::kChanged);
  // When both entries are one and the same file, there are no bytes to compare, and linking a file
  // to itself is refused.
  const bool sameFile = IdOf(keptInfo) == duplicate.id && duplicate.id.Known();
  if (sameFile && step == DuplicateStep::kHardLink)
    return DeletionOutcome::Kept(KeptReason::kFailed);
  // CheckedFile runs the deletion checks and opens the duplicate with no sharing. GENERIC_READ
  // lets SameBytes read through that same handle.
  return CheckedFile(
      duplicate.path, duplicate.id,
      [&](const std::string& full, const BY_HANDLE_FILE_INFORMATION& info, HANDLE file,
          const std::function<void()>& closeFile) {
        if (!AsScanned(info, duplicate) ||
            (!sameFile && !SameBytes(file, keptFile, duplicate.size))) {
          return DeletionOutcome::Kept(KeptReason::kChanged);
        }
        BY_HANDLE_FILE_INFORMATION keptNow{};
        // The kept file is open with sharing, so it is checked again after the long comparison, in
        // case it was changed meanwhile.
        if (!::GetFileInformationByHandle(keptFile, &keptNow) || !AsScanned(keptNow, kept)) {
          return DeletionOutcome::Kept(KeptReason::kChanged);
        }
        switch (step) {
          case DuplicateStep::kDelete: {
            // The delete disposition takes effect when the handle closes, so closeFile runs before
            // returning.
            FILE_DISPOSITION_INFO disposition{TRUE};
            const bool marked = ::SetFileInformationByHandle(file, FileDispositionInfo,
                                                             &disposition, sizeof disposition) != 0;
            closeFile();
            return marked ? DeletionOutcome::Done() : DeletionOutcome::Kept(KeptReason::kFailed);
          }
          case DuplicateStep::kTrash:
            if (request->beforeMove &&
                !request->beforeMove(TrashedEntry{full, {}, {}, SizeOf(info), false, {}, {}})) {
              closeFile();  // no record for undo, no move
              return DeletionOutcome::Kept(KeptReason::kNoRecord);
            }
            // The handle without sharing is closed first, because while it is open nobody, the
            // move included, can open or rename the file.
            closeFile();
            return Recycle(full, false, SizeOf(info), *moved);
          case DuplicateStep::kHardLink: {
            // The link is made beside the duplicate, the duplicate renamed aside through its
            // own handle, the link renamed to its name, and only then the duplicate deleted:
            // at every moment one of the two files has the name.
            const std::string link = TemporaryBeside(full, "link");
            const std::string aside = TemporaryBeside(full, "old");
            // The link gets a fresh name in the duplicate's folder. For example, "C:\d\x.txt" with
            // process 42 and counter 0 gives "C:\d\.ostrel-link-42-0". The process id and the
            // atomic counter keep names apart across processes and threads.
            if (!::CreateHardLinkA(link.c_str(), WithBackslashes(kept.path).c_str(), nullptr)) {
              return DeletionOutcome::Kept(KeptReason::kFailed);
            }
            // Renaming through the held handle moves the exact file that was checked. On failure
            // the link is removed and nothing has changed.
            if (!RenameOpen(file, aside)) {
              ::DeleteFileA(link.c_str());
              return DeletionOutcome::Kept(KeptReason::kFailed);
            }
            // With flags 0, an existing name is never replaced. The name is free because the
            // duplicate was moved aside.
            if (!::MoveFileExA(link.c_str(), full.c_str(), 0)) {
              // If the link cannot take the name, the duplicate is renamed back and the link
              // removed.
              RenameOpen(file, full);  // the duplicate back under its name
              ::DeleteFileA(link.c_str());
              return DeletionOutcome::Kept(KeptReason::kFailed);
            }
            // Only now is the renamed duplicate marked for deletion; it goes when its handle
            // closes.
            FILE_DISPOSITION_INFO disposition{TRUE};
            ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                         sizeof disposition);
            closeFile();
            return DeletionOutcome::Done();
          }
          case DuplicateStep::kClone:
            // Unreachable, since kClone is refused at the start; it falls through to kFailed.
            break;
        }
        return DeletionOutcome::Kept(KeptReason::kFailed);
      },
      GENERIC_READ);
}

}  // namespace ostrel::platform::win32
