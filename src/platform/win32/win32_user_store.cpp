// The per-user store on Windows: a registry key of the current user, a subkey per subkey.
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/ini_document.h"
#include "platform/user_store.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

class OpenKey {
 public:
  OpenKey() = default;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The system's text for an error code, without the line break it ends with.
std::string SystemMessage(LSTATUS code) {
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string message = length > 0 && buffer != nullptr ? std::string(buffer, length) : "";
  if (buffer != nullptr) LocalFree(buffer);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "System error " + std::to_string(code);
  return message;
}

// What a value holds, in the one of its two kinds that it was stored as.
struct StoredValue {
  std::optional<std::int32_t> number;  // REG_DWORD
  std::optional<std::string> text;     // REG_SZ (or REG_EXPAND_SZ, not expanded)
};

class RegistryUserStore final : public UserStore {
 public:
  explicit RegistryUserStore(std::string keyPath) : keyPath_(std::move(keyPath)) {}

  std::int32_t ReadInteger(std::string_view subkey, std::string_view name,
                           std::int32_t defaultValue) override {
    const std::optional<StoredValue> value = Read(subkey, name);
    if (!value) return defaultValue;
    if (value->number) return *value->number;
    return ParseIniInteger(*value->text).value_or(defaultValue);
  }

  bool ReadBool(std::string_view subkey, std::string_view name, bool defaultValue) override {
    return ReadInteger(subkey, name, defaultValue ? 1 : 0) != 0;
  }

  void WriteInteger(std::string_view subkey, std::string_view name, std::int32_t value) override {
    const DWORD data = static_cast<DWORD>(value);
    Write(subkey, name, REG_DWORD, &data, sizeof(data));
  }

  void WriteBool(std::string_view subkey, std::string_view name, bool value) override {
    const char* text = value ? "1" : "0";
    Write(subkey, name, REG_SZ, text, 2);  // with its terminating zero
  }

 private:
  std::string SubkeyPath(std::string_view subkey) const {
    if (subkey.empty()) return keyPath_;
    std::string path = keyPath_;
    path.append("\\").append(subkey);
    return path;
  }

  // Every read opens the key afresh: another copy of the program may have written meanwhile.
  std::optional<StoredValue> Read(std::string_view subkey, std::string_view name) const {
    OpenKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SubkeyPath(subkey).c_str(), 0, KEY_QUERY_VALUE,
                      key.Out()) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    const std::string valueName(name);
    std::string data;
    DWORD type = REG_NONE;
    LSTATUS status = ERROR_MORE_DATA;
    // The value may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 4 && status == ERROR_MORE_DATA; ++attempt) {
      DWORD size = 0;
      status = RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size);
      if (status != ERROR_SUCCESS) return std::nullopt;
      data.assign(size, '\0');
      status = RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &size);
      if (status == ERROR_SUCCESS) data.resize(size);
    }
    if (status != ERROR_SUCCESS) return std::nullopt;

    StoredValue value;
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
      DWORD number;
      std::memcpy(&number, data.data(), sizeof(number));
      value.number = static_cast<std::int32_t>(number);
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
      // The stored size may or may not count a terminating zero; the text ends at the first.
      data.resize(strnlen(data.data(), data.size()));
      value.text = std::move(data);
    } else {
      return std::nullopt;
    }
    return value;
  }

  void Write(std::string_view subkey, std::string_view name, DWORD type, const void* data,
             DWORD size) {
    OpenKey key;
    LSTATUS status =
        RegCreateKeyExA(HKEY_CURRENT_USER, SubkeyPath(subkey).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Out(), nullptr);
    if (status == ERROR_SUCCESS) {
      status = RegSetValueExA(key.Get(), std::string(name).c_str(), 0, type,
                              static_cast<const BYTE*>(data), size);
    }
    if (status != ERROR_SUCCESS) throw UserStoreWriteError(SystemMessage(status));
  }

  std::string keyPath_;
};

}  // namespace

std::unique_ptr<UserStore> CreateRegistryUserStore(std::string keyPath) {
  return std::make_unique<RegistryUserStore>(std::move(keyPath));
}

std::unique_ptr<UserStore> CreateNativeUserStore(FileSystem&) {
  return CreateRegistryUserStore("Software\\" + std::string(kUserStoreCompany) + "\\" +
                                 std::string(kUserStoreProgram));
}

}  // namespace ostrel::platform
