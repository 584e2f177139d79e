/*
 * Checks CompareNames against ReferenceOrder, a slow version of the same order: upper-cased
 * characters first, then raw bytes. Also checks DirListing, which stores added DirEntry values and
 * returns them as ListedEntry or through ToDirEntry. DirListing can drop the three times, and it
 * sorts by CompareNames, filters with EraseIf and can be cleared and filled again. Entry builds
 * the DirEntry inputs with fixed times, so only name, attributes, size, id and noDescend vary
 * between cases.
 */
#include "platform/dir_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

// The order spelled out the slow way: the names' characters in upper case, then the bytes.
int ReferenceOrder(std::string_view a, std::string_view b) {
  // key gathers the upper-cased characters that NextChar decodes. When two keys are equal, the
  // byte compare below decides: "A" and "a" both give "A", and 'A' is the smaller byte, so "A"
  // sorts first.
  auto key = [](std::string_view name) {
    std::u32string k;
    std::size_t pos = 0;
    char32_t ch = 0;
    while (NextChar(name, pos, ch)) k += UpperChar(ch);
    return k;
  };
  const int byKey = key(a).compare(key(b));
  const int order = byKey != 0 ? byKey : a.compare(b);
  // compare may return any negative or positive int, so the result is clamped to -1, 0 or 1 to
  // match CompareNames exactly.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TEST(CompareNamesTest, UpperCaseOrderThenBytes) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // The order is by character code after upper-casing, not a natural order. "report10" comes
  // before "report9" because '1' is below '9'. "b" comes before "_a" because 'B' is below '_',
  // although 'b' is above it.
  const Case cases[] = {
      {"a", "Z", -1},          {"Z", "[x", -1},         {"[x", "_a", -1},
      {"b", "_a", -1},         {"A", "a", -1},          {"abc", "ABC", 1},
      {"ab", "abc", -1},       {"ab", "abé", -1},       {"", "a", -1},
      {"x", "x", 0},           {"É", "é", -1},          {"b", "ä", -1},
      {"abé", "ABÉ", 1},       {"ab\xff", "ab\xfe", 1}, {"report10", "report9", -1},
      {"\xc3", "\xc3\xa9", 1},  // an invalid byte sorts after every real character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNames(c.a, c.b), c.order) << c.a << " " << c.b;
    // Swapping the arguments must negate the result, so each case also checks that the order is
    // antisymmetric.
    EXPECT_EQ(CompareNames(c.b, c.a), -c.order) << c.b << " " << c.a;
    EXPECT_EQ(ReferenceOrder(c.a, c.b), c.order) << c.a << " " << c.b;
  }
}

// Both lines hold 14 names, so all 28 × 28 ordered pairs are compared, including each name with
// itself. The list mixes accented, invalid-byte and punctuation names.
TEST(CompareNamesTest, AgreesWithTheReferenceOnEveryPair) {
  const std::vector<std::string> names = {
      "a", "A", "ä",  "Ä", "_",  "[", "z",  "Z",   "ab",  "aB",  "a\xff", "a\xc3", "é", "É",
      "e", "f", "~x", "ß", "SS", "1", "10", "a.b", "a_b", "ab.", "ÿ",     "Ÿ",     "i", "I"};
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      EXPECT_EQ(CompareNames(a, b), ReferenceOrder(a, b)) << a << " " << b;
    }
  }
}

// The fixed times use a positive, a negative and a very large seconds value, each with a nonzero
// fraction. The fraction 999'999'999 is the largest possible, so sign loss or truncation in
// storage would show.
DirEntry Entry(std::string name, std::uint32_t attributes, std::int64_t size, FileId id,
               bool noDescend = false) {
  DirEntry entry;
  entry.name = std::move(name);
  entry.attributes = attributes;
  entry.size = size;
  entry.created = {1'600'000'000, 1};
  entry.modified = {-5, 999'999'999};
  entry.accessed = {253'402'300'799, 7};
  entry.id = id;
  entry.noDescend = noDescend;
  return entry;
}

TEST(DirListingTest, GivesBackEveryFieldWithAndWithoutTimes) {
  // The entries push the stored fields to edge values: a 700-character name, a size above 32 bits,
  // an id index of 2^40, an all-zero id, an empty name, and noDescend set on one entry.
  const std::vector<DirEntry> entries = {
      Entry("first", kAttrArchive, 12, {7, 100}),
      Entry("mount", kAttrDirectory, 0, {9, 2}, true),  // another device than the folder's
      Entry(std::string(700, 'n'), kAttrArchive | kAttrReadonly, 5'000'000'000, {7, 1ull << 40}),
      Entry("", kAttrHidden, 0, {0, 0}),
  };
  // With keepTimes false, all three times come back as a default FileTime, while every other field
  // must survive.
  for (const bool keepTimes : {true, false}) {
    DirListing listing(keepTimes);
    for (const DirEntry& entry : entries) listing.Add(entry);
    ASSERT_EQ(listing.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const DirEntry& want = entries[i];
      const DirEntry got = listing[i].ToDirEntry();
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(listing.NameAt(i), want.name);
      EXPECT_EQ(got.attributes, want.attributes);
      EXPECT_EQ(got.size, want.size);
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ(got.noDescend, want.noDescend);
      const FileTime none;
      EXPECT_EQ(got.created, keepTimes ? want.created : none);
      EXPECT_EQ(got.modified, keepTimes ? want.modified : none);
      EXPECT_EQ(got.accessed, keepTimes ? want.accessed : none);
    }
  }
}

TEST(DirListingTest, ManyEntriesSortEraseAndClear) {
  // Enough names, some long, to fill many blocks of the arena.
  DirListing listing;
  std::vector<std::string> names;
  // i * 7919 % 20000 scatters the numbers, and i % 3 varies the case of the first letter. For i =
  // 3: 23757 % 20000 = 3757 and 3 % 3 = 0, so the name is "Name3757" followed by three 'x'.
  for (int i = 0; i < 20000; ++i) {
    names.push_back((i % 3 == 0 ? "Name" : "name") + std::to_string(i * 7919 % 20000) +
                    std::string(static_cast<std::size_t>(i % 200), 'x'));
    // Size and id index both equal i, so after sorting the loop can tell that each entry's other
    // fields moved with its name.
    listing.Add(Entry(names.back(), kAttrArchive, i, {1, static_cast<std::uint64_t>(i)}));
  }
  listing.SortByName();
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
  ASSERT_EQ(listing.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(listing.NameAt(i), names[i]) << i;
    // The rest of the entry moved with its name.
    const ListedEntry entry = listing[i];
    ASSERT_EQ(static_cast<std::uint64_t>(entry.size), entry.id.index);
  }

  // Sizes run from 0 to 19999, so dropping the odd ones keeps exactly 10000. EraseIf must also
  // leave the survivors in sorted order.
  listing.EraseIf([](const ListedEntry& entry) { return entry.size % 2 == 1; });
  std::size_t kept = 0;
  for (const ListedEntry entry : listing) {
    EXPECT_EQ(entry.size % 2, 0);
    ++kept;
  }
  EXPECT_EQ(kept, 10000u);
  EXPECT_TRUE(std::is_sorted(listing.begin(), listing.end(),
                             [](auto a, auto b) { return CompareNames(a.name, b.name) < 0; }));

  // Turning times off before clear checks that the setting outlives clear. The Add afterwards
  // checks that a cleared listing can be filled again.
  listing.SetKeepTimes(false);
  listing.clear();
  EXPECT_TRUE(listing.empty());
  EXPECT_FALSE(listing.KeepsTimes());
  listing.Add(Entry("again", kAttrArchive, 1, {3, 4}));
  EXPECT_EQ(listing.front().name, "again");
  EXPECT_EQ(listing.front().id, (FileId{3, 4}));
}

}  // namespace
}  // namespace ostrel::platform
