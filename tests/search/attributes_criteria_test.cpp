/*
 * Checks the attribute filter. It keeps one status per attribute bit in four masks: all set, all
 * unset, at least one set and at least one unset. The tests fix the defaults, move each property's
 * bit through every status, check the named setters against the kAttr constants, run Matches over
 * a table of set-up functions and attribute words, and confirm that assignment carries all four
 * masks.
 */
#include "search/attributes_criteria.h"

#include <gtest/gtest.h>

#include "platform/attributes.h"
#include "search/size_criteria.h"

namespace ostrel::search {
namespace {

using namespace ostrel::platform;

// A default filter rejects through the unset mask alone. Read-only is ignored, while a hidden,
// system or directory bit fails the match.
TEST(AttributesCriteria, DefaultsRejectHiddenSystemAndFolders) {
  AttributesCriteria criteria;
  EXPECT_EQ(criteria.UnsetMask(), 0x16u);
  EXPECT_EQ(criteria.SetMask() | criteria.AnySetMask() | criteria.AnyUnsetMask(), 0u);
  EXPECT_EQ(criteria.Hidden(), AttributeStatus::kUnset);
  EXPECT_EQ(criteria.Readonly(), AttributeStatus::kIgnore);
  EXPECT_TRUE(criteria.Matches(kAttrArchive));
  EXPECT_TRUE(criteria.Matches(kAttrArchive | kAttrReadonly));
  EXPECT_FALSE(criteria.Matches(kAttrArchive | kAttrHidden));
  EXPECT_FALSE(criteria.Matches(kAttrSystem));
  EXPECT_FALSE(criteria.Matches(kAttrDirectory));
}

// Every property serves exactly the bit of its index, and a status lives in one mask only.
TEST(AttributesCriteria, EachPropertyMovesItsBitBetweenTheMasks) {
  // The filter is cleared first, so only this property's bit can appear in any mask.
  for (const auto& property : kAttributeProperties) {
    SCOPED_TRACE(property.name);
    AttributesCriteria criteria;
    criteria.Clear();
    // Property indexes start at 1, so hidden, at index 2, serves bit 0x2.
    const std::uint32_t bit = 1u << (property.index - 1);
    // The final kSet follows kIgnore, so the bit must come back into a mask after being in none.
    for (auto status :
         {AttributeStatus::kSet, AttributeStatus::kUnset, AttributeStatus::kAnySet,
          AttributeStatus::kAnyUnset, AttributeStatus::kIgnore, AttributeStatus::kSet}) {
      criteria.SetStatus(property.index, status);
      EXPECT_EQ(criteria.GetStatus(property.index), status);
      const std::uint32_t masks[] = {criteria.SetMask(), criteria.UnsetMask(),
                                     criteria.AnySetMask(), criteria.AnyUnsetMask()};
      for (int m = 0; m < 4; ++m) {
        // Mask m holds the bit only when the status number is m + 1, so kSet through kAnyUnset are
        // 1 to 4 in mask order, and under kIgnore no mask holds it.
        EXPECT_EQ(masks[m], static_cast<int>(status) == m + 1 ? bit : 0u) << "mask " << m;
      }
    }
    EXPECT_EQ(FindAttributeProperty(property.name), property.index);
  }
  EXPECT_EQ(FindAttributeProperty("hidden"), 2);
  EXPECT_EQ(FindAttributeProperty("Volume"), std::nullopt);
}

TEST(AttributesCriteria, NamedAccessorsUseTheDocumentedBits) {
  AttributesCriteria criteria;
  criteria.Clear();
  criteria.SetReadonly(AttributeStatus::kSet);
  criteria.SetDirectory(AttributeStatus::kSet);
  criteria.SetVirtual(AttributeStatus::kSet);
  criteria.SetNotContentIndexed(AttributeStatus::kSet);
  // All four setters land in the set mask together, and the last one's bit is given as a plain
  // number.
  EXPECT_EQ(criteria.SetMask(), kAttrReadonly | kAttrDirectory | kAttrVirtual | 0x2000u);
  EXPECT_EQ(criteria.Directory(), AttributeStatus::kSet);
}

struct MatchCase {
  const char* what;
  void (*setUp)(AttributesCriteria&);
  std::uint32_t attributes;
  bool passes;
};

// Every governed bit goes into the unset mask, and then directory is released, so a word passes
// only if directory is its sole governed bit.
void AllUnsetButDirectory(AttributesCriteria& c) {
  for (const auto& p : kAttributeProperties) c.SetStatus(p.index, AttributeStatus::kUnset);
  c.SetDirectory(AttributeStatus::kIgnore);
}
void DirectorySet(AttributesCriteria& c) {
  c.SetDirectory(AttributeStatus::kSet);
}
void HiddenOrSystem(AttributesCriteria& c) {
  c.Clear();
  c.SetHidden(AttributeStatus::kAnySet);
  c.SetSystem(AttributeStatus::kAnySet);
}
void NotReadonly(AttributesCriteria& c) {
  c.Clear();
  c.SetReadonly(AttributeStatus::kAnyUnset);
}
void Cleared(AttributesCriteria& c) {
  c.Clear();
}

// A fresh filter for each case shows that bits no property governs pass even when everything is
// unset. One of two any-set bits is enough, a single any-unset bit fails once it is set, and a
// cleared filter passes anything.
TEST(AttributesCriteria, MatchesFollowsTheFourConditions) {
  const MatchCase cases[] = {
      {"all unset: bare folder", AllUnsetButDirectory, kAttrDirectory, true},
      {"all unset: archive file", AllUnsetButDirectory, kAttrArchive, false},
      {"all unset: normal file", AllUnsetButDirectory, kAttrNormal, false},
      {"all unset: ungoverned bits", AllUnsetButDirectory, 0x8 | 0x8000 | 0x20000, true},
      {"directory set: folder", DirectorySet, kAttrDirectory, true},
      {"directory set: file", DirectorySet, kAttrArchive, false},
      {"any set: hidden", HiddenOrSystem, kAttrHidden, true},
      {"any set: system", HiddenOrSystem, kAttrSystem, true},
      {"any set: both", HiddenOrSystem, kAttrHidden | kAttrSystem, true},
      {"any set: neither", HiddenOrSystem, kAttrArchive, false},
      {"any unset: writable", NotReadonly, kAttrArchive, true},
      {"any unset: read-only", NotReadonly, kAttrReadonly, false},
      {"cleared: hidden system folder", Cleared, kAttrDirectory | kAttrHidden | kAttrSystem, true},
  };
  for (const auto& c : cases) {
    AttributesCriteria criteria;
    c.setUp(criteria);
    EXPECT_EQ(criteria.Matches(c.attributes), c.passes) << c.what;
  }
}

// The source starts from the defaults, so each of its four masks differs from the fresh target's,
// and a missed mask would show.
TEST(AttributesCriteria, CopyTakesTheMasks) {
  AttributesCriteria source;
  source.SetHidden(AttributeStatus::kIgnore);
  source.SetArchive(AttributeStatus::kAnySet);
  source.SetReadonly(AttributeStatus::kAnyUnset);
  source.SetVirtual(AttributeStatus::kSet);
  AttributesCriteria target;
  target = source;
  EXPECT_EQ(target.SetMask(), source.SetMask());
  EXPECT_EQ(target.UnsetMask(), source.UnsetMask());
  EXPECT_EQ(target.AnySetMask(), source.AnySetMask());
  EXPECT_EQ(target.AnyUnsetMask(), source.AnyUnsetMask());
}

}  // namespace
}  // namespace ostrel::search
