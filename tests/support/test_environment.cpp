// Before any test runs, every test program points HOME, the XDG folders and TMPDIR at a fresh
// folder of its own, so that no code under test can reach the real user's folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class IsolatedEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ostrel-env-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    for (const char* sub : {"home", "home/.config", "home/.local/share", "home/.cache", "tmp",
                            "runtime"}) {
      std::filesystem::create_directories(root_ + "/" + sub);
    }
    setenv("HOME", (root_ + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/home/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ + "/home/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ + "/runtime").c_str(), 1);
    setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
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
