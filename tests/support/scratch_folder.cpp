#include "support/scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/path.h"
#include "support/native_path.h"

namespace fs = std::filesystem;

namespace ostrel::test {
namespace {

// Makes every folder below `root` writable again, so a test that took permissions away
// cannot leave its scratch folder behind. On Windows a read-only file cannot be deleted
// either, so files get their write permission (the read-only attribute cleared) too.
#ifdef _WIN32
constexpr bool kReadOnlyFilesResistRemoval = true;
#else
constexpr bool kReadOnlyFilesResistRemoval = false;
#endif

void RestorePermissions(const fs::path& root) {
  std::error_code ec;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(
           root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    if (it->is_directory(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    } else if (kReadOnlyFilesResistRemoval) {
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
}

}  // namespace

std::string MakeUniqueFolder(std::string_view prefix) {
  // The process-wide test environment points the temporary folder at its own scratch root
  // (see test_environment.cpp), so this never lands in the machine's shared /tmp directly.
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / (std::string(prefix) + std::to_string(random() % 1000000000));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return fs::weakly_canonical(candidate).string();
  }
  throw std::runtime_error("cannot create a scratch folder in " + base.string());
}

ScratchFolder::ScratchFolder() : path_(MakeUniqueFolder("ostrel-test-")) {}

ScratchFolder::~ScratchFolder() {
  RestorePermissions(path_);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ScratchFolder::operator/(std::string_view relative) const {
  return path_ + platform::kPathSeparator + NativePath(relative);
}

std::string ScratchFolder::MakeFolder(std::string_view relative) const {
  std::string full = *this / relative;
  fs::create_directories(full);
  return full;
}

std::string ScratchFolder::MakeFile(std::string_view relative, std::string_view contents) const {
  std::string full = *this / relative;
  fs::create_directories(fs::path(full).parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + full);
  return full;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace ostrel::test
