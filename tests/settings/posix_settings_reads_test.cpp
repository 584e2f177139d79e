// Config.ini and ignore.ini are read only when they are regular files within the size cap, and
// never wait: a FIFO, a link to /dev/zero and a file just over the cap read as unreadable.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/services.h"
#include "settings/config_store.h"
#include "settings/ignore_list.h"
#include "support/posix_unreadable_files.h"
#include "support/scratch_folder.h"

namespace ostrel::settings {
namespace {

using ostrel::test::ReturnsPromptly;
using ostrel::test::UnreadableKind;

TEST(PosixSettingsReadsTest, AnOddSettingsFileReadsAsUnreadable) {
  ostrel::test::ScratchFolder scratch;
  platform::Services services = platform::CreateNativeServices();
  platform::FileSystem& fs = *services.fileSystem;
  struct Reader {
    const char* file;
    std::string text;
    std::string fromText;
    std::string fromUnreadable;
    std::function<std::string()> read;
  };
  const Reader readers[] = {
      {"Config.ini", "[Main]\nLang=Test\n", "Test", "",
       [&] { return ConfigStore(scratch / "Config.ini", fs).Lang(); }},
      {"ignore.ini", "/keep\r\n", "/keep", "(built-in filters)",
       [&]() -> std::string {
         const auto lines = ReadIgnoreList(fs, scratch / "ignore.ini");
         return lines ? (lines->empty() ? "" : lines->front()) : "(built-in filters)";
       }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.file);
    scratch.MakeFile(reader.file, reader.text);
    EXPECT_EQ(reader.read(), reader.fromText);
    for (UnreadableKind kind : ostrel::test::kUnreadableKinds) {
      SCOPED_TRACE(ostrel::test::KindName(kind));
      ostrel::test::MakeUnreadable(scratch / reader.file, kind, reader.text);
      const auto result = ReturnsPromptly(reader.read);
      ASSERT_TRUE(result.has_value()) << "the reader did not return";
      EXPECT_EQ(*result, reader.fromUnreadable);
    }
  }
}

}  // namespace
}  // namespace ostrel::settings
