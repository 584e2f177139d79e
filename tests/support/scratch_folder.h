// A fresh temporary folder for one test, removed with everything in it when the test ends.
// Tests build every tree they need below it and never touch anything else of the machine.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::test {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's absolute path, without a trailing separator.
  const std::string& path() const { return path_; }
  // path() + separator + relative; "/" in `relative` stands for the platform's separator.
  std::string operator/(std::string_view relative) const;

  // Creates a folder (and its parents) below the scratch folder; returns its full path.
  std::string MakeFolder(std::string_view relative) const;
  // Creates a file with the given contents (and its parent folders); returns its full path.
  std::string MakeFile(std::string_view relative, std::string_view contents = {}) const;

 private:
  std::string path_;
};

// Creates a new folder with a unique name beginning with `prefix` in the temporary folder;
// returns its full path.
std::string MakeUniqueFolder(std::string_view prefix);

// Whether `path` names an existing entry (without following a final link).
bool Exists(const std::string& path);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace ostrel::test
