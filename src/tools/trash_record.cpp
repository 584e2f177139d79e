#include "tools/trash_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <set>

#include "platform/attributes.h"
#include "platform/path.h"
#include "platform/trash_info.h"

namespace ostrel::tools {
namespace {

constexpr std::string_view kHeader = "[Trash pass]";
constexpr std::string_view kSuffix = ".record";

std::string LocalTime(const char* format, std::time_t now = std::time(nullptr)) {
  char text[32] = {};
  if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, format, local);
  return text;
}

// The time to the millisecond, so that ids sort as the passes began (undo without an id takes
// the last), then random digits, so that two passes of one millisecond still differ.
std::string NewPassId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  const auto now = std::chrono::system_clock::now();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%03d-", static_cast<int>(millis));
  std::string id = LocalTime("%Y%m%d-%H%M%S", std::chrono::system_clock::to_time_t(now)) + fraction;
  for (int i = 0; i < 4; ++i) id += kHex[random() % 16];
  return id;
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

std::string RecordPath(const std::string& stateFolder, const std::string& id) {
  return TrashRecordFolder(stateFolder) + platform::kPathSeparator + id + std::string(kSuffix);
}

// The folder that holds `path` (no trailing separator).
std::string ParentOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos || separator == 0 ? path.substr(0, 1)
                                                          : path.substr(0, separator);
}

std::string NameOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The entries a crashed pass moved but did not yet record: found by the pass's id in the
// information files of the Trash folders it named.
void AddUnrecordedEntries(platform::FileSystem& fs, TrashPassRecord& record) {
  std::set<std::string> known;
  for (const platform::TrashedEntry& entry : record.entries) known.insert(entry.trashed);
  for (const std::string& trash : record.trashFolders) {
    platform::DirListing infos;
    if (!fs.List(trash + "/info", "*.trashinfo", infos)) continue;
    // A Trash at the top of a file system names its entries relative to that top:
    // "top/.Trash-UID" or "top/.Trash/UID".
    const std::string top =
        NameOf(trash).starts_with(".Trash-") ? ParentOf(trash) : ParentOf(ParentOf(trash));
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
      entry.original = parsed->path.starts_with('/')
                           ? parsed->path
                           : platform::WithTrailingSeparator(top) + parsed->path;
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
}

}  // namespace

std::int64_t TrashPassRecord::Bytes() const {
  std::int64_t bytes = 0;
  for (const platform::TrashedEntry& entry : entries) bytes += entry.size;
  return bytes;
}

std::string TrashRecordText(const TrashPassRecord& record) {
  using platform::EncodeTrashPath;
  std::string text(kHeader);
  text += "\nId=" + record.id + "\nTime=" + record.time +
          "\nFinished=" + (record.finished ? "1" : "0") + "\n";
  for (const std::string& trash : record.trashFolders)
    text += "Trash=" + EncodeTrashPath(trash) + "\n";
  for (const platform::TrashedEntry& entry : record.entries) {
    text += "Entry=" + EncodeTrashPath(entry.original) + "\t" + EncodeTrashPath(entry.trashed) +
            "\t" + EncodeTrashPath(entry.info) + "\t" + std::to_string(entry.size) + "\t" +
            (entry.folder ? "1" : "0") + "\n";
  }
  for (const std::string& folder : record.removedFolders) {
    text += "Removed=" + EncodeTrashPath(folder) + "\n";
  }
  return text;
}

std::optional<TrashPassRecord> ParseTrashRecord(const std::string& text) {
  TrashPassRecord record;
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
    } else if (key == "Time") {
      record.time = std::string(value);
    } else if (key == "Finished") {
      record.finished = value == "1";
    } else if (key == "Trash") {
      record.trashFolders.push_back(Decoded(value));
    } else if (key == "Removed") {
      record.removedFolders.push_back(Decoded(value));
    } else if (key == "Entry") {
      const std::vector<std::string_view> fields = Fields(value);
      if (fields.size() < 5) continue;
      platform::TrashedEntry entry;
      entry.original = Decoded(fields[0]);
      entry.trashed = Decoded(fields[1]);
      entry.info = Decoded(fields[2]);
      entry.size = std::strtoll(std::string(fields[3]).c_str(), nullptr, 10);
      entry.folder = fields[4] == "1";
      record.entries.push_back(std::move(entry));
    }
  }
  if (first || record.id.empty()) return std::nullopt;
  return record;
}

std::string TrashRecordFolder(const std::string& stateFolder) {
  return platform::WithoutTrailingSeparator(stateFolder) + platform::kPathSeparator +
         "trash-passes";
}

TrashRecorder::TrashRecorder(platform::FileSystem& fs, const std::string& stateFolder)
    : fs_(fs), folder_(stateFolder) {
  record_.id = NewPassId();
  record_.time = LocalTime("%Y-%m-%d %H:%M:%S");
  request_.passId = record_.id;
  request_.beforeMove = [this](const platform::TrashedEntry& entry) {
    if (entry.trashed.empty()) return;  // a Recycle Bin: no folder of ours to name
    const std::string trash = ParentOf(ParentOf(entry.trashed));
    if (std::find(record_.trashFolders.begin(), record_.trashFolders.end(), trash) ==
        record_.trashFolders.end()) {
      record_.trashFolders.push_back(trash);
      Write();  // before the first entry lands in it
    }
  };
}

void TrashRecorder::Moved(const platform::TrashedEntry& entry) {
  record_.entries.push_back(entry);
  if (++unwritten_ >= kRewriteEvery) Write();
}

void TrashRecorder::FolderRemoved(const std::string& folder) {
  record_.removedFolders.push_back(platform::WithoutTrailingSeparator(folder));
}

void TrashRecorder::Finish() {
  record_.finished = true;
  if (written_ || !record_.entries.empty()) Write();
}

void TrashRecorder::Write() {
  const std::string folder = TrashRecordFolder(folder_);
  fs_.CreateFolders(folder);
  fs_.ReplaceFile(RecordPath(folder_, record_.id), TrashRecordText(record_));
  written_ = true;
  unwritten_ = 0;
}

std::vector<TrashPassRecord> ListTrashRecords(platform::FileSystem& fs,
                                              const std::string& stateFolder) {
  std::vector<TrashPassRecord> records;
  const std::string folder = TrashRecordFolder(stateFolder);
  platform::DirListing files;
  if (!fs.List(folder, "*" + std::string(kSuffix), files)) return records;
  for (const platform::ListedEntry file : files) {
    std::string text;
    std::string path = folder + platform::kPathSeparator;
    path.append(file.name);
    if (!fs.ReadWholeFile(path, text)) continue;
    if (std::optional<TrashPassRecord> record = ParseTrashRecord(text)) {
      if (!record->finished) AddUnrecordedEntries(fs, *record);
      records.push_back(std::move(*record));
    }
  }
  std::sort(records.begin(), records.end(),
            [](const TrashPassRecord& a, const TrashPassRecord& b) { return a.id < b.id; });
  return records;
}

UndoResult UndoTrashPass(platform::FileSystem& fs, const std::string& stateFolder,
                         const std::string& id) {
  UndoResult result;
  std::vector<TrashPassRecord> records = ListTrashRecords(fs, stateFolder);
  auto found = records.end();
  if (id.empty()) {
    if (!records.empty()) found = std::prev(records.end());
  } else {
    found = std::find_if(records.begin(), records.end(),
                         [&](const TrashPassRecord& record) { return record.id == id; });
  }
  if (found == records.end()) return result;
  TrashPassRecord& record = *found;
  result.found = true;
  result.id = record.id;
  // The folders the sweeps removed come back first, so entries return into them.
  std::sort(record.removedFolders.begin(), record.removedFolders.end());
  for (const std::string& folder : record.removedFolders) fs.CreateFolders(folder);
  DeletionTally tally;
  std::vector<platform::TrashedEntry> left;
  // Last moved, first back: an empty folder moved after the folder inside it (the empty-folder
  // search lists the inner one first) returns before it, so the inner one finds its parent
  // rather than a folder made in its place.
  for (auto entry = record.entries.rbegin(); entry != record.entries.rend(); ++entry) {
    platform::DeletionOutcome outcome = platform::OutcomeOf(false);
    if (!entry->trashed.empty()) {
      fs.CreateFolders(ParentOf(entry->original));
      outcome = fs.RestoreFromTrash(*entry);
    }
    tally.Record(entry->original, outcome, entry->size);
    if (!outcome) left.insert(left.begin(), *entry);
  }
  result.summary = tally.Summary();
  if (left.empty()) {
    RemoveRecord(fs, stateFolder, record.id);
  } else {
    record.entries = std::move(left);
    record.removedFolders.clear();
    record.finished = true;  // every entry it had is in it now
    fs.ReplaceFile(RecordPath(stateFolder, record.id), TrashRecordText(record));
  }
  return result;
}

}  // namespace ostrel::tools
