// The shared MIME database of freedesktop.org, as far as the type names need it: the glob
// patterns of "globs2" that give a file name its type, and the comment of each type's XML file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel::platform::posix {

class MimeDatabase {
 public:
  // `roots` are folders like /usr/share/mime, the most important first.
  explicit MimeDatabase(std::vector<std::string> roots);

  // The type of a file name ("text/plain"), by its literal name, then its longest suffix, then
  // the other patterns; empty when none fits.
  std::string TypeOfName(std::string_view fileName);

  // The type's description in English ("plain text document"); empty when the database has
  // none. Looked up once per type.
  std::string Comment(const std::string& type);

 private:
  struct Pattern {
    std::string glob;
    std::string type;
    bool caseSensitive = false;
  };

  void Load();
  void AddGlob(std::string glob, std::string type, bool caseSensitive);

  std::vector<std::string> roots_;
  bool loaded_ = false;
  // Keys are lower case unless the pattern is case-sensitive. Suffixes are the text after '*'.
  std::unordered_map<std::string, std::string> literals_, literalsExact_;
  std::unordered_map<std::string, std::string> suffixes_, suffixesExact_;
  std::vector<Pattern> others_;
  std::unordered_map<std::string, std::string> comments_;
};

}  // namespace ostrel::platform::posix
