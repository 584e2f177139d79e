// The information file that lies beside each entry of a freedesktop.org Trash folder
// ("info/NAME.trashinfo"): where the entry was and when it was moved. The format is shared with
// every desktop's Trash, so file managers list and restore what this program moved.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The longest name an entry may have in a Trash's "files" folder: its information file adds
// ".trashinfo" and must still fit the 255 bytes of a name.
inline constexpr std::size_t kMaxTrashNameBytes = 255 - 10;

// The `number`th name tried for an entry called `name` in a Trash (1, 2, 3, …): the name
// itself, then "name.2", "name.3", …; a name too long for its information file is shortened,
// keeping its extension and never cutting a UTF-8 character: "stem~N.ext".
std::string TrashNameFor(std::string_view name, std::uint64_t number);

}  // namespace ostrel::platform
