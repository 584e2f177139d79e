// The records of the passes that moved entries to the Trash, so that `undo` can put them back.
// One file per pass, "<folder>/trash-passes/<id>.record", readable by the user alone (0600 in a
// 0700 folder: it names every file the pass moved).
//
// The record is streamed: made and flushed to the disk before the first entry moves (no
// record, no move), then each entry is appended before it moves, with the identity of what
// moves (device, inode, size, modification time, owner, mode), so that undo puts back that very
// entry and nothing that later took its name in the Trash. The file is flushed in batches and
// when the pass ends ("Finished=1"). A pass that stops half-way (a crash) leaves a record that
// names every entry that may have moved; an entry whose move never happened is told by its
// file still being in its place, and its information file is removed at undo.
//
// Pass ids are the UTC time to the millisecond and a sequence number, so that they sort as the
// passes ran whatever the time zone. Records of earlier versions (local-time ids, entries with
// no identity, a whole rewrite per batch) are still read; they sort by their time turned to UTC.
// A lock beside each record serialises the pass that writes it and every undo of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/trash_entry.h"
#include "tools/deletion_tally.h"

namespace ostrel::tools {

// A folder a pass's sweep removed, with what it was, so that undo makes it again as it was.
struct RemovedFolder {
  std::string path;
  platform::FolderState state;
  friend bool operator==(const RemovedFolder&, const RemovedFolder&) = default;
};

struct TrashPassRecord {
  std::string id;    // also the file's name
  std::string time;  // YYYY-MM-DD hh:mm:ss, local time (for people)
  int version = 1;   // 2: entries carry their identity
  bool finished = false;
  std::vector<std::string> roots;         // the folders the pass worked in (real paths)
  std::vector<std::string> trashFolders;  // the Trash folders the pass used
  std::vector<platform::TrashedEntry> entries;
  std::vector<RemovedFolder> removedFolders;
  std::int64_t Bytes() const;
  // The UTC time the pass began, "YYYYMMDD-HHMMSS-mmm", then its sequence number: what orders
  // the passes.
  std::string OrderKey() const;
};

// The record's whole text, as a rewrite after undo writes it.
std::string TrashRecordText(const TrashPassRecord& record);
std::optional<TrashPassRecord> ParseTrashRecord(const std::string& text);

// The folder of the records below the program's state folder.
std::string TrashRecordFolder(const std::string& stateFolder);

// Writes one pass's record as the pass goes.
class TrashRecorder {
 public:
  // Appended entries between two flushes of the record.
  static constexpr std::size_t kSyncEvery = 1024;
  // `stateFolder`: where the program keeps its state ("…/Ostrel Labs"); `roots`: the real
  // folders the pass works in, below which undo makes folders again.
  TrashRecorder(platform::FileSystem& fs, const std::string& stateFolder,
                std::vector<std::string> roots = {});
  ~TrashRecorder();

  // What each move to the Trash carries: the pass's id, and the hook that names the entry in
  // the record before it moves (and the record itself before the first).
  const platform::TrashRequest& Request() const { return request_; }
  // Makes the record (flushed to the disk) unless it is made already; false when it cannot be
  // made, and then nothing may move. Called before each move, so that the id the information
  // files carry is the record's.
  bool Ready();
  // The move that the hook last allowed happened (`moved`) or not.
  void Moved(const platform::TrashedEntry& entry);
  void NotMoved(const platform::TrashedEntry& entry);
  // A folder the pass's sweep removed; `state` as it was before.
  void FolderRemoved(const std::string& folder, const platform::FolderState& state = {});
  // Marks the record finished and flushes it.
  void Finish();
  // The pass's id; whether an entry moved that undo can put back; whether the record failed.
  const std::string& Id() const { return id_; }
  bool MovedAny() const { return movedToTrash_ > 0; }
  bool Failed() const { return failed_; }

 private:
  bool Append(const std::string& line);
  bool Fail();

  platform::FileSystem& fs_;
  std::string stateFolder_;
  std::vector<std::string> roots_;
  std::vector<std::string> trashFolders_;
  std::string id_;
  std::string time_;
  std::unique_ptr<platform::UpdateLock> lock_;
  std::unique_ptr<platform::FileWriter> file_;
  platform::TrashRequest request_;
  std::size_t unsynced_ = 0;
  std::size_t movedToTrash_ = 0;
  bool failed_ = false;
};

// The records in `stateFolder`, in the order the passes ran, oldest first.
std::vector<TrashPassRecord> ListTrashRecords(platform::FileSystem& fs,
                                              const std::string& stateFolder);

struct UndoResult {
  bool found = false;
  std::string id;
  DeletionSummary summary;  // restored and kept entries, with their bytes
};

// Puts back the entries of the pass `id` (the last pass when empty), within a deletion pass
// bounded by the pass's roots. Never replaces an entry (kept, reported, left in the Trash);
// makes again the folders the pass's sweeps removed, as they were, and the missing parents;
// removes restored entries from the record and the record when it is empty.
UndoResult UndoTrashPass(platform::FileSystem& fs, const std::string& stateFolder,
                         const std::string& id);

}  // namespace ostrel::tools
