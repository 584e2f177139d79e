// The targets of a search: each one folder with its name masks, whether its subfolders are
// walked, and its depth limits. Built from a Location text, a list of folders and the Paths
// lines of the file criteria (file_criteria.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

struct TargetPath {
  std::string folder;                  // absolute, ending with the platform separator
  std::vector<std::string> fileMasks;  // listing masks in order, each once (SameText); never empty
  bool subfolders = true;
  std::uint16_t minLevel = 0;  // first level whose entries are reported; 1 is folder itself
  std::uint16_t maxLevel = 0;  // deepest level entered; 0: no limit

  // Appends a mask unless an equal one (SameText) is already there.
  void AddFileMask(std::string_view mask);
};

// The ordered list of targets; owns them.
class TargetPaths {
 public:
  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const TargetPath& operator[](std::size_t index) const { return items_[index]; }
  TargetPath& operator[](std::size_t index) { return items_[index]; }
  std::vector<TargetPath>::const_iterator begin() const { return items_.begin(); }
  std::vector<TargetPath>::const_iterator end() const { return items_.end(); }

  // The first target whose Folder equals `folder` (SameFolderText), or nullptr. The pointer
  // stays valid until the next target is added.
  TargetPath* Find(std::string_view folder);

  // Adds one Location item with the masks of FileName: its folder (after its depth prefix, see
  // ParseLocationItem) becomes a new target or updates the one already listed, whose Folder,
  // Subfolders and levels are overwritten and which gains the masks it lacks. `sub`, `min`
  // and `max` are the criteria's values, which the prefix may replace. An item that names no
  // folder adds nothing.
  void AddLocation(platform::FileSystem& fs, std::string_view item,
                   const std::vector<std::string>& masks, bool sub, std::uint16_t min,
                   std::uint16_t max);

  // Adds one folder, taken as it is named (no prefix is read, no character is special), with
  // the masks of FileName and the criteria's `sub`, `min` and `max`; a folder already listed is
  // updated as AddLocation updates it. An empty name adds nothing.
  void AddFolder(platform::FileSystem& fs, std::string_view folder,
                 const std::vector<std::string>& masks, bool sub, std::uint16_t min,
                 std::uint16_t max);

  // Adds one Paths line: a folder path followed by the separator and a name mask (the mask
  // "*.*" when the line ends with the separator), with the same optional depth prefix.
  void AddPath(platform::FileSystem& fs, std::string_view line, bool sub, std::uint16_t min,
               std::uint16_t max);

  void Clear() { items_.clear(); }

 private:
  TargetPath& FindOrAppend(const std::string& folder);
  void AddTarget(const std::string& folder, const std::vector<std::string>& masks, bool sub,
                 std::uint16_t min, std::uint16_t max);

  std::vector<TargetPath> items_;
};

// Reads a Location item with its optional depth prefix and returns its folder, absolute (through
// FileSystem::FullPath) and ending with the separator; "" when the item names no folder.
//   "3>dir"    sub := true, min := 0, max := 3
//   "2-4>dir"  sub := true, min := 2, max := 4 (a part that is not a number leaves its value)
//   ">dir"     sub := true, levels unchanged ("x>dir": sub := true, min := 0)
//   "<dir"     sub := false
//   "dir"      everything unchanged
// Numbers are decimal and kept to their low 16 bits.
std::string ParseLocationItem(platform::FileSystem& fs, std::string_view item, bool& sub,
                              std::uint16_t& min, std::uint16_t& max);

}  // namespace ostrel::search
