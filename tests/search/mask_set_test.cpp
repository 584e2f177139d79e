/*
 * Checks that MaskSet, built from a fixed list of listing masks, gives the same verdict as
 * platform::MatchesListingMask for every mask and every name. Each mask is checked alone through
 * Fits with a NameSignature computed from the name, and the whole set is checked through FitsAny.
 * Names come from hand-picked edge cases (case, extensions, '~' and '$', multibyte characters) and
 * from random names over a small alphabet. MatchesAll is expected to hold for kMasks, which
 * contains "*.*" and "*", and not for {"*.log", "a*"}.
 */
#include "search/mask_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/listing_mask.h"

namespace ostrel::search {
namespace {

// The position of each mask here is the index MaskSet gives it, because masks.Fits(m, ...) is
// compared with kMasks[m].
const std::vector<std::string> kMasks = {
    "*.diz", "*.tmp",     "*.temp", "*.gid", "*.fts",    "*.ftg",    "*.---",      "*.~*",
    "~*.*",  "*.??$",     "*.___",  "*.~mp", "*._mp",    "*.dmp",    "chklist.ms", "*.$db",
    "*.?$?", "*.??~",     "*.?~?",  "*.db$", "*.^",      "*._dd",    "chklist.*",  "mscreate.dir",
    "*.old", "*.$$$",     "*.prv",  "*.log", "*log.txt", "log*.txt", "*.log?",     "*.chk",
    "*.err", "thumbs.db", "*.",     "a?c",   "*K",       "x*y.z",    "*.*",        "*"};

// The quick test in front of the listing's rules must never turn away a name that fits.
TEST(MaskSet, AgreesWithTheListingRulesOnEveryName) {
  const MaskSet masks(kMasks);
  std::vector<std::string> names = {"x.log",
                                    "X.LOG",
                                    "x.log1",
                                    "x.logs",
                                    "~abc",
                                    "~abc.doc",
                                    "chklist",
                                    "chklist.ms",
                                    "CHKLIST.X",
                                    "a.b$",
                                    "a.bc$",
                                    "a.$",
                                    "ab.~1~",
                                    "noext",
                                    ".hidden.tmp",
                                    "Thumbs.db",
                                    "\xe2\x84\xaa",  // KELVIN SIGN, folds to 'k'
                                    "file\xe2\x84\xaa",
                                    "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.TMP",
                                    "abc",
                                    "aBc",
                                    "xy.z",
                                    "x-y.z",
                                    "log.txt",
                                    "LOGx.TXT"};
  // The fixed seed gives the same random names on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  const std::string alphabet = "abcKLOGTMPxyz.~$_-^?";
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    // random() % 9 gives 0 to 8, so lengths run from 1 to 9.
    const int length = 1 + static_cast<int>(random() % 9);
    for (int j = 0; j < length; ++j) name += alphabet[random() % alphabet.size()];
    // The alphabet contains '?', so drawn names that hold it are dropped, and fewer than 3000
    // random names are compared.
    if (name.find('?') != std::string::npos) continue;
    names.push_back(name);
  }
  for (const auto& name : names) {
    // The signature is made once per name and passed with the name to Fits for each mask.
    const NameSignature signature = NameSignature::Of(name);
    bool any = false;
    for (std::size_t m = 0; m < masks.Count(); ++m) {
      const bool expected = platform::MatchesListingMask(name, kMasks[m]);
      EXPECT_EQ(masks.Fits(m, name, signature), expected) << name << " ~ " << kMasks[m];
      // any records whether at least one mask fits by the reference rules, which is the answer
      // FitsAny must give.
      any = any || expected;
    }
    EXPECT_EQ(masks.FitsAny(name), any) << name;
  }
  EXPECT_TRUE(masks.MatchesAll());
  EXPECT_FALSE(MaskSet({"*.log", "a*"}).MatchesAll());
}

}  // namespace
}  // namespace ostrel::search
