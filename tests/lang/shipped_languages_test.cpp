// The language files that ship with the program: each one is complete, is UTF-8, describes
// itself, and keeps the format specifiers of the English texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lang/about_texts.h"
#include "lang/catalogue.h"
#include "lang/language_chooser.h"
#include "lang/language_file.h"
#include "platform/code_page.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::lang {
namespace {

const std::string kShipped = OSTREL_SHIPPED_LANGS_DIR;

// The printf-style conversions of a text ("%s", "%d", "%5.2f" ...), in order; "%%" is none.
std::vector<std::string> FormatSpecifiers(std::string_view text) {
  std::vector<std::string> specs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() &&
           std::string_view("-+ #0123456789.").find(text[end]) != std::string_view::npos) {
      ++end;
    }
    specs.emplace_back(text.substr(i, end < text.size() ? end - i + 1 : end - i));
    i = end;
  }
  return specs;
}

class ShippedLanguages : public ::testing::Test {
 protected:
  ShippedLanguages() : services_(platform::CreateNativeServices()), fs_(*services_.fileSystem) {}

  std::string Raw(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(fs_.ReadWholeFile(kShipped + "/" + name, bytes)) << name;
    return bytes;
  }

  platform::Services services_;
  platform::FileSystem& fs_;
};

TEST_F(ShippedLanguages, TheFiveLanguagesShipWithDistinctFlags) {
  std::vector<LanguageRow> rows = ListLanguages(fs_, kShipped);
  std::set<std::string> stems;
  std::set<int> flags;
  for (const LanguageRow& row : rows) {
    stems.insert(row.stem);
    EXPECT_TRUE(HasFlagImage(row.flagIndex)) << row.stem;
    EXPECT_NE(row.flagIndex, 0) << row.stem << " shows the blank flag";
    EXPECT_TRUE(flags.insert(row.flagIndex).second) << row.stem << " shares its flag";
    EXPECT_FALSE(row.translator.empty()) << row.stem;
    EXPECT_FALSE(row.displayName.empty()) << row.stem;
    if (row.stem != "English") {
      EXPECT_NE(row.displayName, row.stem) << "a native name";
    }
  }
  EXPECT_EQ(stems, (std::set<std::string>{"English", "Russian", "German", "French", "Spanish"}));
  const std::pair<std::string_view, int> expectedFlags[] = {
      {"English", 1}, {"Russian", 2}, {"German", 5}, {"French", 6}, {"Spanish", 7}};
  for (const LanguageRow& row : rows) {
    for (const auto& [stem, flag] : expectedFlags) {
      if (row.stem == stem) {
        EXPECT_EQ(row.flagIndex, flag) << stem;
      }
    }
  }
}

TEST_F(ShippedLanguages, EveryFileHasEveryKeyOfTheCatalogue) {
  const std::vector<TextKey> keys = AllTextKeys();
  for (const LanguageRow& row : ListLanguages(fs_, kShipped)) {
    SCOPED_TRACE(row.stem);
    const std::string bytes = Raw(row.stem + ".lng");
    EXPECT_TRUE(platform::IsValidUtf8(bytes));
    platform::IniDocument document(bytes);
    for (std::string_view key : {kFileName, kFileAuthor, kFileFlag, kFileUrl}) {
      EXPECT_TRUE(document.ValueExists(kFileSection, key)) << "FILE " << key;
    }
    for (const TextKey& key : keys) {
      std::optional<std::string> value = document.Find(key.section, key.key);
      if (!value) {
        ADD_FAILURE() << "missing " << key.section << " " << key.key;
        continue;
      }
      EXPECT_FALSE(value->empty()) << key.section << " " << key.key;
      EXPECT_EQ(FormatSpecifiers(*value), FormatSpecifiers(key.defaultText))
          << key.section << " " << key.key << ": " << *value;
    }
    // Nothing beyond the catalogue: a key there that no run reads is a typing error.
    for (const std::string& section : document.ReadSections()) {
      for (const std::string& name : document.ReadSectionKeys(section)) {
        if (platform::LowerCase(section) == "file") continue;
        bool known = false;
        for (const TextKey& key : keys) {
          known |=
              platform::LowerCase(key.section) == platform::LowerCase(section) && key.key == name;
        }
        EXPECT_TRUE(known) << "unknown key " << section << " " << name;
      }
    }
  }
}

TEST_F(ShippedLanguages, EnglishHoldsExactlyTheBuiltInDefaults) {
  LanguageFile english = LanguageFile::Open(fs_, kShipped + "/English.lng");
  for (const TextKey& key : AllTextKeys()) {
    EXPECT_EQ(english.Read(key.section, key.key, "<missing>"), key.defaultText)
        << key.section << " " << key.key;
  }
}

TEST_F(ShippedLanguages, TheTotalsFormatTakesTwoTextsInEveryLanguage) {
  for (const LanguageRow& row : ListLanguages(fs_, kShipped)) {
    LanguageFile file = LanguageFile::Open(fs_, kShipped + "/" + row.stem + ".lng");
    std::string format = file.Read(SharedTextKey(SharedText::kTotalsFormat));
    EXPECT_EQ(FormatSpecifiers(format), (std::vector<std::string>{"%s", "%s"})) << row.stem;
  }
}

TEST_F(ShippedLanguages, EnglishAndRussianHaveLicenceAndHistory) {
  for (std::string_view language : {"English", "Russian"}) {
    for (std::string_view extension : {kLicenceExtension, kHistoryExtension}) {
      std::string name = std::string(language) + std::string(extension);
      std::string bytes = Raw(name);
      EXPECT_TRUE(platform::IsValidUtf8(bytes)) << name;
      EXPECT_NE(bytes.find("Ostrel Disk Cleaner"), std::string::npos) << name;
    }
  }
  // Every other language shows the English texts.
  EXPECT_EQ(ReadLanguageInfoText(fs_, kShipped, "German", kLicenceExtension),
            ReadLanguageInfoText(fs_, kShipped, "English", kLicenceExtension));
  EXPECT_NE(ReadLanguageInfoText(fs_, kShipped, "German", kHistoryExtension), kFileNotFound);
}

TEST(FormatSpecifiers, AreFoundInOrder) {
  EXPECT_EQ(FormatSpecifiers("Total files: %s. Total size: %s"),
            (std::vector<std::string>{"%s", "%s"}));
  EXPECT_EQ(FormatSpecifiers("100%% of %d at %5.1f"), (std::vector<std::string>{"%d", "%5.1f"}));
  EXPECT_TRUE(FormatSpecifiers("no format").empty());
  EXPECT_EQ(FormatSpecifiers("dangling %"), (std::vector<std::string>{"%"}));
}

}  // namespace
}  // namespace ostrel::lang
