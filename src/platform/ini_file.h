// An INI file on disk (Config.ini, language files, the per-user store on POSIX), read and
// written with the rules of ini_document.h on every platform.
//
// The file is read and parsed once, at the first read, and kept for the object's life: language
// files are read key by key, hundreds of times per window. A write reads the file afresh, edits
// it and replaces it whole through FileSystem::ReplaceFile (a temporary file renamed when
// complete), all under FileSystem::LockForUpdate, so a write never undoes what another copy of
// the program wrote before or during it, a full disk or a crash never leaves half a file, and a
// read after a write sees the write.
//
// A missing or unreadable file reads as an empty one: every read gives its default. A write that
// the system refuses throws IniWriteError, "Unable to write to <full path>".
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/ini_document.h"

namespace ostrel::platform {

class IniWriteError : public std::runtime_error {
 public:
  explicit IniWriteError(const std::string& fullPath);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class IniFile {
 public:
  IniFile(std::string path, FileSystem& fileSystem);

  const std::string& path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Decimal, or hexadecimal after "$" or "0x"; a value that does not convert gives the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  // Read as an integer with the default 1 or 0; any integer other than 0 means true.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // The value, or nullopt when the section or key is missing ("" for a key with no value).
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSectionKeys(std::string_view section) const;

  // Each write creates the file, the section and the key as needed and is on disk on return.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Forgets the parsed copy; the next read reads the file again.
  void Reload() { document_.reset(); }

  // The parsed file (read now if not yet).
  const IniDocument& Document() const;

 private:
  std::string path_;
  FileSystem& fileSystem_;
  mutable std::optional<IniDocument> document_;
};

}  // namespace ostrel::platform
