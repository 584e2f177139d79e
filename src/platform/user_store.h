// The per-user store of window layouts (column widths, window placement): on Windows the
// registry key HKEY_CURRENT_USER\Software\Ostrel Labs\Ostrel Disk Cleaner, on POSIX the INI
// file "$XDG_CONFIG_HOME/Ostrel Labs/Ostrel Disk Cleaner.ini". A subkey of the key is a section
// of the file; value names are the same in both.
//
// Every read and write goes to the store at the moment it is made, so two running copies of
// the program share it and the last writer wins. A missing store, subkey or value, and a value
// that does not convert, give the default. A write that the system refuses throws
// UserStoreWriteError with the platform's message.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ostrel::platform {

class UserStoreWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UserStore {
 public:
  virtual ~UserStore() = default;

  // Integers are 32-bit numbers; one stored as text is read by conversion (decimal, or
  // hexadecimal after "$" or "0x").
  virtual std::int32_t ReadInteger(std::string_view subkey, std::string_view name,
                                   std::int32_t defaultValue) = 0;
  virtual void WriteInteger(std::string_view subkey, std::string_view name, std::int32_t value) = 0;
  // Flags are the texts "1" and "0"; read as an integer, anything but 0 is true.
  virtual bool ReadBool(std::string_view subkey, std::string_view name, bool defaultValue) = 0;
  virtual void WriteBool(std::string_view subkey, std::string_view name, bool value) = 0;
};

// The name of the program's key below the user's software key, and of the POSIX file.
inline constexpr std::string_view kUserStoreCompany = "Ostrel Labs";
inline constexpr std::string_view kUserStoreProgram = "Ostrel Disk Cleaner";

// The store of this platform for the current user.
std::unique_ptr<UserStore> CreateNativeUserStore(FileSystem& fileSystem);

// The store over the INI file `path` (the POSIX store; on Windows, a store for tests); its
// folder is created at the first write.
std::unique_ptr<UserStore> CreateIniUserStore(std::string path, FileSystem& fileSystem);

#ifdef _WIN32
// The registry store over the key `keyPath` below HKEY_CURRENT_USER (the program's is
// "Software\Ostrel Labs\Ostrel Disk Cleaner"); each subkey is a key below it, created with
// its parents at the first write. Integers are stored as 32-bit numbers (REG_DWORD), flags as
// the texts "1" and "0" (REG_SZ).
std::unique_ptr<UserStore> CreateRegistryUserStore(std::string keyPath);
#else
// "$XDG_CONFIG_HOME/Ostrel Labs/Ostrel Disk Cleaner.ini" (XDG default ~/.config).
std::string NativeUserStorePath();
#endif

}  // namespace ostrel::platform
