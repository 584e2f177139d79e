// The pieces of a desktop entry that decide its target: the group, the escapes, the program of
// an Exec line and the file of a file: URL.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/posix/desktop_entry.h"

namespace ostrel::platform::posix {
namespace {

struct ExecCase {
  const char* exec;
  std::optional<std::string> program;
};

TEST(ExecProgramTest, UndoesEscapesAndQuotesOfTheFirstArgument) {
  const ExecCase cases[] = {
      {"firefox %u", "firefox"},
      {"  /usr/bin/gimp-2.10 %U", "/usr/bin/gimp-2.10"},
      {"\"/opt/My App/bin/app\" --new %F", "/opt/My App/bin/app"},
      {R"("/opt/a\\"b/run")", "/opt/a\"b/run"},     // \\" in the file is \" after escapes
      {R"("/opt/\\$x\\`y\\\\z")", "/opt/$x`y\\z"},  // four backslashes: one
      {R"(/opt/My\sApp/run)", "/opt/My"},           // \s is a blank, and blanks part arguments
      {R"("/opt/My\sApp/run")", "/opt/My App/run"},
      {"'/opt/single quoted/app' -x", "/opt/single quoted/app"},
      {R"(/opt/back\\ slash)", "/opt/back slash"},  // a backslash outside quotes escapes
      {"prog%%name --x", "prog%name"},
      {"\tenv VAR=1 /usr/bin/tool", "env"},
      {"\"/opt/50% off/app\"", "/opt/50% off/app"},  // no field codes inside quotes
      {"%k", std::nullopt},
      {"/opt/%c/app", std::nullopt},
      {"\"/opt/never closed", std::nullopt},
      {"'/opt/never closed", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\"\" arg", std::nullopt},
  };
  for (const ExecCase& c : cases) {
    EXPECT_EQ(ExecProgram(c.exec), c.program) << "Exec=" << c.exec;
  }
}

struct UrlCase {
  const char* url;
  std::optional<std::string> path;
};

TEST(LocalFileOfUrlTest, TakesOnlyLocalFiles) {
  const UrlCase cases[] = {
      {"file:///home/u/doc.pdf", "/home/u/doc.pdf"},
      {"file:///home/u/My%20Doc%2B.pdf", "/home/u/My Doc+.pdf"},
      {"FILE:///x", "/x"},
      {"file://localhost/etc/x", "/etc/x"},
      {"file://LocalHost/etc/x", "/etc/x"},
      {"file:/single/slash", "/single/slash"},
      {"file://server/share/x", std::nullopt},
      {"file://localhostx/x", std::nullopt},
      {"file:relative/x", std::nullopt},
      {"file://", std::nullopt},
      {"file:///bad%zzescape", std::nullopt},
      {"file:///cut%2", std::nullopt},
      {"file:///nul%00byte", std::nullopt},
      {"https://example.org/", std::nullopt},
      {"", std::nullopt},
  };
  for (const UrlCase& c : cases) {
    EXPECT_EQ(LocalFileOfUrl(c.url), c.path) << "URL=" << c.url;
  }
}

TEST(DesktopEntryGroupTest, ReadsOnlyTheUnlocalisedKeysOfTheEntryGroup) {
  const auto keys = ReadDesktopEntryGroup(
      "\xEF\xBB\xBF# a comment\r\n"
      "\n"
      "[Desktop Entry]\r\n"
      "Type = Application\r\n"
      "Name=Tool\n"
      "Name[de]=Werkzeug\n"
      "Exec=tool %f\n"
      "Exec=second\n"
      "not a key line\n"
      "[Desktop Action new]\n"
      "Exec=other\n");
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(keys->at("Type"), "Application");
  EXPECT_EQ(keys->at("Exec"), "tool %f");
  EXPECT_EQ(keys->count("Name[de]"), 0u);
  EXPECT_EQ(keys->size(), 3u);
}

TEST(DesktopEntryGroupTest, RefusesTextsThatAreNoDesktopEntry) {
  for (const char* text : {"", "# only a comment\n", "[Other Group]\nType=Application\n",
                           "Type=Application\n[Desktop Entry]\n",
                           "\x7f"
                           "ELF\x02\x01"}) {
    EXPECT_FALSE(ReadDesktopEntryGroup(text).has_value()) << text;
  }
}

TEST(DesktopEntryStringTest, UndoesTheStringEscapes) {
  EXPECT_EQ(UnescapeDesktopString(R"(a\sb\tc\nd\re\\f\qg)"), "a b\tc\nd\re\\f\\qg");
  EXPECT_EQ(UnescapeDesktopString("trailing\\"), "trailing\\");
}

}  // namespace
}  // namespace ostrel::platform::posix
