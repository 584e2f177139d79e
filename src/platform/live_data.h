// Programs' live data: stores that a program keeps open or expects to find whole, whose files
// look like junk by their names (a LevelDB write-ahead log "000003.log", an SQLite journal)
// but whose loss breaks the program or loses the user's data. No cleaning tool touches them,
// whatever its masks or the user's exclusion list say; a search for files still finds them.
//
// A store is recognised from the listing of its own folder, as a walk reads it:
//   database         a LevelDB folder: "CURRENT" with a "MANIFEST-*";
//   mail folder      a Maildir: "cur", "new" and "tmp" together;
//   version control  a folder named ".git", ".hg" or ".svn", or a Git folder without a work
//                    tree ("HEAD", "objects" and "refs" together);
//   browser profile  a Chromium-family user data folder ("Local State") or profile ("Default"
//                    or "Profile N" holding "Preferences"); a Firefox-family profiles folder
//                    ("profiles.ini") or profile ("prefs.js" with "times.json" or
//                    "compatibility.ini"). So a browser is met wherever it lives: in the home
//                    folder's configuration, below ~/snap/*/ or ~/.var/app/*/.
// Everything in such a folder, and below it, belongs to the store. Beside them, in any folder,
// an SQLite database that has a companion ("-wal", "-shm", "-journal") is live together with
// its companions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform {

class DirListing;

enum class LiveDataStore : std::uint8_t {
  kNone,
  kDatabase,
  kMailFolder,
  kVersionControl,
  kBrowserProfile,
};

// The words the command line and the user's guide use for a kind of store.
std::string_view LiveDataStoreText(LiveDataStore store);

// Collects the signs of a store while a folder is read, name by name, before the listing keeps
// or drops each entry.
class LiveDataSigns {
 public:
  // `folder`: the folder being read (its last name counts: ".git", "Default").
  explicit LiveDataSigns(std::string_view folder);

  // Every name the folder holds, whether or not the listing keeps it.
  void Note(std::string_view name);

  // What the folder is, once every name was noted.
  LiveDataStore Store() const;

  // Records the result in `entries` (the folder's listing, sorted): the folder's store, and the
  // live SQLite files among the entries. `exists` tells whether a name that the listing left
  // out is in the folder (a database beside a companion that the listing kept).
  void Apply(DirListing& entries, const std::function<bool(const std::string& name)>& exists) const;

 private:
  std::string lastName_;
  std::uint16_t seen_ = 0;  // one bit per sign
  // The database names that a companion names ("x.sqlite" for "x.sqlite-wal"), and the
  // companions themselves.
  std::vector<std::string> databases_;
  std::vector<std::string> companions_;
};

}  // namespace ostrel::platform
