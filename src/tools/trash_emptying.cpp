/*
 * Routes the deletion of Trash contents: a path outside every Trash is deleted plainly; inside
 * one, the Trash is remembered as touched, and an information file goes only after its entry under
 * files/ is swept and removed. UpdateDirectorySizes, called after the pass, rewrites each touched
 * Trash's directorysizes cache and then clears the touched list, so the next pass starts with
 * none.
 */
#include "tools/trash_emptying.h"

#include <algorithm>

#include "platform/path.h"
#include "platform/trash_info.h"

namespace ostrel::tools {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";

bool EntryExists(platform::FileSystem& fs, const std::string& path) {
  return fs.FileExists(path) || fs.FolderExists(path);
}

}  // namespace

TrashEmptying::TrashEmptying(std::vector<std::string> trashFolders)
    : trashFolders_(std::move(trashFolders)) {}

bool TrashEmptying::Holds(const std::string& path) const {
  return std::any_of(trashFolders_.begin(), trashFolders_.end(),
                     [&](const std::string& trash) { return platform::IsInside(path, trash); });
}

platform::DeletionOutcome TrashEmptying::Delete(platform::FileSystem& fs, EmptyFolderSweep& sweep,
                                                const std::string& path,
                                                const platform::FileId& expected) {
  const auto trash =
      std::find_if(trashFolders_.begin(), trashFolders_.end(),
                   [&](const std::string& folder) { return platform::IsInside(path, folder); });
  if (trash == trashFolders_.end()) return fs.DeleteFile(path, expected);
  // Each Trash is listed once however many of its files the pass deletes.
  if (std::find(touched_.begin(), touched_.end(), *trash) == touched_.end()) {
    touched_.push_back(*trash);
  }
  const std::string infoFolder = platform::JoinPath(*trash, "info");
  const std::string name = platform::PathName(path);
  // Example: with Trash T, the path T/info/a.txt.trashinfo maps to the entry T/files/a.txt; a file
  // elsewhere in T, or one in info without the suffix, is deleted directly.
  if (platform::ParentPath(path) == infoFolder && name.ends_with(kInfoSuffix)) {
    const std::string entry = platform::JoinPath(platform::JoinPath(*trash, "files"),
                                                 name.substr(0, name.size() - kInfoSuffix.size()));
    // The sweep first clears what the pass left empty inside the trashed folder, so that the
    // folder itself can then be removed.
    if (fs.FolderExists(entry)) {
      // What the pass left of a trashed folder goes first, then the folder itself.
      sweep.Sweep(platform::WithTrailingSeparator(entry));
      fs.RemoveFolder(entry);
    }
    // If the entry is still there, whether a file or a folder not emptied, its information file
    // stays, so the entry keeps its origin.
    if (EntryExists(fs, entry))
      return platform::DeletionOutcome::Kept(platform::KeptReason::kProtectedPlace);
  }
  return fs.DeleteFile(path, expected);
}

void TrashEmptying::UpdateDirectorySizes(platform::FileSystem& fs) {
  for (const std::string& trash : touched_) {
    const std::string path = platform::JoinPath(trash, "directorysizes");
    std::string text;
    // A Trash whose cache cannot be read is skipped.
    if (!fs.ReadWholeFile(path, text)) continue;
    // Each line: "SIZE MTIME PERCENT-ENCODED-NAME".
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line(text.data() + start, end - start);
      // The name is taken after the last space; a line with no space, or whose name does not
      // decode, is dropped.
      const std::size_t space = line.rfind(' ');
      const std::optional<std::string> name =
          space == std::string_view::npos ? std::nullopt
                                          : platform::DecodeTrashPath(line.substr(space + 1));
      // A decoded name containing '/' cannot be a direct child of files/, so its line is dropped
      // as well.
      if (name && name->find('/') == std::string::npos &&
          EntryExists(fs, platform::JoinPath(platform::JoinPath(trash, "files"), *name))) {
        kept.append(line).push_back('\n');
      }
      // When the last line has no newline, end is the text's size and end + 1 ends the loop; that
      // line, if kept, gains a newline.
      start = end + 1;
    }
    // The file is rewritten only when a line was dropped or a final newline was added.
    if (kept != text) fs.ReplaceFile(path, kept);
  }
  touched_.clear();
}

}  // namespace ostrel::tools
