// The desktop shell without a window system: type names from the shared MIME database, the
// file manager's property sheet over D-Bus and the desktop's URL handler, each started as a
// program of its own without a shell in between.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/mime_database.h"
#include "platform/shell.h"

namespace ostrel::platform::posix {

class PlainShell final : public Shell {
 public:
  // `mimeRoots`: the MIME database folders, the most important first.
  explicit PlainShell(std::vector<std::string> mimeRoots);

  std::string FileTypeName(const std::string& path) override;
  void ShowProperties(const std::string& path) override;
  void OpenAddress(const std::string& address) override;

  // The MIME folders of the XDG data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS).
  static std::vector<std::string> DefaultMimeRoots();

 private:
  std::mutex mutex_;  // type names are asked from a search's worker thread too
  MimeDatabase database_;
};

// "file://" and the absolute path with every byte but the unreserved ones and '/' written as %XX.
std::string FileUrl(const std::string& absolutePath);

// Cuts a text to at most `limit` characters, never inside a character.
std::string LimitCharacters(std::string_view text, std::size_t limit);

}  // namespace ostrel::platform::posix
