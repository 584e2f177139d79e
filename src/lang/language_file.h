// One language file, read once and then asked key by key. The program never writes one.
//
// The reading rules are those of the program's INI files (platform/ini_document.h): section and
// key names compare without regard to case, blanks around a value and one pair of enclosing
// quotes are dropped, at most 2047 characters of a value are returned. A missing file, section
// or key gives the caller's default; a key present with an empty value gives the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lang/catalogue.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"

namespace ostrel::lang {

class LanguageFile {
 public:
  // No file: every read gives its default.
  LanguageFile() = default;
  // Parses the text of a language file (already in the native form).
  explicit LanguageFile(std::string_view text) : document_(text) {}

  // Reads the file at `path`; a missing or unreadable file reads as an empty one.
  static LanguageFile Open(platform::FileSystem& fs, const std::string& path);

  // Reads the language `name` of `langsFolder` (the file name + ".lng", matched without regard
  // to case); an empty name, like a missing file, reads as an empty file.
  static LanguageFile OpenLanguage(platform::FileSystem& fs, std::string_view langsFolder,
                                   std::string_view name);

  std::string Read(std::string_view section, std::string_view key,
                   std::string_view defaultText) const {
    return document_.ReadString(section, key, defaultText);
  }
  std::string Read(const TextKey& key) const { return Read(key.section, key.key, key.defaultText); }
  // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const {
    return document_.ReadInteger(section, key, defaultValue);
  }

 private:
  platform::IniDocument document_;
};

// The extension of language files.
inline constexpr std::string_view kLanguageExtension = ".lng";

}  // namespace ostrel::lang
