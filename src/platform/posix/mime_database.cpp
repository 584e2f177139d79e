/*
 * Maps file names to MIME types, and types to descriptions, from the shared MIME database folders.
 * The first TypeOfName call runs Load, which reads each root's globs2 in root order and passes
 * every pattern to AddGlob. AddGlob files it as an exact name, a suffix or some other pattern,
 * keeping case-sensitive ones apart. TypeOfName tries those tiers in turn, while Comment reads a
 * type's XML file only when asked and caches the answer.
 */
#include "platform/posix/mime_database.h"

#include <fnmatch.h>

#include <sstream>

#include "platform/code_page.h"
#include "platform/posix/small_file.h"

namespace ostrel::platform::posix {
namespace {

// These are the fnmatch special characters, so a glob without them can only match by equality.
bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?[") != std::string_view::npos;
}

// Only the five predefined entities are decoded, in one pass, so "&amp;lt;" becomes "&lt;" and any
// other "&" is copied unchanged.
std::string DecodeXmlText(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, ch] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          result += ch;
          i += entity.size() - 1;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) result += text[i];
  }
  return result;
}

}  // namespace

MimeDatabase::MimeDatabase(std::vector<std::string> roots) : roots_(std::move(roots)) {}

// A glob without wildcards is a literal name, and "*" followed by wildcard-free text, such as
// "*.tar.gz", is stored as the suffix ".tar.gz"; emplace keeps an earlier entry for the same key.
void MimeDatabase::AddGlob(std::string glob, std::string type, bool caseSensitive) {
  if (!caseSensitive) glob = LowerCase(glob);
  // The first pattern seen wins: the files are read most important first and each file is
  // sorted by weight.
  if (!HasWildcard(glob)) {
    (caseSensitive ? literalsExact_ : literals_).emplace(std::move(glob), std::move(type));
  } else if (glob.size() > 1 && glob[0] == '*' && !HasWildcard(glob.substr(1))) {
    (caseSensitive ? suffixesExact_ : suffixes_).emplace(glob.substr(1), std::move(type));
  } else {
    // Anything else, such as "README*" or "*.[ch]", is tried later with fnmatch in the order
    // added.
    others_.push_back(Pattern{std::move(glob), std::move(type), caseSensitive});
  }
}

void MimeDatabase::Load() {
  // This is set first, so a database with no readable globs2 is not read again on every lookup.
  loaded_ = true;
  for (const std::string& root : roots_) {
    std::string text;
    if (!ReadSmallFile(root + "/globs2", text)) continue;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      // weight:type:glob[:flags[:...]]
      const std::size_t first = line.find(':');
      const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
      if (second == std::string::npos) continue;
      const std::size_t third = line.find(':', second + 1);
      // "50:text/plain:*.txt" gives type "text/plain", glob "*.txt" and no flags; the weight is
      // never read.
      std::string type = line.substr(first + 1, second - first - 1);
      std::string glob =
          line.substr(second + 1, third == std::string::npos ? third : third - second - 1);
      const std::string flags = third == std::string::npos ? "" : line.substr(third + 1);
      if (type.empty() || glob.empty() || glob == "__NOGLOBS__") continue;
      AddGlob(std::move(glob), std::move(type), flags.find("cs") != std::string::npos);
    }
  }
}

std::string MimeDatabase::TypeOfName(std::string_view fileName) {
  if (!loaded_) Load();
  if (fileName.empty()) return {};
  const std::string exact(fileName);
  const std::string lower = LowerCase(fileName);
  if (auto it = literalsExact_.find(exact); it != literalsExact_.end()) return it->second;
  if (auto it = literals_.find(lower); it != literals_.end()) return it->second;
  // The longest suffix wins; a case-sensitive pattern wins over an equally long other one.
  auto longestSuffix = [](const std::unordered_map<std::string, std::string>& suffixes,
                          const std::string& name, std::size_t& length) -> const std::string* {
    // Starting at index 1 tries the longest proper suffix first, so for "a.tar.gz" the key
    // ".tar.gz" is found before ".gz" and length becomes 7.
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (auto it = suffixes.find(name.substr(i)); it != suffixes.end()) {
        length = name.size() - i;
        return &it->second;
      }
    }
    return nullptr;
  };
  std::size_t exactLength = 0, lowerLength = 0;
  const std::string* exactType = longestSuffix(suffixesExact_, exact, exactLength);
  const std::string* lowerType = longestSuffix(suffixes_, lower, lowerLength);
  // On equal length, the >= lets the case-sensitive suffix win.
  if (exactType != nullptr && (lowerType == nullptr || exactLength >= lowerLength)) {
    return *exactType;
  }
  if (lowerType != nullptr) return *lowerType;
  for (const Pattern& pattern : others_) {
    const std::string& name = pattern.caseSensitive ? exact : lower;
    // With flags 0, "*" and "?" also match "/" and a leading dot.
    if (fnmatch(pattern.glob.c_str(), name.c_str(), 0) == 0) return pattern.type;
  }
  return {};
}

std::string MimeDatabase::Comment(const std::string& type) {
  if (auto it = comments_.find(type); it != comments_.end()) return it->second;
  std::string comment;
  // A type name is "media/subtype"; anything else could leave the database folder.
  if (type.find("..") == std::string::npos && type.find('/') != std::string::npos) {
    for (const std::string& root : roots_) {
      std::string xml;
      if (!ReadSmallFile(root + "/" + type + ".xml", xml)) continue;
      static constexpr std::string_view kOpen = "<comment>";  // the one without xml:lang
      // Searching for the exact text "<comment>" passes over localised tags such as <comment
      // xml:lang="de">, whose name is followed by a blank.
      const std::size_t start = xml.find(kOpen);
      if (start == std::string::npos) continue;
      const std::size_t end = xml.find("</comment>", start);
      if (end == std::string::npos) continue;
      comment = DecodeXmlText(
          std::string_view(xml).substr(start + kOpen.size(), end - start - kOpen.size()));
      break;
    }
  }
  // The result is stored even when empty, so a type without a description is not searched for
  // again.
  comments_.emplace(type, comment);
  return comment;
}

}  // namespace ostrel::platform::posix
