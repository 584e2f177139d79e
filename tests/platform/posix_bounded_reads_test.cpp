// Every file read for settings or lookups — user-dirs.dirs, the MIME database, desktop entries,
// Config.ini and the per-user store — is read only when it is a regular file within the size
// cap, and never waits: a FIFO, a link to /dev/zero and a file just over the cap read as an
// unreadable file does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ini_file.h"
#include "platform/posix/mime_database.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/xdg_folders.h"
#include "platform/shortcut_target.h"
#include "platform/test_env.h"
#include "platform/user_store.h"
#include "support/posix_unreadable_files.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::EnvOverride;
using test::ReturnsPromptly;
using test::ScratchFolder;
using test::UnreadableKind;

class BoundedReadsTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  EnvOverride home{"HOME", scratch / "home"};
  EnvOverride config{"XDG_CONFIG_HOME", scratch / "config"};
  SysCalls sys;
  PosixFileSystem fs{sys};
};

struct Reader {
  const char* name;
  const char* file;            // what it reads, below the scratch folder
  std::string text;            // a readable file
  std::string fromText;        // what the reader gives for it
  std::string fromUnreadable;  // what it gives for an unreadable or missing one
  std::function<std::string(const ScratchFolder&, FileSystem&)> read;
};

std::vector<Reader> Readers(const ScratchFolder& scratch) {
  return {
      {"ReadWholeFile", "data.txt", "some text", "some text", "(unreadable)",
       [](const ScratchFolder& s, FileSystem& fs) {
         std::string contents;
         return fs.ReadWholeFile(s / "data.txt", contents) ? contents : "(unreadable)";
       }},
      {"user-dirs.dirs", "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/elsewhere\"\n", "/elsewhere",
       scratch / "home/Desktop",
       [](const ScratchFolder&, FileSystem&) { return XdgUserFolder("DESKTOP", "Desktop"); }},
      {"MIME globs2", "mime/globs2", "50:text/x-q:*.qqq\n", "text/x-q", "",
       [](const ScratchFolder& s, FileSystem&) {
         return MimeDatabase({s / "mime"}).TypeOfName("a.qqq");
       }},
      {"MIME type file", "mime/text/x-q.xml", "<comment>Q notes</comment>\n", "Q notes", "",
       [](const ScratchFolder& s, FileSystem&) {
         return MimeDatabase({s / "mime"}).Comment("text/x-q");
       }},
      {"desktop entry", "apps/link.desktop", "[Desktop Entry]\nType=Link\nURL=file:///target\n",
       "/target", "",
       [](const ScratchFolder& s, FileSystem& fs) {
         return CreateDesktopEntryTargets(fs, "/nonexistent")->Target(s / "apps/link.desktop");
       }},
      {"Config.ini", "Config.ini", "[Main]\nLang=Test\n", "Test", "default",
       [](const ScratchFolder& s, FileSystem& fs) {
         return IniFile(s / "Config.ini", fs).ReadString("Main", "Lang", "default");
       }},
      {"Config.ini written", "Config.ini", "[Main]\nLang=Test\n", "written", "refused",
       [](const ScratchFolder& s, FileSystem& fs) -> std::string {
         try {
           IniFile(s / "Config.ini", fs).WriteString("Main", "Other", "1");
           return "written";
         } catch (const IniWriteError&) {
           return "refused";  // an existing file that cannot be read is never overwritten
         }
       }},
      {"per-user store", "store.ini", "[Sub]\nWidth=3\n", "3", "7",
       [](const ScratchFolder& s, FileSystem& fs) {
         return std::to_string(
             CreateIniUserStore(s / "store.ini", fs)->ReadInteger("Sub", "Width", 7));
       }},
  };
}

TEST_F(BoundedReadsTest, EachReaderTakesOnlyARegularFileWithinTheCap) {
  for (const Reader& reader : Readers(scratch)) {
    SCOPED_TRACE(reader.name);
    const std::string path = scratch / reader.file;
    scratch.MakeFile(reader.file, reader.text);
    EXPECT_EQ(reader.read(scratch, fs), reader.fromText);
    for (UnreadableKind kind : test::kUnreadableKinds) {
      SCOPED_TRACE(test::KindName(kind));
      test::MakeUnreadable(path, kind, reader.text);
      const auto result = ReturnsPromptly([&] { return reader.read(scratch, fs); });
      ASSERT_TRUE(result.has_value()) << "the reader did not return";
      EXPECT_EQ(*result, reader.fromUnreadable);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(BoundedReadsTest, AFileOfExactlyTheCapIsReadWhole) {
  const std::string text(static_cast<std::size_t>(kMaxSettingsFileBytes), 'x');
  scratch.MakeFile("full.bin", text);
  std::string contents;
  EXPECT_TRUE(fs.ReadWholeFile(scratch / "full.bin", contents));
  EXPECT_EQ(contents.size(), text.size());
}

}  // namespace
}  // namespace ostrel::platform::posix
