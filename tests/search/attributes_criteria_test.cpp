#include "search/attributes_criteria.h"

#include <gtest/gtest.h>

#include "platform/attributes.h"
#include "search/size_criteria.h"

namespace ostrel::search {
namespace {

using namespace ostrel::platform;

TEST(AttributesCriteria, DefaultsRejectHiddenSystemAndFolders) {
  TAttributesCriteria criteria;
  EXPECT_EQ(criteria.UnsetMask(), 0x16u);
  EXPECT_EQ(criteria.SetMask() | criteria.AnySetMask() | criteria.AnyUnsetMask(), 0u);
  EXPECT_EQ(criteria.Hidden(), fsUnset);
  EXPECT_EQ(criteria.Readonly(), fsIgnore);
  EXPECT_TRUE(criteria.Matches(kAttrArchive));
  EXPECT_TRUE(criteria.Matches(kAttrArchive | kAttrReadonly));
  EXPECT_FALSE(criteria.Matches(kAttrArchive | kAttrHidden));
  EXPECT_FALSE(criteria.Matches(kAttrSystem));
  EXPECT_FALSE(criteria.Matches(kAttrDirectory));
}

// Every property serves exactly the bit of its index, and a status lives in one mask only.
TEST(AttributesCriteria, EachPropertyMovesItsBitBetweenTheMasks) {
  for (const auto& property : kAttributeProperties) {
    SCOPED_TRACE(property.name);
    TAttributesCriteria criteria;
    criteria.Clear();
    const std::uint32_t bit = 1u << (property.index - 1);
    for (auto status : {fsSet, fsUnset, fsAnySet, fsAnyUnset, fsIgnore, fsSet}) {
      criteria.SetStatus(property.index, status);
      EXPECT_EQ(criteria.GetStatus(property.index), status);
      const std::uint32_t masks[] = {criteria.SetMask(), criteria.UnsetMask(),
                                     criteria.AnySetMask(), criteria.AnyUnsetMask()};
      for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(masks[m], status == m + 1 ? bit : 0u) << "mask " << m;
      }
    }
    EXPECT_EQ(FindAttributeProperty(property.name), property.index);
  }
  EXPECT_EQ(FindAttributeProperty("hidden"), 2);
  EXPECT_EQ(FindAttributeProperty("Volume"), std::nullopt);
}

TEST(AttributesCriteria, NamedAccessorsUseTheDocumentedBits) {
  TAttributesCriteria criteria;
  criteria.Clear();
  criteria.SetReadonly(fsSet);
  criteria.SetDirectory(fsSet);
  criteria.SetVirtual(fsSet);
  criteria.SetNotContentIndexed(fsSet);
  EXPECT_EQ(criteria.SetMask(), kAttrReadonly | kAttrDirectory | kAttrVirtual | 0x2000u);
  EXPECT_EQ(criteria.Directory(), fsSet);
}

struct MatchCase {
  const char* what;
  void (*setUp)(TAttributesCriteria&);
  std::uint32_t attributes;
  bool passes;
};

void AllUnsetButDirectory(TAttributesCriteria& c) {
  for (const auto& p : kAttributeProperties) c.SetStatus(p.index, fsUnset);
  c.SetDirectory(fsIgnore);
}
void DirectorySet(TAttributesCriteria& c) {
  c.SetDirectory(fsSet);
}
void HiddenOrSystem(TAttributesCriteria& c) {
  c.Clear();
  c.SetHidden(fsAnySet);
  c.SetSystem(fsAnySet);
}
void NotReadonly(TAttributesCriteria& c) {
  c.Clear();
  c.SetReadonly(fsAnyUnset);
}
void Cleared(TAttributesCriteria& c) {
  c.Clear();
}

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
    TAttributesCriteria criteria;
    c.setUp(criteria);
    EXPECT_EQ(criteria.Matches(c.attributes), c.passes) << c.what;
  }
}

TEST(AttributesCriteria, AssignCopiesTheMasksAndRejectsOtherClasses) {
  TAttributesCriteria source;
  source.SetHidden(fsIgnore);
  source.SetArchive(fsAnySet);
  source.SetReadonly(fsAnyUnset);
  source.SetVirtual(fsSet);
  TAttributesCriteria target;
  target.Assign(source);
  EXPECT_EQ(target.SetMask(), source.SetMask());
  EXPECT_EQ(target.UnsetMask(), source.UnsetMask());
  EXPECT_EQ(target.AnySetMask(), source.AnySetMask());
  EXPECT_EQ(target.AnyUnsetMask(), source.AnyUnsetMask());
  TSizeCriteria size;
  EXPECT_THROW(target.Assign(size), EAssignError);
}

}  // namespace
}  // namespace ostrel::search
