/*
 * Checks MatchesListingMask, the file-name mask matcher, in three ways. A table of fixed name and
 * mask pairs pins the expected answers. Random pairs are compared against Reference, a slow
 * recursive matcher written straight from the rules. Masks longer than 63 characters are checked
 * too. Both matchers compare case-folded characters decoded by NextChar, so a byte that is not
 * UTF-8 counts as one character. IsMatchAllMask is checked against masks that fit every name.
 */
#include "platform/listing_mask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

// One table row: a UTF-8 name, a mask, and whether the mask must fit the name. False rows pin
// refusals as firmly as true rows pin matches.
struct MaskCase {
  const char* name;
  const char* mask;
  bool fits;
};

// Rows are grouped by the rule they pin. For example, {"x.lo", "*.log?"} fails because the final
// '?' may take nothing, but the literal 'g' still needs a character.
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
    // The general matcher, where a '*' has to give characters back.
    {"abcabd.x", "*abd.?", true},
    {"xay.b", "*a?.b", true},
    {"ya", "*a.", true},
    {"я.ab", "*.A?", true},
    {"aXbXc", "*x?x*", true},
    {"aXbX", "*x?x?x", false},
    {"aXbXcX", "*x?x?", true},
    // No mask fits nothing.
    {"abc", "", false},
};

TEST(ListingMaskTest, FitsAsTheListingRulesSay) {
  for (const MaskCase& c : kCases) {
    // The streamed message names the failing row, because one test covers the whole table and
    // EXPECT_EQ keeps going after a miss.
    EXPECT_EQ(MatchesListingMask(c.name, c.mask), c.fits)
        << "name \"" << c.name << "\" mask \"" << c.mask << "\"";
  }
}

// The rules word for word, trying every choice: slow, but plainly right.
bool Reference(const std::u32string& mask, std::size_t m, const std::u32string& name, std::size_t n,
               bool nameHasDot) {
  // An exhausted mask fits only if the name is exhausted too; this is how "abcd" against "abc"
  // ends false.
  if (m == mask.size()) return n == name.size();
  const char32_t token = mask[m];
  const bool atEnd = n == name.size();
  // '*' either stops here or swallows one more character and stays, and unlike '?' it may swallow
  // dots. Trying both choices at every position makes this exponential, which is why it only sees
  // names and masks of at most seven parts.
  if (token == '*') {
    return Reference(mask, m + 1, name, n, nameHasDot) ||
           (!atEnd && Reference(mask, m, name, n + 1, nameHasDot));
  }
  if (token == '?') {
    if (atEnd || name[n] == '.') return Reference(mask, m + 1, name, n, nameHasDot);
    return Reference(mask, m + 1, name, n + 1, nameHasDot);
  }
  // A mask dot at the end of a name with no dot anywhere fits if only '*' and '?' remain. That is
  // why "abc" fits "*." and "*.?", while "a.b" against "*." must match its dot literally and is
  // left with "b".
  if (token == '.' && atEnd && !nameHasDot) {
    for (std::size_t i = m + 1; i < mask.size(); ++i) {
      if (mask[i] != '*' && mask[i] != '?') return false;
    }
    return true;
  }
  // Any other token, including '.' in a name that has a dot, must equal the next name character;
  // both sides are already folded, so this is case-blind.
  return !atEnd && name[n] == token && Reference(mask, m + 1, name, n + 1, nameHasDot);
}

// Decodes with NextChar and folds each character with FoldChar, giving Reference the character
// view the matcher is held to. An invalid byte stays one character.
std::u32string Folded(const std::string& text) {
  std::u32string chars;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (NextChar(text, pos, ch)) chars += FoldChar(ch);
  return chars;
}

TEST(ListingMaskTest, AgreesWithTheRulesOnRandomNamesAndMasks) {
  // A fixed seed draws the same 20000 pairs on every run, so a failure can be reproduced.
  std::mt19937 random(20240601);
  // Parts mix cases, a two-byte character and an invalid byte. '*', '?' and '.' appear twice among
  // the mask parts to be drawn more often.
  const std::vector<std::string> nameParts = {"a", "b", "A", ".", "я", "Я", "x", "\xff"};
  const std::vector<std::string> maskParts = {"a", "b", "A", ".", "я", "*", "?", "*", "?", "."};
  for (int i = 0; i < 20000; ++i) {
    std::string name, mask;
    for (int k = 1 + random() % 7; k > 0; --k) name += nameParts[random() % nameParts.size()];
    for (int k = 1 + random() % 7; k > 0; --k) mask += maskParts[random() % maskParts.size()];
    const bool expected =
        Reference(Folded(mask), 0, Folded(name), 0, name.find('.') != std::string::npos);
    // ASSERT stops at the first disagreement instead of reporting thousands.
    ASSERT_EQ(MatchesListingMask(name, mask), expected) << "name " << name << " mask " << mask;
  }
}

// The four masks have 85, 104, 106 and 76 tokens, all past the 63 the comment names.
TEST(ListingMaskTest, LongMasksFitLikeShortOnes) {
  // Past 63 characters the matcher keeps its states differently.
  const std::string name = std::string(100, 'a') + ".log";
  // The 80 '?' each take one 'a', since none stands before the dot. '*' takes the other 20, and
  // ".LOG" matches case-blind.
  EXPECT_TRUE(MatchesListingMask(name, std::string(80, '?') + "*.LOG"));
  EXPECT_TRUE(MatchesListingMask(name, std::string(100, 'A') + ".l?g"));
  // 101 literal 'a' ask for one more than the name holds, so no placement of '*' can fit.
  EXPECT_FALSE(MatchesListingMask(name, std::string(101, 'a') + "*.log"));
  // 71 stars in a row act as one; the 'a' before ".log" must be the name's hundredth.
  EXPECT_TRUE(MatchesListingMask(name, "*" + std::string(70, '*') + "a.log"));
}

TEST(ListingMaskTest, MatchAllMasksFitEveryName) {
  // Each of these masks must fit every name below: a leading dot, a trailing dot, several dots and
  // an invalid byte.
  for (const char* mask : {"*", "*.*", "**", "*?", "?*.*"}) {
    EXPECT_TRUE(IsMatchAllMask(mask)) << mask;
    for (const char* name : {"a", ".a", "a.", "a.b.c", "\xff", "долгое имя.txt"}) {
      EXPECT_TRUE(MatchesListingMask(name, mask)) << name << " / " << mask;
    }
  }
  // Each fits some names but not all: "*.?" refuses "abc.de" in the table, and the empty mask fits
  // nothing.
  for (const char* mask : {"", "?", "*.", "*.?", "*.txt", "a*", "*.*.*"}) {
    EXPECT_FALSE(IsMatchAllMask(mask)) << mask;
  }
}

}  // namespace
}  // namespace ostrel::platform
