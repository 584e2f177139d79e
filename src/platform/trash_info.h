// The information file that lies beside each entry of a freedesktop.org Trash folder
// ("info/NAME.trashinfo"): where the entry was and when it was moved. The format is shared with
// every desktop's Trash, so file managers list and restore what this program moved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::platform {

// A path as the Path key holds it: every byte but the unreserved characters of a URI and "/"
// written as "%XX" (upper-case hex), so a name with spaces, newlines or any byte survives.
std::string EncodeTrashPath(std::string_view path);
// The reverse; nullopt for a malformed escape.
std::optional<std::string> DecodeTrashPath(std::string_view encoded);

struct TrashInfo {
  std::string path;          // decoded: absolute in the home Trash, else relative to its top
  std::string deletionDate;  // YYYY-MM-DDThh:mm:ss, local time
  std::string passId;        // the pass that moved it (X-Ostrel-Pass); empty when another did
};

// The file's text. Desktops ignore keys they do not know, so the pass's id rides along.
std::string TrashInfoText(const TrashInfo& info);
// Reads a file's text; nullopt when it is no Trash information file.
std::optional<TrashInfo> ParseTrashInfo(std::string_view text);

}  // namespace ostrel::platform
