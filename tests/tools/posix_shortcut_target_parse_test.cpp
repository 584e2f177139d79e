// The pieces of a desktop entry that decide its target: the group, the escapes, the program of
// an Exec line and the file of a file: URL.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/posix/desktop_entry.h"
#include "platform/services.h"
#include "platform/shortcut_target.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

struct ExecCase {
  const char* exec;
  std::optional<std::string> program;
};

// Each Exec line goes through ExecProgram, which first undoes the string escapes and then splits
// the line into arguments. For example, the raw line "/opt/a\\"b/run" in quotes loses one
// backslash to the string escapes, and the quoting rules then turn \" into ". A leading env skips
// its options and assignments, and flatpak run gives the application id. The result is nullopt
// when no program is left, when the program holds a field code, or when a quote is never closed.
TEST(ExecProgramTest, UndoesEscapesAndQuotesOfTheProgramArgument) {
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
      {"\tenv VAR=1 /usr/bin/tool", "/usr/bin/tool"},  // env names its program
      {"/usr/bin/env -u HOME -i A=1 B=\"x y\" tool %f", "tool"},
      {"env A=1", std::nullopt},
      {"env A=1 %f", std::nullopt},
      {"flatpak run --branch=stable org.gimp.GIMP @@u %U @@", "org.gimp.GIMP"},
      {"/usr/bin/flatpak --user run org.x.App", "org.x.App"},
      {"flatpak update", "flatpak"},
      {"flatpak run", std::nullopt},
      {"\"/opt/50% off/app\"", "/opt/50% off/app"},  // no field codes inside quotes
      {"%k", std::nullopt},
      {"/opt/%c/app", std::nullopt},
      {"\"/opt/never closed", std::nullopt},
      {"'/opt/never closed", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\"\" arg", std::nullopt},
  };
  // The failure message prints the Exec line, so a broken case can be found in the table.
  for (const ExecCase& c : cases) {
    EXPECT_EQ(ExecProgram(c.exec), c.program) << "Exec=" << c.exec;
  }
}

// The given PATH comes first, then the home's .local/bin and the usual system folders, then snap,
// then the Flatpak exports of the data home before the system ones.
TEST(DesktopSearchPathTest, AddsTheFoldersOfADesktopSessionAfterThePath) {
  EXPECT_EQ(platform::DesktopSearchPath("/opt/x/bin", "/home/u", "/home/u/.local/share"),
            "/opt/x/bin:/home/u/.local/bin:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:"
            "/sbin:/bin:/usr/games:/usr/local/games:/snap/bin:"
            "/home/u/.local/share/flatpak/exports/bin:/var/lib/flatpak/exports/bin");
  // With an empty PATH the result starts straight at the home's folder, with no empty entry before
  // it.
  EXPECT_TRUE(platform::DesktopSearchPath("", "/h", "/d").starts_with("/h/.local/bin:"));
}

// The cleaner may be started with a short PATH (from a menu, a timer, sudo): a program of the
// user's ~/.local/bin still counts as there.
TEST(DesktopSearchPathTest, AProgramInTheUsersOwnBinFolderIsFoundWhateverThePath) {
  test::ScratchFolder scratch;
  const std::string home = std::getenv("HOME");
  std::filesystem::create_directories(home + "/.local/bin");
  // The process id in the name keeps this program apart from others in the real home folder.
  const std::string program = home + "/.local/bin/mytool-" + std::to_string(::getpid());
  { std::ofstream(program) << "#!/bin/sh\n"; }
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  // The Exec line names the program only by its bare name, so finding it depends on the search.
  const std::string entry =
      scratch.MakeFile("my.desktop", "[Desktop Entry]\nType=Application\nExec=" +
                                         program.substr(program.rfind('/') + 1) + " %f\n");
  const std::string savedPath = std::getenv("PATH");
  ::setenv("PATH", "/nonexistent", 1);
  auto fs = platform::CreateNativeFileSystem();
  // PATH is restored only after Target has run, so the lookup sees the short PATH.
  const std::string target = platform::CreateNativeShortcutTargets(*fs)->Target(entry);
  ::setenv("PATH", savedPath.c_str(), 1);
  // The program is removed before the check, so a failing expectation does not leave it in the
  // home.
  std::filesystem::remove(program);
  EXPECT_EQ(target, program);
}

struct UrlCase {
  const char* url;
  std::optional<std::string> path;
};

// The scheme is matched in any case, and the host may be empty or localhost in any case. Percent
// escapes are decoded. Other hosts, relative paths, bad or cut escapes and an escaped zero byte
// give nullopt.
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
  // This text has CRLF line ends, blanks around "=", a localised Name, a second Exec and a line
  // with no key, and a later group whose Exec must not count. The first Exec wins, and only Type,
  // Name and Exec remain, so the size is 3.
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

// A key line before the group header refuses the whole text, just as a missing or different group
// does.
TEST(DesktopEntryGroupTest, RefusesTextsThatAreNoDesktopEntry) {
  for (const char* text : {"", "# only a comment\n", "[Other Group]\nType=Application\n",
                           "Type=Application\n[Desktop Entry]\n",
                           "\x7f"
                           "ELF\x02\x01"}) {
    EXPECT_FALSE(ReadDesktopEntryGroup(text).has_value()) << text;
  }
}

// The known escapes are decoded. An unknown one such as \q keeps its backslash, and so does a lone
// backslash at the end.
TEST(DesktopEntryStringTest, UndoesTheStringEscapes) {
  EXPECT_EQ(UnescapeDesktopString(R"(a\sb\tc\nd\re\\f\qg)"), "a b\tc\nd\re\\f\\qg");
  EXPECT_EQ(UnescapeDesktopString("trailing\\"), "trailing\\");
}

}  // namespace
}  // namespace ostrel::platform::posix
