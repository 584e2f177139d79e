// The per-user store as one INI file, a section per subkey: the store of the POSIX build, and
// a store over a file of their own for tests on every platform.
#include <utility>

#include "platform/ini_file.h"
#include "platform/path.h"
#include "platform/user_store.h"

namespace ostrel::platform {
namespace {

std::string ParentFolder(const std::string& path) {
  return ParentPath(path);
}

class IniUserStore final : public UserStore {
 public:
  IniUserStore(std::string path, FileSystem& fileSystem)
      : path_(std::move(path)), fileSystem_(fileSystem) {}

  // Each call reads the file afresh: the store lives for the whole run, and another copy of
  // the program may have written meanwhile.
  std::int32_t ReadInteger(std::string_view subkey, std::string_view name,
                           std::int32_t defaultValue) override {
    return IniFile(path_, fileSystem_).ReadInteger(subkey, name, defaultValue);
  }
  bool ReadBool(std::string_view subkey, std::string_view name, bool defaultValue) override {
    return IniFile(path_, fileSystem_).ReadBool(subkey, name, defaultValue);
  }
  void WriteInteger(std::string_view subkey, std::string_view name, std::int32_t value) override {
    Write(subkey, name, std::to_string(value));
  }
  void WriteBool(std::string_view subkey, std::string_view name, bool value) override {
    Write(subkey, name, value ? "1" : "0");
  }

 private:
  void Write(std::string_view subkey, std::string_view name, const std::string& text) {
    const std::string folder = ParentFolder(path_);
    if (!folder.empty()) fileSystem_.CreateFolders(folder);
    try {
      IniFile(path_, fileSystem_).WriteString(subkey, name, text);
    } catch (const IniWriteError& error) {
      throw UserStoreWriteError(error.what());
    }
  }

  std::string path_;
  FileSystem& fileSystem_;
};

}  // namespace

std::unique_ptr<UserStore> CreateIniUserStore(std::string path, FileSystem& fileSystem) {
  return std::make_unique<IniUserStore>(std::move(path), fileSystem);
}

}  // namespace ostrel::platform
