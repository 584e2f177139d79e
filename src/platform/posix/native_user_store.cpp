// Where the per-user store of this POSIX build lives.
#include <string>

#include "platform/process.h"
#include "platform/user_store.h"

namespace ostrel::platform {

std::string NativeUserStorePath() {
  return UserConfigFolder() + "/" + std::string(kUserStoreCompany) + "/" +
         std::string(kUserStoreProgram) + ".ini";
}

std::unique_ptr<UserStore> CreateNativeUserStore(FileSystem& fileSystem) {
  return CreateIniUserStore(NativeUserStorePath(), fileSystem);
}

}  // namespace ostrel::platform
