// The shell's type name for the files of a scan, asked once per file-name extension: a scan of
// a whole disk lists hundreds of thousands of files but only a few hundred extensions.
//
// The extension is the text after the last "." of the name, as spelt ("LOG" and "log" are asked
// separately, as the shell may tell them apart); a name without a dot has the empty extension.
// So that every file of an extension gets the same name whichever came first, the shell is
// asked, on POSIX, for a neutral name with that extension in the file's folder (the MIME
// database also knows whole names and contents); on Windows for the first file itself.
//
// Not thread-safe: one thread uses it at a time (the scan's worker while a scan runs).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/shell.h"

namespace ostrel::tools {

class TypeNameCache {
 public:
  explicit TypeNameCache(platform::Shell& shell) : shell_(shell) {}

  // The type name of the file `location` + `name` (location ends with the separator).
  std::shared_ptr<const std::string> TypeNameOf(const std::string& location,
                                                const std::string& name);

  // How many times the shell was asked.
  std::size_t Lookups() const { return lookups_; }

  // The extension by which `name` is looked up.
  static std::string_view ExtensionOf(std::string_view name);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  platform::Shell& shell_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>, Hash, std::equal_to<>> names_;
  std::size_t lookups_ = 0;
};

}  // namespace ostrel::tools
