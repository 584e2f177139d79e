// The Location text, the FileName list and the Paths lines of a search, turned into targets.
// Input: one byte of settings (sub-folders, depth limits), then NUL-separated FileName,
// Location and Paths (one line each, "\n" between them).
// Checks: list pieces are trimmed, non-empty and each once; an item with no folder after its
// depth prefix names no target (it must never become the current folder or a root); every
// target is an absolute, folded folder ending with "/", listed once, with at least one mask.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/posix/posix_file_system.h"
#include "search/file_criteria.h"
#include "search/target_paths.h"
#include "search/wildcard.h"

namespace {

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

void CheckList(std::string_view list) {
  const auto pieces = ostrel::search::SplitList(list);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    OSTREL_FUZZ_CHECK(!piece.empty(), list);
    OSTREL_FUZZ_CHECK(!IsBlankOrControl(piece.front()) && !IsBlankOrControl(piece.back()), piece);
    OSTREL_FUZZ_CHECK(piece.find(';') == std::string::npos, piece);
    OSTREL_FUZZ_CHECK(list.find(piece) != std::string_view::npos, piece);
    for (std::size_t j = 0; j < i; ++j) {
      OSTREL_FUZZ_CHECK(!ostrel::search::SameText(pieces[j], piece), pieces[j], piece);
    }
  }
}

// The folder part of an item after its prefix, as the reader takes it.
std::string_view FolderPart(std::string_view item) {
  if (const std::size_t arrow = item.find('>'); arrow != std::string_view::npos) {
    return ostrel::search::TrimBlanks(item.substr(arrow + 1));
  }
  if (const std::size_t back = item.find('<'); back != std::string_view::npos) {
    return ostrel::search::TrimBlanks(item.substr(back + 1));
  }
  return ostrel::search::TrimBlanks(item);
}

void CheckFolder(std::string_view folder) {
  OSTREL_FUZZ_CHECK(!folder.empty() && folder.front() == '/' && folder.back() == '/', folder);
  OSTREL_FUZZ_CHECK(folder.find("//") == std::string_view::npos, folder);
  OSTREL_FUZZ_CHECK(folder.find("/./") == std::string_view::npos, folder);
  OSTREL_FUZZ_CHECK(folder.find("/../") == std::string_view::npos, folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 8192) return 0;
  const std::uint8_t settings = data[0];
  const auto pieces = ostrel::fuzz::CutAtNul(data + 1, size - 1, 3);
  const std::string_view fileName = pieces[0];
  const std::string_view location = pieces[1];
  const std::string_view pathsText = pieces[2];

  CheckList(fileName);
  CheckList(location);

  // The real file system's path folding (it reads only the current folder).
  ostrel::platform::posix::PosixFileSystem fs;
  for (const std::string& item : ostrel::search::SplitList(location)) {
    bool sub = (settings & 1) != 0;
    std::uint16_t min = settings >> 4;
    std::uint16_t max = (settings >> 1) & 7;
    const std::string folder = ostrel::search::ParseLocationItem(fs, item, sub, min, max);
    if (FolderPart(item).empty()) {
      OSTREL_FUZZ_CHECK(folder.empty(), item, folder);
    } else {
      CheckFolder(folder);
    }
  }

  std::vector<std::string> paths;
  std::size_t begin = 0;
  while (begin <= pathsText.size()) {
    std::size_t end = pathsText.find('\n', begin);
    if (end == std::string_view::npos) end = pathsText.size();
    paths.emplace_back(pathsText.substr(begin, end - begin));
    begin = end + 1;
  }

  ostrel::search::FileCriteria criteria;
  criteria.SetFileName(fileName);
  criteria.SetLocation(location);
  criteria.SetPaths(paths);
  criteria.SetSubfolders((settings & 1) != 0);
  criteria.SetMinLevel(settings >> 4);
  criteria.SetMaxLevel((settings >> 1) & 7);
  const auto& targets = criteria.Targets(fs);
  for (std::size_t i = 0; i < targets.Count(); ++i) {
    const auto& target = targets[i];
    CheckFolder(target.folder);
    OSTREL_FUZZ_CHECK(!target.fileMasks.empty(), target.folder);
    for (std::size_t j = 0; j < i; ++j) {
      OSTREL_FUZZ_CHECK(!ostrel::search::SameFolderText(targets[j].folder, target.folder),
                        target.folder);
    }
    for (std::size_t a = 0; a < target.fileMasks.size(); ++a) {
      for (std::size_t b = 0; b < a; ++b) {
        OSTREL_FUZZ_CHECK(!ostrel::search::SameText(target.fileMasks[a], target.fileMasks[b]),
                          target.fileMasks[a]);
      }
    }
  }

  // A copy, built anew, gives the same targets.
  ostrel::search::FileCriteria copy = criteria;
  copy.InvalidateTargets();
  OSTREL_FUZZ_CHECK(copy.Targets(fs).Count() == targets.Count(), location);
  return 0;
}
