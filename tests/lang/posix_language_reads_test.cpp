// A language file is read only when it is a regular file within the size cap, and never waits:
// a FIFO, a link to /dev/zero and a file just over the cap read as a missing language.
#include <gtest/gtest.h>

#include <string>

#include "lang/language_file.h"
#include "platform/services.h"
#include "support/posix_unreadable_files.h"
#include "support/scratch_folder.h"

namespace ostrel::lang {
namespace {

TEST(PosixLanguageReadsTest, AnOddLanguageFileReadsAsEmpty) {
  ostrel::test::ScratchFolder scratch;
  platform::Services services = platform::CreateNativeServices();
  const std::string folder = scratch.MakeFolder("Langs");
  const std::string text = "[Main]\nCaption=Ostrel\n";
  auto read = [&] {
    return LanguageFile::OpenLanguage(*services.fileSystem, folder, "Test")
        .Read("Main", "Caption", "default");
  };
  scratch.MakeFile("Langs/Test.lng", text);
  EXPECT_EQ(read(), "Ostrel");
  for (ostrel::test::UnreadableKind kind : ostrel::test::kUnreadableKinds) {
    SCOPED_TRACE(ostrel::test::KindName(kind));
    ostrel::test::MakeUnreadable(scratch / "Langs/Test.lng", kind, text);
    const auto result = ostrel::test::ReturnsPromptly(read);
    ASSERT_TRUE(result.has_value()) << "the reader did not return";
    EXPECT_EQ(*result, "default");
  }
}

}  // namespace
}  // namespace ostrel::lang
