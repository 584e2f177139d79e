// Names compare by Unicode's simple case folding on every platform: the characters whose folded
// form differs from their lower-case form (the final sigma, the Kelvin sign) fold like their
// letters, and folding one character never makes two.
#include "platform/case_folding.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/code_page.h"
#include "platform/listing_mask.h"

namespace ostrel::platform {
namespace {

TEST(CaseFoldingTest, FoldsEachCharacterAsUnicodeSays) {
  struct Fold {
    char32_t ch;
    char32_t folded;
  };
  const Fold folds[] = {
      {U'A', U'a'},       {U'z', U'z'},       {U'1', U'1'},       {U'Я', U'я'},
      {U'Σ', U'σ'},       {U'ς', U'σ'},       {U'σ', U'σ'},       {0x212A, U'k'},  // Kelvin sign
      {U'ſ', U's'},       {0x1E9E, U'ß'},     {U'ß', U'ß'},       {U'İ', U'İ'},    // no single form
      {0x0345, U'ι'},     {0x13F8, 0x13F0},   {0xAB70, 0x13A0},                    // Cherokee
      {0x10400, 0x10428}, {0x1E900, 0x1E922}, {0x1F600, 0x1F600},
  };
  for (const Fold& f : folds) {
    EXPECT_EQ(SimpleCaseFold(f.ch), f.folded) << std::hex << static_cast<std::uint32_t>(f.ch);
    // The platform's folding of names is this one, beyond the plane too.
    EXPECT_EQ(FoldChar(f.ch), f.folded) << std::hex << static_cast<std::uint32_t>(f.ch);
  }
  // Folding is idempotent: a folded character folds to itself.
  for (char32_t ch = 0; ch < 0x20000; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    const char32_t once = SimpleCaseFold(ch);
    ASSERT_EQ(SimpleCaseFold(once), once) << std::hex << static_cast<std::uint32_t>(ch);
  }
}

TEST(CaseFoldingTest, NamesThatDifferOnlyByCaseMatchEachOther) {
  if (!NativeTextIsUtf8()) GTEST_SKIP() << "the names below are UTF-8";
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"σας", "ΣΑΣ", true}, {"ΣΑΣ", "σας", true},         {"*ς.tmp", "ΟΔΟΣ.TMP", true},
      {"σας", "σασ", true}, {"Straße", "STRASSE", false}, {"straße", "STRAẞE", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesListingMask(c.name, c.mask), c.matches) << c.mask << " " << c.name;
  }
}

}  // namespace
}  // namespace ostrel::platform
