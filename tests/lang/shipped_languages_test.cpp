// The language files that ship with the program: each one is complete, is UTF-8, describes
// itself, and keeps the format specifiers of the English texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "lang/about_texts.h"
#include "lang/catalogue.h"
#include "lang/language_chooser.h"
#include "lang/language_file.h"
#include "platform/code_page.h"
#include "platform/services.h"
#include "support/build_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::lang {
namespace {

const std::string kShipped = ::ostrel::test::SourceDir() + "/Langs";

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

// Characters, not bytes, of UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The English file says in plain words what the built-in texts say, on the same controls: it
// reads as English written for this program, names no other platform, and no text grows much
// beyond the built-in one, which the windows are laid out for.
TEST_F(ShippedLanguages, EnglishIsPlainPlatformNeutralAndFitsTheBuiltInPlaces) {
  LanguageFile english = LanguageFile::Open(fs_, kShipped + "/English.lng");
  for (const TextKey& key : AllTextKeys()) {
    SCOPED_TRACE(std::string(key.section) + " " + std::string(key.key));
    const std::string text = english.Read(key.section, key.key, "<missing>");
    EXPECT_NE(text, "<missing>");
    const std::string lower = platform::LowerCase(text);
    for (std::string_view stale : {"windows", "start menu", "scandisk", "visualization", "accept",
                                   "clearing", "visiting of", "of a browser", "last version"}) {
      EXPECT_EQ(lower.find(stale), std::string::npos) << text << " says '" << stale << "'";
    }
    const std::size_t builtIn = CharacterCount(key.defaultText);
    EXPECT_LE(CharacterCount(text), std::max(builtIn * 3 / 2, builtIn + 10)) << text;
  }
  const std::pair<TextKey, std::string_view> spotChecks[] = {
      {SharedTextKey(SharedText::kAccept), "OK"},
      {{"Main", "0", ""}, "Quick clear"},
      {{"Main", "8", ""}, "Settings"},
      {{"Config", "1", ""}, "Clear the system's temporary folder"},
      {{"Config", "3", ""}, "Clear the browsing history"},
      {{"Config", "19", ""}, "No skin"},
      {{"Config", "23", ""}, "Table style"},
      {{"FullClear", "4", ""}, "Disk-check recovery files"},
  };
  for (const auto& [key, expected] : spotChecks) {
    EXPECT_EQ(english.Read(key.section, key.key, "<missing>"), expected)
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

// The about window's memo wraps its lines to its own width, so the licence and history texts
// hold one line per paragraph or list item. A line broken by hand would show as a long and a
// short piece: such a line is long and goes on in the next one, which is no new list item.
TEST_F(ShippedLanguages, LicenceAndHistoryAreParagraphsForTheMemoToWrap) {
  constexpr std::size_t kLongestHeading = 60;
  for (std::string_view language : {"English", "Russian"}) {
    for (std::string_view extension : {kLicenceExtension, kHistoryExtension}) {
      const std::string name = std::string(language) + std::string(extension);
      SCOPED_TRACE(name);
      const std::string text = ReadLanguageInfoText(fs_, kShipped, language, extension);
      std::vector<std::string> lines;
      for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
      }
      ASSERT_GT(lines.size(), 2u);
      std::size_t longLines = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' '))
            << "indented or with trailing blanks: " << line;
        if (CharacterCount(line) <= kLongestHeading) continue;
        ++longLines;
        if (i + 1 < lines.size()) {
          const std::string& next = lines[i + 1];
          EXPECT_TRUE(next.empty() || next.starts_with("- ")) << "broken after: " << line;
        }
      }
      EXPECT_GT(longLines, 0u);
    }
  }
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
