// Before any test runs, every test program points the user's folders and the temporary folder
// at a fresh folder of its own, so that no code under test can reach the real user's folders:
// HOME, the XDG folders and TMPDIR on POSIX; USERPROFILE, APPDATA, LOCALAPPDATA, TMP and TEMP
// on Windows (where the shell's own folders come from the registry of the Wine prefix or the
// test machine, which the tests only read).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_folder.h"

namespace {

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

class IsolatedEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    root_ = ostrel::test::MakeUniqueFolder("ostrel-env-");
    for (const char* sub : {"home", "home/.config", "home/.local/share", "home/.local/state",
                            "home/.cache", "tmp", "runtime"}) {
      std::filesystem::create_directories(std::filesystem::path(root_) / sub);
    }
    const std::filesystem::path root(root_);
#ifdef _WIN32
    SetVariable("USERPROFILE", (root / "home").string());
    SetVariable("APPDATA", (root / "home" / ".config").string());
    SetVariable("LOCALAPPDATA", (root / "home" / ".local" / "share").string());
    SetVariable("TMP", (root / "tmp").string());
    SetVariable("TEMP", (root / "tmp").string());
#else
    SetVariable("HOME", root_ + "/home");
    SetVariable("XDG_CONFIG_HOME", root_ + "/home/.config");
    SetVariable("XDG_DATA_HOME", root_ + "/home/.local/share");
    SetVariable("XDG_CACHE_HOME", root_ + "/home/.cache");
    SetVariable("XDG_STATE_HOME", root_ + "/home/.local/state");
    SetVariable("XDG_RUNTIME_DIR", root_ + "/runtime");
    SetVariable("TMPDIR", root_ + "/tmp");
#endif
  }

  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new IsolatedEnvironment);

}  // namespace
