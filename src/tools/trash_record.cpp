#include "tools/trash_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <unordered_set>

#include "platform/attributes.h"
#include "platform/path.h"
#include "platform/trash_info.h"

namespace ostrel::tools {
namespace {

constexpr std::string_view kHeader = "[Trash pass]";
constexpr std::string_view kSuffix = ".record";

std::string LocalTime(const char* format, std::time_t when) {
  char text[32] = {};
  // Passes run one at a time on the thread that records them: the shared result is safe here.
  if (const std::tm* local = std::localtime(&when)) std::strftime(text, sizeof text, format, local);
  return text;
}

// "YYYYMMDD-HHMMSS-mmm" of the time `seconds` and `millis`, in UTC.
std::string UtcStamp(std::time_t seconds, int millis) {
  char text[40] = {};
  if (const std::tm* utc = std::gmtime(&seconds)) {
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", utc);
  }
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "-%03d", millis % 1000);
  return std::string(text) + fraction;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return UtcStamp(std::chrono::system_clock::to_time_t(now), static_cast<int>(millis));
}

// "<stamp>NNNN": the stamp and a sequence number of four digits, so that ids sort as numbers.
std::string IdWithSequence(const std::string& stamp, int sequence) {
  std::string number = std::to_string(sequence);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return stamp + number;
}

std::string Decoded(std::string_view text) {
  return platform::DecodeTrashPath(text).value_or("");
}

std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = text.find('\t');
    fields.push_back(text.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    text.remove_prefix(tab + 1);
  }
}

long long Number(std::string_view text) {
  return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

std::string RecordPath(const std::string& stateFolder, const std::string& id) {
  return platform::JoinPath(TrashRecordFolder(stateFolder), id + std::string(kSuffix));
}

std::string EntryLine(const platform::TrashedEntry& entry) {
  using platform::EncodeTrashPath;
  const platform::EntryIdentity& id = entry.identity;
  return "Entry=" + EncodeTrashPath(entry.original) + "\t" + EncodeTrashPath(entry.trashed) + "\t" +
         EncodeTrashPath(entry.info) + "\t" + std::to_string(entry.size) + "\t" +
         (entry.folder ? "1" : "0") + "\t" + std::to_string(id.device) + "\t" +
         std::to_string(id.inode) + "\t" + std::to_string(id.modifiedNs) + "\t" +
         std::to_string(id.owner) + "\t" + std::to_string(id.mode) + "\n";
}

std::string RemovedLine(const RemovedFolder& folder) {
  std::string line = "Removed=" + platform::EncodeTrashPath(folder.path);
  const platform::FolderState& state = folder.state;
  if (state.Known()) {
    line += "\t" + std::to_string(state.mode) + "\t" + std::to_string(state.owner) + "\t" +
            std::to_string(state.accessedNs) + "\t" + std::to_string(state.modifiedNs);
  }
  return line + "\n";
}

// The whole record file, read in blocks with no cap: a pass of many files under long paths
// has a record of many megabytes.
std::optional<std::string> ReadRecordText(platform::FileSystem& fs, const std::string& path) {
  const std::unique_ptr<platform::FileReader> reader = fs.OpenRead(path);
  if (!reader) return std::nullopt;
  std::string text;
  if (reader->Size() > 0) text.reserve(static_cast<std::size_t>(reader->Size()));
  std::string buffer(256 * 1024, '\0');
  for (;;) {
    const std::ptrdiff_t count = reader->Read(buffer.data(), buffer.size());
    if (count == 0) return text;
    if (count < 0) return std::nullopt;
    text.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

std::optional<TrashPassRecord> ReadRecord(platform::FileSystem& fs, const std::string& path) {
  const std::optional<std::string> text = ReadRecordText(fs, path);
  if (!text) return std::nullopt;
  return ParseTrashRecord(*text);
}

// The entries a crashed pass of an earlier version moved but did not yet record: found by the
// pass's id in the information files of the Trash folders it named. (A record of this version
// names each entry before it moves.)
void AddUnrecordedEntries(platform::FileSystem& fs, TrashPassRecord& record) {
  std::set<std::string> known;
  for (const platform::TrashedEntry& entry : record.entries) known.insert(entry.trashed);
  for (const std::string& trash : record.trashFolders) {
    platform::DirListing infos;
    if (!fs.List(platform::JoinPath(trash, "info"), "*.trashinfo", infos)) continue;
    // A Trash at the top of a file system names its entries relative to that top:
    // "top/.Trash-UID" or "top/.Trash/UID".
    const std::string top = platform::PathName(trash).starts_with(".Trash-")
                                ? platform::ParentPath(trash)
                                : platform::ParentPath(platform::ParentPath(trash));
    for (const platform::ListedEntry listed : infos) {
      const std::string infoName(listed.name);
      std::string text;
      if (!fs.ReadWholeFile(trash + "/info/" + infoName, text)) continue;
      const std::optional<platform::TrashInfo> parsed = platform::ParseTrashInfo(text);
      if (!parsed || parsed->passId != record.id) continue;
      const std::string name = infoName.substr(0, infoName.size() - 10);  // ".trashinfo"
      platform::TrashedEntry entry;
      entry.trashed = trash + "/files/" + name;
      if (known.count(entry.trashed) != 0) continue;
      entry.info = trash + "/info/" + infoName;
      entry.pass = record.id;
      entry.original =
          parsed->path.starts_with('/') ? parsed->path : platform::JoinPath(top, parsed->path);
      platform::DirListing files;
      if (fs.List(trash + "/files", name, files) && files.size() == 1) {
        entry.size = files.front().size;
        entry.folder = (files.front().attributes & platform::kAttrDirectory) != 0;
        if (entry.folder) entry.size = 0;
      }
      record.entries.push_back(std::move(entry));
    }
  }
}

void RemoveRecord(platform::FileSystem& fs, const std::string& stateFolder, const std::string& id) {
  const std::string folder = TrashRecordFolder(stateFolder);
  const std::string root = fs.RealFolder(folder).value_or(platform::WithTrailingSeparator(folder));
  platform::DeletionPass pass(fs, {root});
  fs.DeleteFile(RecordPath(stateFolder, id));
  fs.DeleteFile(RecordPath(stateFolder, id) + ".lock");
}

// The deepest folder that holds every entry and removed folder of a record that names no
// roots (an earlier version's): undo makes no folder above it.
std::vector<std::string> CommonRoot(const TrashPassRecord& record) {
  std::optional<std::vector<std::string>> common;
  const auto meet = [&](const std::string& path) {
    const std::vector<std::string> parts = platform::PathParts(platform::ParentPath(path));
    if (!common) {
      common = parts;
      return;
    }
    std::size_t same = 0;
    while (same < common->size() && same < parts.size() && (*common)[same] == parts[same]) ++same;
    common->resize(same);
  };
  for (const platform::TrashedEntry& entry : record.entries) meet(entry.original);
  for (const RemovedFolder& folder : record.removedFolders) meet(folder.path);
  if (!common) return {};
  std::string root = "/";
  for (const std::string& part : *common) root += part + "/";
  return {root};
}

}  // namespace

std::int64_t TrashPassRecord::Bytes() const {
  std::int64_t bytes = 0;
  for (const platform::TrashedEntry& entry : entries) bytes += entry.size;
  return bytes;
}

std::string TrashPassRecord::OrderKey() const {
  if (version >= 2) return id;
  // An earlier version's id: "YYYYMMDD-HHMMSS-mmm-xxxx" in local time.
  std::tm local{};
  int millis = 0;
  if (std::sscanf(id.c_str(), "%4d%2d%2d-%2d%2d%2d-%3d", &local.tm_year, &local.tm_mon,
                  &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &millis) != 7) {
    return id;
  }
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;
  // The seconds themselves: a clock set centuries ahead is beyond what the clock type holds.
  return UtcStamp(std::mktime(&local), millis) + "Z-0000-" + id;
}

std::string TrashRecordText(const TrashPassRecord& record) {
  using platform::EncodeTrashPath;
  std::string text(kHeader);
  text += "\nVersion=" + std::to_string(record.version) + "\nId=" + record.id +
          "\nTime=" + record.time + "\n";
  for (const std::string& root : record.roots) text += "Root=" + EncodeTrashPath(root) + "\n";
  for (const std::string& trash : record.trashFolders) {
    text += "Trash=" + EncodeTrashPath(trash) + "\n";
  }
  for (const platform::TrashedEntry& entry : record.entries) text += EntryLine(entry);
  for (const RemovedFolder& folder : record.removedFolders) text += RemovedLine(folder);
  if (record.finished) text += "Finished=1\n";
  return text;
}

std::optional<TrashPassRecord> ParseTrashRecord(const std::string& text) {
  TrashPassRecord record;
  std::unordered_set<std::string> notMoved;
  std::string_view rest = text;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "Id") {
      record.id = std::string(value);
    } else if (key == "Version") {
      record.version = static_cast<int>(Number(value));
    } else if (key == "Time") {
      record.time = std::string(value);
    } else if (key == "Finished") {
      record.finished = record.finished || value == "1";
    } else if (key == "Root") {
      record.roots.push_back(Decoded(value));
    } else if (key == "Trash") {
      record.trashFolders.push_back(Decoded(value));
    } else if (key == "Removed") {
      const std::vector<std::string_view> fields = Fields(value);
      RemovedFolder folder{Decoded(fields[0]), {}};
      if (fields.size() >= 5) {
        folder.state = {.known = true,
                        .mode = static_cast<std::uint32_t>(Number(fields[1])),
                        .owner = static_cast<std::uint32_t>(Number(fields[2])),
                        .accessedNs = Number(fields[3]),
                        .modifiedNs = Number(fields[4])};
      }
      record.removedFolders.push_back(std::move(folder));
    } else if (key == "NotMoved") {
      notMoved.insert(Decoded(value));
    } else if (key == "Entry") {
      const std::vector<std::string_view> fields = Fields(value);
      if (fields.size() < 5) continue;
      platform::TrashedEntry entry;
      entry.original = Decoded(fields[0]);
      entry.trashed = Decoded(fields[1]);
      entry.info = Decoded(fields[2]);
      entry.size = Number(fields[3]);
      entry.folder = fields[4] == "1";
      if (fields.size() >= 10) {
        entry.identity = {.device = static_cast<std::uint64_t>(
                              std::strtoull(std::string(fields[5]).c_str(), nullptr, 10)),
                          .inode = static_cast<std::uint64_t>(
                              std::strtoull(std::string(fields[6]).c_str(), nullptr, 10)),
                          .modifiedNs = Number(fields[7]),
                          .owner = static_cast<std::uint32_t>(Number(fields[8])),
                          .mode = static_cast<std::uint32_t>(Number(fields[9]))};
      }
      record.entries.push_back(std::move(entry));
    }
  }
  if (first || record.id.empty()) return std::nullopt;
  if (!notMoved.empty()) {
    std::erase_if(record.entries, [&](const platform::TrashedEntry& entry) {
      return notMoved.count(entry.trashed) != 0;
    });
  }
  for (platform::TrashedEntry& entry : record.entries) entry.pass = record.id;
  return record;
}

std::string TrashRecordFolder(const std::string& stateFolder) {
  return platform::JoinPath(platform::WithoutTrailingSeparator(stateFolder), "trash-passes");
}

TrashRecorder::TrashRecorder(platform::FileSystem& fs, const std::string& stateFolder,
                             std::vector<std::string> roots)
    : fs_(fs), stateFolder_(stateFolder), roots_(std::move(roots)) {
  const auto now = std::chrono::system_clock::now();
  // The id is known from the start (the information files carry it): the first sequence number
  // no record has. Should another pass take it before the record is made, Ready takes the next.
  id_ = IdWithSequence(UtcStamp(now) + "Z-", 1);
  for (int sequence = 2; sequence < 10000 && fs_.FileExists(RecordPath(stateFolder_, id_));
       ++sequence) {
    id_ = IdWithSequence(UtcStamp(now) + "Z-", sequence);
  }
  time_ = LocalTime("%Y-%m-%d %H:%M:%S", std::chrono::system_clock::to_time_t(now));
  request_.passId = id_;
  request_.beforeMove = [this](const platform::TrashedEntry& entry) {
    if (!Ready()) return false;
    bool newTrash = false;
    if (!entry.trashed.empty()) {  // a Recycle Bin has no folder of ours to name
      const std::string trash = platform::ParentPath(platform::ParentPath(entry.trashed));
      if (std::find(trashFolders_.begin(), trashFolders_.end(), trash) == trashFolders_.end()) {
        trashFolders_.push_back(trash);
        newTrash = true;
        if (!Append("Trash=" + platform::EncodeTrashPath(trash) + "\n")) return false;
      }
    }
    if (!Append(EntryLine(entry))) return false;
    // Each new Trash folder, and each batch, reaches the disk before the entry moves.
    if (newTrash || ++unsynced_ >= kSyncEvery) {
      if (!file_->Sync()) return Fail();
      unsynced_ = 0;
    }
    return true;
  };
}

TrashRecorder::~TrashRecorder() = default;

bool TrashRecorder::Fail() {
  failed_ = true;
  return false;
}

bool TrashRecorder::Ready() {
  if (file_) return true;
  if (failed_) return false;
  // A pass that begins in the same millisecond as another takes the next number.
  const std::string stamp = id_.substr(0, id_.size() - 4);
  for (int sequence = std::atoi(id_.c_str() + stamp.size()); sequence < 10000 && !file_;
       ++sequence) {
    const std::string id = IdWithSequence(stamp, sequence);
    const std::string path = RecordPath(stateFolder_, id);
    if (fs_.FileExists(path)) continue;
    file_ = fs_.CreatePrivateFile(path);
    if (!file_) break;
    id_ = id;
    lock_ = fs_.LockForUpdate(path);
  }
  if (!file_) return Fail();
  request_.passId = id_;
  std::string head(kHeader);
  head += "\nVersion=2\nId=" + id_ + "\nTime=" + time_ + "\n";
  for (const std::string& root : roots_) head += "Root=" + platform::EncodeTrashPath(root) + "\n";
  if (!file_->Append(head) || !file_->Sync()) return Fail();
  return true;
}

bool TrashRecorder::Append(const std::string& line) {
  if (!file_ || !file_->Append(line)) return Fail();
  return true;
}

void TrashRecorder::Moved(const platform::TrashedEntry& entry) {
  if (!entry.trashed.empty()) ++movedToTrash_;
}

void TrashRecorder::NotMoved(const platform::TrashedEntry& entry) {
  // Only an entry the record names: one refused before its line was written has none.
  if (file_ && !entry.original.empty()) {
    Append("NotMoved=" + platform::EncodeTrashPath(entry.trashed) + "\n");
  }
}

void TrashRecorder::FolderRemoved(const std::string& folder, const platform::FolderState& state) {
  if (!file_) return;  // a pass that moved nothing has nothing to put back into it
  Append(RemovedLine({platform::WithoutTrailingSeparator(folder), state}));
}

void TrashRecorder::Finish() {
  if (!file_) return;
  Append("Finished=1\n");
  file_->Sync();
  unsynced_ = 0;
}

std::vector<TrashPassRecord> ListTrashRecords(platform::FileSystem& fs,
                                              const std::string& stateFolder) {
  std::vector<TrashPassRecord> records;
  const std::string folder = TrashRecordFolder(stateFolder);
  platform::DirListing files;
  if (!fs.List(folder, "*" + std::string(kSuffix), files)) return records;
  for (const platform::ListedEntry file : files) {
    std::optional<TrashPassRecord> record = ReadRecord(fs, platform::JoinPath(folder, file.name));
    if (!record) continue;
    if (!record->finished && record->version < 2) AddUnrecordedEntries(fs, *record);
    if (record->entries.empty() && record->removedFolders.empty()) continue;
    records.push_back(std::move(*record));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const TrashPassRecord& a, const TrashPassRecord& b) {
                     return a.OrderKey() < b.OrderKey();
                   });
  return records;
}

UndoResult UndoTrashPass(platform::FileSystem& fs, const std::string& stateFolder,
                         const std::string& id) {
  UndoResult result;
  std::string chosen = id;
  if (chosen.empty()) {
    const std::vector<TrashPassRecord> records = ListTrashRecords(fs, stateFolder);
    if (records.empty()) return result;
    chosen = records.back().id;
  }
  if (chosen.find_first_of("/\\") != std::string::npos || chosen.starts_with('.')) return result;
  const std::string path = RecordPath(stateFolder, chosen);
  if (!fs.FileExists(path)) return result;
  // A pass still writing this record, or another undo of it, goes first; the record is read
  // once it is ours alone.
  const std::unique_ptr<platform::UpdateLock> lock = fs.LockForUpdate(path);
  std::optional<TrashPassRecord> found = ReadRecord(fs, path);
  if (!found || found->id != chosen) return result;
  TrashPassRecord& record = *found;
  if (!record.finished && record.version < 2) AddUnrecordedEntries(fs, record);
  result.found = true;
  result.id = record.id;
  DeletionTally tally;
  std::vector<platform::TrashedEntry> left;
  {
    platform::DeletionPass pass(fs, record.roots.empty() ? CommonRoot(record) : record.roots);
    // The folders the sweeps removed come back first, so entries return into them; those made
    // here get their mode and times back once their entries are in.
    std::sort(record.removedFolders.begin(), record.removedFolders.end(),
              [](const RemovedFolder& a, const RemovedFolder& b) { return a.path < b.path; });
    std::vector<const RemovedFolder*> made;
    for (const RemovedFolder& folder : record.removedFolders) {
      if (fs.FolderExists(folder.path)) continue;
      if (fs.MakeFoldersToRestore(folder.path)) made.push_back(&folder);
    }
    // Last moved, first back: an empty folder moved after the folder inside it (the
    // empty-folder search lists the inner one first) returns before it, so the inner one finds
    // its parent rather than a folder made in its place.
    for (auto entry = record.entries.rbegin(); entry != record.entries.rend(); ++entry) {
      platform::DeletionOutcome outcome = platform::OutcomeOf(false);
      if (!entry->trashed.empty()) {
        // A missing folder is made as a deletion walks; one that is there (whatever it is) is
        // checked on the way back.
        const std::string parent = platform::ParentPath(entry->original);
        outcome = platform::DeletionOutcome::Done();
        if (!fs.FolderExists(parent)) outcome = fs.MakeFoldersToRestore(parent);
        if (outcome) outcome = fs.RestoreFromTrash(*entry);
      }
      tally.Record(entry->original, outcome, entry->size);
      if (!outcome) left.push_back(*entry);
    }
    std::reverse(left.begin(), left.end());
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
      fs.RestoreFolderState((*folder)->path, (*folder)->state);
    }
  }
  result.summary = tally.Summary();
  if (left.empty()) {
    RemoveRecord(fs, stateFolder, record.id);
  } else {
    record.entries = std::move(left);
    record.removedFolders.clear();
    record.finished = true;  // every entry it had is in it now
    fs.ReplaceFile(path, TrashRecordText(record));
  }
  return result;
}

}  // namespace ostrel::tools
