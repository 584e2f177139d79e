/*
 * Recognises what kind of store a folder is from the names read in it, and finds its live SQLite
 * files. Note, called once per name, sets a bit in seen_ for each recognised sign or records a
 * database and companion pair; Store reads those bits together with the last name the constructor
 * kept; Apply writes the outcome into a DirListing, so it and Store see only names already noted.
 */
#include "platform/live_data.h"

#include <algorithm>
#include <array>

#include "platform/dir_listing.h"
#include "platform/path.h"

namespace ostrel::platform {
namespace {

// The signs a folder's names give, one bit each.
enum Sign : std::uint16_t {
  kCurrent = 1 << 0,        // CURRENT
  kManifest = 1 << 1,       // MANIFEST-*
  kCur = 1 << 2,            // cur
  kNew = 1 << 3,            // new
  kTmp = 1 << 4,            // tmp
  kHead = 1 << 5,           // HEAD
  kObjects = 1 << 6,        // objects
  kRefs = 1 << 7,           // refs
  kLocalState = 1 << 8,     // Local State
  kPreferences = 1 << 9,    // Preferences
  kProfilesIni = 1 << 10,   // profiles.ini
  kPrefsJs = 1 << 11,       // prefs.js
  kFirefoxTimes = 1 << 12,  // times.json or compatibility.ini
};

struct NamedSign {
  std::string_view name;
  Sign sign;
};

// Exact names, as the programs write them.
constexpr std::array<NamedSign, 12> kNamedSigns = {{
    {"CURRENT", kCurrent},
    {"cur", kCur},
    {"new", kNew},
    {"tmp", kTmp},
    {"HEAD", kHead},
    {"objects", kObjects},
    {"refs", kRefs},
    {"Local State", kLocalState},
    {"Preferences", kPreferences},
    {"profiles.ini", kProfilesIni},
    {"prefs.js", kPrefsJs},
    {"times.json", kFirefoxTimes},
}};

constexpr std::array<std::string_view, 3> kSqliteCompanions = {"-wal", "-shm", "-journal"};

// True only when every bit of `signs` is set: a `seen` holding cur and new fails cur|new|tmp.
bool HasAll(std::uint16_t seen, std::uint16_t signs) {
  return (seen & signs) == signs;
}

// A Chromium profile's folder: "Default", or "Profile " followed by a number.
bool IsChromiumProfileName(std::string_view name) {
  if (name == "Default") return true;
  constexpr std::string_view kProfile = "Profile ";
  // The size test rejects a bare "Profile ", which all_of over no digits would pass; "Profile 12"
  // passes and "Profile x" fails.
  if (name.substr(0, kProfile.size()) != kProfile || name.size() == kProfile.size()) return false;
  return std::all_of(name.begin() + kProfile.size(), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view LiveDataStoreText(LiveDataStore store) {
  switch (store) {
    case LiveDataStore::kNone:
      return "";
    case LiveDataStore::kDatabase:
      return "database";
    case LiveDataStore::kMailFolder:
      return "mail folder";
    case LiveDataStore::kVersionControl:
      return "version control";
    case LiveDataStore::kBrowserProfile:
      return "browser profile";
  }
  return "";
}

// Trailing separators go first, so "/home/u/.git/" gives ".git"; a folder made of separators only
// gives an empty last name.
LiveDataSigns::LiveDataSigns(std::string_view folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == kPathSeparator)) {
    folder.remove_suffix(1);
  }
  const std::size_t cut = folder.find_last_of(kPathSeparator == '\\' ? "\\/" : "/");
  lastName_ = std::string(cut == std::string_view::npos ? folder : folder.substr(cut + 1));
}

// The first match wins, so each name adds at most one sign or one pair; the comparisons are
// case-sensitive.
void LiveDataSigns::Note(std::string_view name) {
  for (const NamedSign& named : kNamedSigns) {
    if (name == named.name) {
      seen_ |= named.sign;
      return;
    }
  }
  if (name == "compatibility.ini") {
    seen_ |= kFirefoxTimes;
    return;
  }
  if (name.substr(0, 9) == "MANIFEST-") {
    seen_ |= kManifest;
    return;
  }
  for (std::string_view suffix : kSqliteCompanions) {
    // The strict size test keeps a bare "-wal" from recording an empty database name.
    // "x.sqlite-wal" records "x.sqlite"; another companion of the same database records it again,
    // and the two vectors stay paired by index.
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      databases_.emplace_back(name.substr(0, name.size() - suffix.size()));
      companions_.emplace_back(name);
      return;
    }
  }
}

// Checked in this order: a folder that shows both the version control and the database signs reads
// as version control.
LiveDataStore LiveDataSigns::Store() const {
  if (lastName_ == ".git" || lastName_ == ".hg" || lastName_ == ".svn") {
    return LiveDataStore::kVersionControl;
  }
  if (HasAll(seen_, kHead | kObjects | kRefs)) return LiveDataStore::kVersionControl;
  if (HasAll(seen_, kCurrent | kManifest)) return LiveDataStore::kDatabase;
  if (HasAll(seen_, kCur | kNew | kTmp)) return LiveDataStore::kMailFolder;
  if (HasAll(seen_, kLocalState) || HasAll(seen_, kProfilesIni) ||
      HasAll(seen_, kPrefsJs | kFirefoxTimes) ||
      (HasAll(seen_, kPreferences) && IsChromiumProfileName(lastName_))) {
    return LiveDataStore::kBrowserProfile;
  }
  return LiveDataStore::kNone;
}

void LiveDataSigns::Apply(DirListing& entries,
                          const std::function<bool(const std::string& name)>& exists) const {
  entries.SetStore(Store());
  for (std::size_t i = 0; i < databases_.size(); ++i) {
    const std::string& database = databases_[i];
    const std::size_t at = entries.IndexOf(database);
    // A database counts when it is listed or `exists` reports it (an empty `exists` means no). An
    // IndexOf result of size() is taken as absent, and a companion is marked only beside a counted
    // database.
    if (at == entries.size() && !(exists && exists(database))) continue;
    if (at != entries.size()) entries.MarkLiveData(at);
    const std::size_t companion = entries.IndexOf(companions_[i]);
    if (companion != entries.size()) entries.MarkLiveData(companion);
  }
}

}  // namespace ostrel::platform
