#include "platform/listing_mask.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::platform {
namespace {

struct MaskCase {
  const char* name;
  const char* mask;
  bool fits;
};

const MaskCase kCases[] = {
    // The examples the listing rules are known by.
    {"x.log", "*.log?", true},
    {"x.logs", "*.log?", true},
    {"x.logxy", "*.log?", false},
    {"x.lo", "*.log?", false},
    {"~abc", "~*.*", true},
    {"~abc.doc", "~*.*", true},
    {"abc.doc", "~*.*", false},
    {"abc", "*.", true},
    {"a.b", "*.", false},
    {"abc", "*.*", true},
    {".profile", "*.*", true},
    {"a.b.c", "*.*", true},
    // Case and plain text.
    {"FILE.TMP", "*.tmp", true},
    {"file.tmp", "*.TMP", true},
    {"file.tmp.bak", "*.tmp", false},
    {"a.b.txt", "*.txt", true},
    {"txt", "*.txt", false},
    {"ABC", "abc", true},
    {"abcd", "abc", false},
    {"abc", "abc.", true},
    {"abc.txt", "abc.", false},
    {"abc", "abc.*", true},
    {"abc.", "abc.*", true},
    {"abc", "abc*", true},
    {"file~", "*~", true},
    {"a.b.c", "*.b", false},
    {"a.b.c", "*.b.*", true},
    // '?': one character that is not a dot, or nothing at the end or before a dot.
    {"abc", "a?c", true},
    {"ac", "a?c", false},
    {"a.c", "a?c", false},
    {"ab", "ab?", true},
    {"ab.txt", "ab?.txt", true},
    {"abc.txt", "ab?.txt", true},
    {"abcd.txt", "ab?.txt", false},
    {"abc", "*.?", true},
    {"abc.d", "*.?", true},
    {"abc.de", "*.?", false},
    {"ab", "????", true},
    {"abcde", "????", false},
    {"a", "?a", false},
    {"aaab", "*a?b", true},
    {"mississippi.bak", "*ss*ss*.bak", true},
    {"mississippi.bak", "*ss*ss*ss*.bak", false},
    // Characters, not bytes: case folding beyond ASCII and '?' over multi-byte characters.
    {"ФАЙЛ.ТХТ", "файл.тхт", true},
    {"Ärger.txt", "ä*", true},
    {"я.txt", "?.txt", true},
    {"яя.txt", "?.txt", false},
    {"Straße.log", "STRASSE.log", false},
    {"日本語.doc", "*.DOC", true},
    {"日本語.doc", "日*", true},
    // A byte that is not UTF-8 is one character of its own.
    {"\xff.tmp", "*.tmp", true},
    {"\xff", "?", true},
    {"\xff\xfe", "?", false},
    {"\xc3", "\xc3", true},
    // No mask fits nothing.
    {"abc", "", false},
};

TEST(ListingMaskTest, FitsAsTheListingRulesSay) {
  for (const MaskCase& c : kCases) {
    EXPECT_EQ(MatchesListingMask(c.name, c.mask), c.fits)
        << "name \"" << c.name << "\" mask \"" << c.mask << "\"";
  }
}

TEST(ListingMaskTest, LongMasksFitLikeShortOnes) {
  // Past 63 characters the matcher keeps its states differently.
  const std::string name = std::string(100, 'a') + ".log";
  EXPECT_TRUE(MatchesListingMask(name, std::string(80, '?') + "*.LOG"));
  EXPECT_TRUE(MatchesListingMask(name, std::string(100, 'A') + ".l?g"));
  EXPECT_FALSE(MatchesListingMask(name, std::string(101, 'a') + "*.log"));
  EXPECT_TRUE(MatchesListingMask(name, "*" + std::string(70, '*') + "a.log"));
}

TEST(ListingMaskTest, MatchAllMasksFitEveryName) {
  for (const char* mask : {"*", "*.*", "**", "*?", "?*.*"}) {
    EXPECT_TRUE(IsMatchAllMask(mask)) << mask;
    for (const char* name : {"a", ".a", "a.", "a.b.c", "\xff", "долгое имя.txt"}) {
      EXPECT_TRUE(MatchesListingMask(name, mask)) << name << " / " << mask;
    }
  }
  for (const char* mask : {"", "?", "*.", "*.?", "*.txt", "a*", "*.*.*"}) {
    EXPECT_FALSE(IsMatchAllMask(mask)) << mask;
  }
}

}  // namespace
}  // namespace ostrel::platform
