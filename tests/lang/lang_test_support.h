// A language folder in a scratch folder, with the native file system, for the language tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lang/apply_language.h"
#include "platform/file_system.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::lang::test {

class LangsFolderTest {
 protected:
  LangsFolderTest()
      : services_(platform::CreateNativeServices()),
        fs_(*services_.fileSystem),
        langs_(scratch_.MakeFolder("Langs")) {
    state_.langsFolder = langs_;
  }

  // Writes a file into the language folder.
  std::string Write(std::string_view name, std::string_view contents) {
    return scratch_.MakeFile("Langs/" + std::string(name), contents);
  }

  LanguageRun Apply(std::string_view windowKey) { return ApplyLanguage(fs_, state_, windowKey); }

  ostrel::test::ScratchFolder scratch_;
  platform::Services services_;
  platform::FileSystem& fs_;
  std::string langs_;
  LanguageState state_;
};

}  // namespace ostrel::lang::test
