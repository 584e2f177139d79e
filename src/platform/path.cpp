/*
 * Splits, joins and compares paths as plain text, without touching the file system. ParentPath and
 * PathName both start from WithoutTrailingSeparator, so a trailing separator never yields an empty
 * last part.
 */
#include "platform/path.h"

namespace ostrel::platform {

std::string WithTrailingSeparator(std::string_view path) {
  std::string result(path);
  if (!result.empty() && !IsPathSeparator(result.back())) result += kPathSeparator;
  return result;
}

std::string WithoutTrailingSeparator(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;
#ifdef _WIN32
  // "C:\" is a root; "C:" alone names the current folder of the drive, so keep the separator.
  if (end == 2 && path.size() > 2 && path[1] == ':') return std::string(path.substr(0, 3));
#endif
  // A path made of separators only keeps its first one, so "///" gives "/".
  if (end == 0 && !path.empty()) return std::string(1, path.front());
  return std::string(path.substr(0, end));
}

std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running to size() inclusive emits the last part, which has no separator after it.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsPathSeparator(path[i])) {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string ParentPath(std::string_view path) {
  const std::string whole = WithoutTrailingSeparator(path);
  std::size_t cut = whole.size();
  while (cut > 0 && !IsPathSeparator(whole[cut - 1])) --cut;
  // With no separator left, the path is a bare name. "/a" cuts to "/", which stays a root; "/a/b/"
  // gives "/a".
  if (cut == 0) return {};
  return WithoutTrailingSeparator(std::string_view(whole).substr(0, cut));
}

std::string PathName(std::string_view path) {
  const std::string whole = WithoutTrailingSeparator(path);
  std::size_t cut = whole.size();
  while (cut > 0 && !IsPathSeparator(whole[cut - 1])) --cut;
  return whole.substr(cut);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::size_t skip = 0;
  while (skip < name.size() && IsPathSeparator(name[skip])) ++skip;
  // Leading separators of `name` are dropped: "/a" and "/b" give "/a/b".
  return WithTrailingSeparator(folder).append(name.substr(skip));
}

bool IsAtOrInside(std::string_view path, std::string_view folder) {
  while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.remove_suffix(1);
  if (folder.empty() || path.substr(0, folder.size()) != folder) return false;
  if (path.size() == folder.size()) return true;
  // A folder of "/" ends with its separator and so holds every path that starts with it; otherwise
  // "/a/bc" fails against "/a/b" at the 'c'.
  return IsPathSeparator(folder.back()) || IsPathSeparator(path[folder.size()]);
}

bool IsInside(std::string_view path, std::string_view folder) {
  if (!IsAtOrInside(path, folder)) return false;
  std::string_view rest = path.substr(folder.size());
  while (!rest.empty() && IsPathSeparator(rest.front())) rest.remove_prefix(1);
  return !rest.empty();
}

}  // namespace ostrel::platform
