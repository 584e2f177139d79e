/*
 * Tests the text helpers: WildcardMatch against a case table, against the program's path filters,
 * and against a recursive reference on random input. It also tests SameText's per-character case
 * folding, SameFolderText's platform-dependent comparison, and how SplitList trims pieces and
 * drops duplicates. Multibyte characters are in the texts throughout, and each '?' must take a
 * whole character.
 */
#include "search/wildcard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/path.h"

namespace ostrel::search {
namespace {

// A path written with "/" in the platform's separator.
std::string P(std::string_view text) {
  // Each '/' becomes platform::kPathSeparator, so the same tables run on Windows and on POSIX.
  std::string result(text);
  for (auto& c : result) {
    if (c == '/') c = platform::kPathSeparator;
  }
  return result;
}

struct WildcardCase {
  const char* text;
  const char* mask;
  bool fits;
};

TEST(WildcardMatch, Table) {
  // {"Straße", "STRASSE"} fails because folding maps one character to one character, so 'ß' never
  // matches two letters.
  const WildcardCase cases[] = {
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"", "", true},
      {"", "*", true},
      {"", "?", true},
      {"", "a", false},
      {"a", "", false},
      // A '?' after a '*' adds no demand.
      {"x", "*?x", true},
      {"x", "*??x", true},
      {"ab", "a*?", true},
      // Once the text is used up, the wildcards left are satisfied by nothing.
      {"ab", "ab?", true},
      {"ab", "ab??", true},
      {"ab", "ab?*?", true},
      {"ab", "a?b", false},
      {"ab", "ab?c", false},
      // Otherwise '?' takes exactly one character.
      {"abc", "ab?", true},
      {"abcd", "ab?", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      // '*' backtracks as far as needed.
      {"abcabd", "*abd", true},
      {"aaab", "*aab", true},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
      {"ab", "*a*b*c", false},
      {"abc", "*", true},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "*b", false},
      // Case never matters, per character, also beyond ASCII.
      {"README.TXT", "*.txt", true},
      {"файл.tmp", "*.TMP", true},
      {"ФАЙЛ.TMP", "файл.*", true},
      {"Straße", "STRASSE", false},
      // '?' counts one character, not one byte.
      {"яb", "?b", true},
      {"яяb", "?b", false},
      {"я", "?", true},
      {"яя", "?", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.text, c.mask), c.fits) << '"' << c.text << "\" ~ \"" << c.mask << '"';
  }
}

// The program's own filter patterns, written with the platform's separator.
TEST(WildcardMatch, ProgramFilters) {
  // Each mask here is anchored at the start: "?:" takes any drive letter and the trailing '*' also
  // admits "windowsold", but a windows folder deeper in the path does not fit.
  const WildcardCase cases[] = {
      {"C:/Windows.", "?:/windows*", true},
      {"d:/WINDOWS/system32/x.dll", "?:/windows*", true},
      {"C:/windowsold/a.txt", "?:/windows*", true},
      {"C:/data/windows/a.txt", "?:/windows*", false},
      {"C:/Program Files/Common Files/x.dll", "*/COMMON FILES*", true},
      {"/opt/common files.", "*/COMMON FILES*", true},
      {"/opt/commonfiles/x.", "*/COMMON FILES*", false},
      {"/home/u/LibreOffice/x.txt", "*/*Office*", true},
      {"/home/u/OFFICE.", "*/*Office*", true},
      {"office.txt", "*/*Office*", false},
      {"/home/u/Desktop/Desktop.INI", "*desktop.ini", true},
      {"/home/u/desktop.ini.bak", "*desktop.ini", false},
      {"/usr/lib/x.so", "/usr/*", true},
      {"/usrlocal/x.so", "/usr/*", false},
      {"/var/tmp/x.", "/var/*", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(P(c.text), P(c.mask)), c.fits) << c.text << " ~ " << c.mask;
  }
}

// The matcher as the program's original recursive rules state it, over characters.
bool ReferenceMatch(std::u32string_view text, std::u32string_view mask) {
  // Works on char32_t, so each index is one character and '?' always takes one character.
  std::size_t t = 0;
  std::size_t m = 0;
  // Matches the literal head of the mask, where '?' takes any one character, up to the first '*'
  // or the end of either string.
  while (t < text.size() && m < mask.size() && mask[m] != U'*') {
    if (mask[m] != U'?' && platform::FoldChar(mask[m]) != platform::FoldChar(text[t])) {
      return false;
    }
    ++t;
    ++m;
  }
  // Text is left over but the mask has ended with no '*', so the text cannot fit.
  if (t < text.size() && m >= mask.size()) return false;
  while (m < mask.size() && (mask[m] == U'*' || mask[m] == U'?')) ++m;
  // The text is used up, so it fits only if nothing but wildcards was left in the mask.
  if (t >= text.size()) return m >= mask.size();
  // The mask ended in a wildcard run that started at a '*', so that '*' takes the rest of the
  // text.
  if (m >= mask.size()) return true;
  const char32_t c = platform::FoldChar(mask[m]);
  ++m;
  // Tries each place where the next literal c occurs and recurses on what follows both. Example:
  // with text "abcabd" and mask "*abd", the 'a' at index 0 leaves "bcabd" against "bd", which
  // fails; the 'a' at index 3 leaves "bd" against "bd", which fits.
  while (t < text.size()) {
    while (t < text.size() && platform::FoldChar(text[t]) != c) ++t;
    if (t < text.size()) {
      ++t;
      if (ReferenceMatch(text.substr(t), mask.substr(m))) return true;
    }
  }
  return false;
}

std::string Native(std::u32string_view chars) {
  std::string result;
  // Encodes code points into the platform's string form, which is the form WildcardMatch takes.
  for (const char32_t ch : chars) platform::AppendChar(result, ch);
  return result;
}

TEST(WildcardMatch, AgreesWithTheRecursiveRulesOnRandomInput) {
  const std::u32string textAlphabet = U"aAb.я";
  // '*' and '?' appear twice to make wildcards more frequent. 'Я' in the mask against 'я' in the
  // text, and 'A' against 'a', exercise case folding.
  const std::u32string maskAlphabet = U"aAb.Я**??";
  std::mt19937 random(20240611);
  for (int round = 0; round < 40000; ++round) {
    std::u32string text;
    std::u32string mask;
    // Text lengths run from 0 to 7 and mask lengths from 0 to 6, so empty strings are included.
    const int textLength = static_cast<int>(random() % 8);
    const int maskLength = static_cast<int>(random() % 7);
    for (int i = 0; i < textLength; ++i) text += textAlphabet[random() % textAlphabet.size()];
    for (int i = 0; i < maskLength; ++i) mask += maskAlphabet[random() % maskAlphabet.size()];
    // ASSERT stops the test at the first disagreement, so only one pair is reported.
    ASSERT_EQ(WildcardMatch(Native(text), Native(mask)), ReferenceMatch(text, mask))
        << '"' << Native(text) << "\" ~ \"" << Native(mask) << '"';
  }
}

TEST(SameText, FoldsPerCharacter) {
  EXPECT_TRUE(SameText("Abc", "aBC"));
  EXPECT_TRUE(SameText("ФАЙЛ", "файл"));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_FALSE(SameText("abc", "abd"));
  EXPECT_TRUE(SameText("", ""));
}

// Windows folds ASCII letters only; POSIX names differing in case are other folders.
TEST(SameFolderText, ComparesAsTheFileSystemDoes) {
#ifdef _WIN32
  EXPECT_TRUE(SameFolderText(P("/Data/A/"), P("/data/a/")));
#else
  EXPECT_FALSE(SameFolderText("/Data/A/", "/data/a/"));
  EXPECT_TRUE(SameFolderText("/data/a/", "/data/a/"));
#endif
  // Cyrillic names that differ in case count as different folders on both platforms.
  EXPECT_FALSE(SameFolderText("/ПАПКА/", "/папка/"));
  EXPECT_TRUE(SameFolderText("/папка/", "/папка/"));
  // A trailing separator makes two folder texts differ.
  EXPECT_FALSE(SameFolderText("/a/", "/a"));
}

TEST(SplitList, TrimsDropsEmptyAndRepeatedPieces) {
  struct Case {
    const char* list;
    std::vector<std::string> pieces;
  };
  // Each piece is trimmed of spaces and tabs, and empty pieces are dropped. A piece equal to an
  // earlier one when case is ignored is also dropped, which keeps the first spelling and the
  // order: "b;a;B;c" gives b, a, c.
  const Case cases[] = {
      {"", {}},
      {" ; ;;", {}},
      {"*.tmp; *.bak ;*.TMP", {"*.tmp", "*.bak"}},
      {"/tmp/;", {"/tmp/"}},
      {"b;a;B;c", {"b", "a", "c"}},
      {"\t x \t", {"x"}},
      {"файл;ФАЙЛ", {"файл"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitList(c.list), c.pieces) << '"' << c.list << '"';
}

}  // namespace
}  // namespace ostrel::search
