/*
 * Tests IniFile and ParseIniInteger over MemoryFileSystem, a FileSystem that keeps files in a map,
 * counts reads and successful writes, and can refuse either. The reading tests fix the rules:
 * case-insensitive sections and keys, trimming, one pair of outer quotes removed, the first
 * duplicate kept, the 2047-character cap and tolerance of damaged text. They also check that a
 * file is read once per object until Reload. The writing tests check that a write works on the
 * file's current text, changes only the lines it must, and places new keys and sections. They also
 * check that a refused read or write throws IniWriteError and leaves the file as it was.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/native_line_ends.h"

namespace ostrel::platform {
namespace {

// Files in memory; single calls can be made to fail.
class MemoryFileSystem : public FileSystem {
 public:
  // Maps each path to its contents. Tests change it directly between calls to simulate the file
  // changing on disk.
  std::map<std::string, std::string> files;
  bool refuseWrites = false;
  bool refuseReads = false;
  // Counts every ReadWholeFile call, including refused calls and missing files, so a test can see
  // how often IniFile went to the file system.
  int reads = 0;
  // Counts only accepted ReplaceFile calls; refused calls return before the count.
  int replaces = 0;

  bool List(const std::string&, std::string_view, DirListing&) override { return false; }
  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string& path,
                                                     const ostrel::platform::FileId&) override {
    return ostrel::platform::OutcomeOf(files.erase(path) != 0);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string&) override { return false; }
  // The "/full" prefix makes FullPath's result recognizable in IniWriteError's message and path().
  std::string FullPath(const std::string& path) override { return "/full" + path; }
  std::unique_ptr<FileReader> OpenRead(const std::string&) override { return nullptr; }
  bool ReadWholeFile(const std::string& path, std::string& contents) override {
    ++reads;
    const auto found = files.find(path);
    if (refuseReads || found == files.end()) return false;
    contents = found->second;
    return true;
  }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    if (refuseWrites) return false;
    ++replaces;
    files[path] = std::string(contents);
    return true;
  }
  bool CreateFolders(const std::string&) override { return true; }
};

constexpr char kPath[] = "/app/Config.ini";

class IniFileTest : public ::testing::Test {
 protected:
  // The contents are stored under kPath before construction, so the first read of the new IniFile
  // finds them.
  IniFile Open(const std::string& contents) {
    fs.files[kPath] = contents;
    return IniFile(kPath, fs);
  }
  // Uses operator[], so calling this on a missing file inserts and returns an empty entry.
  std::string OnDisk() { return fs.files[kPath]; }

  MemoryFileSystem fs;
};

TEST(ParseIniIntegerTest, DecimalAndHexadecimalRules) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // Decimal text is range-checked, so 2147483648 fails. Hexadecimal text with '$' or 0x may use
  // all 32 bits and is taken as signed, so $FFFFFFFF gives -1, while nine digits fail. A sign may
  // come before '$', so -$10 gives -16. Any text after the digits makes the whole value fail.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-17", -17},
      {"+5", 5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$10", 16},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"0x2", 2},
      {"0X1F", 31},
      {"0xFFFFFFFF", -1},
      {"-$10", -16},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"", std::nullopt},
      {"two", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"0x1G", std::nullopt},
      {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIniInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST_F(IniFileTest, ReadingRules) {
  IniFile ini = Open(
      "[Main]\n"
      "Plain=value\n"
      "  Spaced  =   padded value  \n"
      "Quoted=\"  inside  \"\n"
      "Single='abc'\n"
      "Mismatched=\"abc'\n"
      "TwoPairs=\"\"x\"\"\n"
      "Empty=\n"
      "EmptyQuotes=\"\"\n"
      "Equals=a=b\n"
      "Dup=first\n"
      "Dup=second\n"
      "NoEquals\n"
      "; Comment=hidden\n"
      "[  Other Section ]\n"
      "mixedCase=x\n"
      "[\xD0\x9E\xD0\xA1\xD0\x9D\xD0\x9E\xD0\x92\xD0\x90]\n"  // ОСНОВА
      "\xD0\x9A\xD0\x9B\xD0\xAE\xD0\xA7=cyr\n");              // КЛЮЧ
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // Only a matching outer pair of quotes is removed. ""x"" loses its outer pair and keeps "x",
  // while "abc' keeps both marks because they differ. Of two Dup lines the first wins. A line
  // without '=', or one starting with ';', is no key. Section names are trimmed inside the
  // brackets, and Cyrillic names also match regardless of case.
  const Case cases[] = {
      {"Main", "Plain", "value"},
      {"main", "PLAIN", "value"},
      {"Main", "Spaced", "padded value"},
      {"Main", "Quoted", "  inside  "},
      {"Main", "Single", "abc"},
      {"Main", "Mismatched", "\"abc'"},
      {"Main", "TwoPairs", "\"x\""},
      {"Main", "Empty", ""},
      {"Main", "EmptyQuotes", ""},
      {"Main", "Equals", "a=b"},
      {"Main", "Dup", "first"},
      {"Main", "NoEquals", "<default>"},
      {"Main", "; Comment", "<default>"},
      {"Main", "Missing", "<default>"},
      {"Missing", "Plain", "<default>"},
      {"other section", "MIXEDCASE", "x"},
      {"Other Section", "Plain", "<default>"},
      {"\xD0\xBE\xD1\x81\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0",  // основа
       "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "cyr"},          // ключ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected)
        << c.section << "/" << c.key;
  }
  // ValueExists is true for a key whose value is empty, and false for a line that has no '='.
  EXPECT_TRUE(ini.ValueExists("MAIN", "empty"));
  EXPECT_FALSE(ini.ValueExists("Main", "NoEquals"));
  EXPECT_EQ(ini.Find("Main", "Missing"), std::nullopt);
}

TEST_F(IniFileTest, IntegersAndFlags) {
  IniFile ini = Open(
      "[Skin]\nLevelDetail=0x2\nWords=two\nHex=$1F\nEmpty=\nPadded=  12  \n"
      "[QC]\nYes=yes\nFive=5\nZero=0\nNegative=-1\n");
  // Integer text goes through the same rules as ParseIniInteger after trimming. Text that fails,
  // such as "two" or an empty value, gives the default.
  EXPECT_EQ(ini.ReadInteger("Skin", "LevelDetail", 1), 2);
  EXPECT_EQ(ini.ReadInteger("Skin", "Words", 1), 1);
  EXPECT_EQ(ini.ReadInteger("Skin", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Skin", "Empty", 9), 9);
  EXPECT_EQ(ini.ReadInteger("Skin", "Padded", 0), 12);
  EXPECT_EQ(ini.ReadInteger("Skin", "Missing", -3), -3);
  // A value that is not an integer gives the default, even "yes". Any nonzero integer, including
  // -1, reads as true.
  EXPECT_TRUE(ini.ReadBool("QC", "Yes", true));
  EXPECT_FALSE(ini.ReadBool("QC", "Yes", false));
  EXPECT_TRUE(ini.ReadBool("QC", "Five", false));
  EXPECT_FALSE(ini.ReadBool("QC", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("QC", "Negative", false));
  EXPECT_TRUE(ini.ReadBool("QC", "Missing", true));
}

TEST_F(IniFileTest, ValuesAreCutAt2047Characters) {
  const std::string ascii(3000, 'a');
  std::string cyrillic;
  for (int i = 0; i < 2100; ++i) cyrillic += "\xD0\x96";  // one character, two bytes
  IniFile ini =
      Open("[S]\nA=" + ascii + "\nC=" + cyrillic + "\nExact=" + std::string(2047, 'x') + "\n");
  // The cap counts characters, not bytes. The Cyrillic value is cut after 2047 two-byte
  // characters, which is 4094 bytes and never mid-character, and a value of exactly 2047 stays
  // whole.
  EXPECT_EQ(ini.ReadString("S", "A", ""), std::string(2047, 'a'));
  const std::string cut = ini.ReadString("S", "C", "");
  EXPECT_EQ(cut.size(), 2047u * 2);
  EXPECT_EQ(cut, cyrillic.substr(0, 2047 * 2));
  EXPECT_EQ(ini.ReadString("S", "Exact", "").size(), 2047u);
}

TEST_F(IniFileTest, RobustAgainstDamagedFiles) {
  struct Case {
    const char* name;
    std::string contents;
    const char* expected;  // [Main] Key
  };
  // The explicit lengths keep the embedded NUL bytes, which the const char* constructor would stop
  // at. A repeated header in any case adds to the earlier section. A lone CR does not end a line,
  // so "Key=x" falls into the ignored text after the [Main] bracket.
  const Case cases[] = {
      {"CR LF", "[Main]\r\nKey=crlf\r\nOther=1\r\n", "crlf"},
      {"no final line end", "[Main]\nKey=last", "last"},
      {"byte order mark", "\xEF\xBB\xBF[Main]\nKey=bom\n", "bom"},
      {"header without bracket", "[Main\nKey=open\n", "open"},
      {"text after the bracket", "[Main] trailing\nKey=after\n", "after"},
      {"binary garbage", std::string("\x01\x02[\0\xFF\n[Main]\n\xFE=\xFF\nKey=ok\n", 23), "ok"},
      {"keys before any section", "Key=orphan\n[Main]\nKey=kept\n", "kept"},
      {"only garbage", std::string("\0\0\0=\n[[[\n]]]\n", 13), "<default>"},
      {"repeated section", "[Main]\nA=1\n[Other]\nB=2\n[MAIN]\nKey=second\n", "second"},
      {"empty file", "", "<default>"},
      {"lone CR", "[Main]\rKey=x\r", "<default>"},
  };
  for (const Case& c : cases) {
    IniFile ini = Open(c.contents);
    EXPECT_EQ(ini.ReadString("Main", "Key", "<default>"), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesDefaults) {
  IniFile missing("/app/none.ini", fs);
  EXPECT_EQ(missing.ReadString("Main", "Lang", "dflt"), "dflt");
  EXPECT_EQ(missing.ReadInteger("Skin", "LevelDetail", 1), 1);
  EXPECT_TRUE(missing.ReadSections().empty());

  // With reads refused, an existing file gives the same defaults as a missing one.
  fs.refuseReads = true;
  IniFile unreadable = Open("[Main]\nLang=English\n");
  EXPECT_EQ(unreadable.ReadString("Main", "Lang", "dflt"), "dflt");
}

TEST_F(IniFileTest, FileIsParsedOncePerObject) {
  IniFile ini = Open("[Main]\nA=1\nB=2\n");
  // A hundred lookups cost one ReadWholeFile call, so the parsed contents are kept. Reload drops
  // them, and the next lookup reads again.
  for (int i = 0; i < 100; ++i) ini.ReadString("Main", i % 2 ? "A" : "B", "");
  EXPECT_EQ(fs.reads, 1);
  ini.Reload();
  ini.ReadString("Main", "A", "");
  EXPECT_EQ(fs.reads, 2);
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsEveryOtherByte) {
  // Only the lines of the written keys change. The padded levelDetail line becomes
  // "levelDetail=2", keeping the file's spelling of the key rather than the caller's, while the
  // comment, the blank line and the other section keep their bytes.
  IniFile ini = Open("; settings\n[Skin]\nName=old\n  levelDetail = 1 \n\n[Main]\nLang=English\n");
  ini.WriteInteger("skin", "LevelDetail", 2);
  ini.WriteString("SKIN", "name", "Vista");
  EXPECT_EQ(OnDisk(), "; settings\n[Skin]\nName=Vista\nlevelDetail=2\n\n[Main]\nLang=English\n");
  EXPECT_EQ(ini.ReadInteger("Skin", "LevelDetail", 0), 2);
  EXPECT_EQ(ini.ReadString("Skin", "Name", ""), "Vista");
}

TEST_F(IniFileTest, NewKeyFollowsTheLastKeyOfItsSection) {
  // A new key goes right after the last key line of its section, before a trailing comment or
  // blank lines, and uses the file's CR LF. Booleans are written as 1 and 0.
  IniFile ini = Open("[QC]\r\nTempDir=1\r\n\r\n[EL]\r\nA=1\r\n; note\r\n\r\n");
  ini.WriteBool("QC", "Cookies", false);
  ini.WriteBool("EL", "B", true);
  EXPECT_EQ(OnDisk(), "[QC]\r\nTempDir=1\r\nCookies=0\r\n\r\n[EL]\r\nA=1\r\nB=1\r\n; note\r\n\r\n");
}

TEST_F(IniFileTest, NewKeyInASectionWithoutKeysFollowsTheHeader) {
  IniFile ini = Open("[Main]\n\n[FC]\ntmp=1\n");
  ini.WriteString("Main", "Lang", "Russian");
  // In a section with no keys, the new key goes directly under the header, before the blank line.
  EXPECT_EQ(OnDisk(), "[Main]\nLang=Russian\n\n[FC]\ntmp=1\n");
}

TEST_F(IniFileTest, NewSectionGoesAtTheEnd) {
  IniFile ini = Open("[Skin]\nName=default");
  ini.WriteString("Main", "StyleTable", "0");
  // A new section is appended after one blank line, and the missing final line end of the last
  // line is added first.
  EXPECT_EQ(OnDisk(), "[Skin]\nName=default\n\n[Main]\nStyleTable=0\n");
}

TEST_F(IniFileTest, WriteCreatesTheFile) {
  IniFile ini("/app/new.ini", fs);
  EXPECT_EQ(ini.ReadString("Skin", "Name", "none"), "none");
  ini.WriteString("Skin", "Name", "default");
  ini.WriteInteger("Skin", "LevelDetail", 1);
  ini.WriteString("Main", "Lang", "");
  // A file that did not exist is written with the platform's line ends, and an empty value is
  // written as "Lang=". Each write is one ReplaceFile call, so three writes give replaces == 3.
  EXPECT_EQ(fs.files["/app/new.ini"],
            test::WithNativeLineEnds("[Skin]\nName=default\nLevelDetail=1\n\n[Main]\nLang=\n"));
  EXPECT_EQ(ini.ReadInteger("Skin", "LevelDetail", 0), 1);
  EXPECT_EQ(ini.ReadString("Main", "Lang", "x"), "");
  EXPECT_EQ(fs.replaces, 3);
}

TEST_F(IniFileTest, WriteKeepsTheByteOrderMark) {
  IniFile ini = Open("\xEF\xBB\xBF[Main]\nLang=English\n");
  ini.WriteString("Main", "Lang", "Deutsch");
  EXPECT_EQ(OnDisk(), "\xEF\xBB\xBF[Main]\nLang=Deutsch\n");
}

TEST_F(IniFileTest, WriteWorksOnTheFileAsItIsNow) {
  IniFile ini = Open("[Skin]\nName=a\n");
  EXPECT_EQ(ini.ReadString("Skin", "Name", ""), "a");
  // The write reads the file again and edits that text, so the [FC] section added here survives.
  // The later ReadBool sees the new contents too.
  fs.files[kPath] = "[Skin]\nName=a\n[FC]\ntmp=0\n";  // another copy of the program wrote
  ini.WriteString("Skin", "Name", "b");
  EXPECT_EQ(OnDisk(), "[Skin]\nName=b\n[FC]\ntmp=0\n");
  EXPECT_FALSE(ini.ReadBool("FC", "tmp", true));
}

TEST_F(IniFileTest, LineBreaksInAWrittenValueCannotAddKeys) {
  IniFile ini = Open("[Skin]\nName=a\n");
  ini.WriteString("Skin", "Name", "evil\r\n[Main]\nLang=x");
  // CR and LF in a value become blanks, so "\r\n" gives two spaces and "\n" one, and the value
  // stays on one line without adding a [Main] header.
  EXPECT_EQ(OnDisk(), "[Skin]\nName=evil  [Main] Lang=x\n");
  EXPECT_FALSE(ini.SectionExists("Main"));
}

TEST_F(IniFileTest, RefusedWriteThrowsWithTheFullPathAndKeepsTheFile) {
  IniFile ini = Open("[Skin]\nName=a\n");
  fs.refuseWrites = true;
  // Both the message and path() carry FullPath's result. After the failure, neither the file nor
  // the object's view of it has changed.
  try {
    ini.WriteString("Skin", "Name", "b");
    FAIL() << "no exception";
  } catch (const IniWriteError& error) {
    EXPECT_STREQ(error.what(), "Unable to write to /full/app/Config.ini");
    EXPECT_EQ(error.path(), "/full/app/Config.ini");
  }
  EXPECT_EQ(OnDisk(), "[Skin]\nName=a\n");
  EXPECT_EQ(ini.ReadString("Skin", "Name", ""), "a");
}

TEST_F(IniFileTest, UnreadableExistingFileIsNotOverwritten) {
  IniFile ini = Open("[Skin]\nName=a\n[Main]\nLang=English\n");
  fs.refuseReads = true;
  // When the existing file cannot be read, the write throws instead of replacing the file with
  // text that would hold only the new key.
  EXPECT_THROW(ini.WriteString("Skin", "Name", "b"), IniWriteError);
  EXPECT_EQ(OnDisk(), "[Skin]\nName=a\n[Main]\nLang=English\n");
}

TEST_F(IniFileTest, SectionAndKeyListings) {
  IniFile ini =
      Open("[FILE]\nNAME=English\nauthor=me\n[General]\n0=Accept\n[file]\nNAME=dup\nFLAG=3\n");
  // Listings keep the first spelling and order seen. The later [file] header merges into FILE and
  // adds only its new key FLAG, and the repeated NAME is listed once and still reads as its first
  // value.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"FILE", "General"}));
  EXPECT_EQ(ini.ReadSectionKeys("File"), (std::vector<std::string>{"NAME", "author", "FLAG"}));
  EXPECT_EQ(ini.ReadString("FILE", "NAME", ""), "English");
  EXPECT_EQ(ini.ReadInteger("FILE", "FLAG", -1), 3);
  EXPECT_TRUE(ini.ReadSectionKeys("none").empty());
}

}  // namespace
}  // namespace ostrel::platform
