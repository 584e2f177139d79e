// The records of the passes that moved entries to the Trash, so that `undo` can put them back.
// One file per pass, "<folder>/trash-passes/<id>.record", written whole through
// FileSystem::ReplaceFile, so a record on disk is always one that was complete when written.
//
// Keeping the record true through a crash: rewriting it after every move would cost a full
// rewrite (and a flush) per file; instead it is rewritten every kRewriteEvery moves and at the
// end, and what a crash may leave out is found again in the Trash itself. Each information file
// this program writes carries the pass's id, and the record names every Trash folder the pass
// uses before the first entry moves into it (the moves report the folder just before they
// happen). A record that was never marked finished is therefore completed, when it is undone,
// from the information files of those folders that carry its id: an entry moved but not yet
// recorded is never lost, and no entry of another pass is taken for one of this pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/trash_entry.h"
#include "tools/deletion_tally.h"

namespace ostrel::tools {

struct TrashPassRecord {
  std::string id;    // also the file's name; sorts by the time the pass began
  std::string time;  // YYYY-MM-DD hh:mm:ss, local time
  bool finished = false;
  std::vector<std::string> trashFolders;  // the Trash folders the pass used
  std::vector<platform::TrashedEntry> entries;
  std::vector<std::string> removedFolders;  // folders the pass's sweeps removed
  std::int64_t Bytes() const;
};

std::string TrashRecordText(const TrashPassRecord& record);
std::optional<TrashPassRecord> ParseTrashRecord(const std::string& text);

// The folder of the records below the program's state folder.
std::string TrashRecordFolder(const std::string& stateFolder);

// Writes one pass's record as the pass goes.
class TrashRecorder {
 public:
  static constexpr std::size_t kRewriteEvery = 32;
  // `stateFolder`: where the program keeps its state ("…/Ostrel Labs").
  TrashRecorder(platform::FileSystem& fs, const std::string& stateFolder);

  // What each move to the Trash carries: the pass's id, and the hook that records a new Trash
  // folder before anything moves into it.
  const platform::TrashRequest& Request() const { return request_; }
  void Moved(const platform::TrashedEntry& entry);
  void FolderRemoved(const std::string& folder);
  // Marks the record finished and writes it (nothing is written for a pass that moved nothing).
  void Finish();
  const TrashPassRecord& Record() const { return record_; }

 private:
  void Write();

  platform::FileSystem& fs_;
  std::string folder_;
  TrashPassRecord record_;
  platform::TrashRequest request_;
  std::size_t unwritten_ = 0;
  bool written_ = false;
};

// The records in `stateFolder`, oldest first.
std::vector<TrashPassRecord> ListTrashRecords(platform::FileSystem& fs,
                                              const std::string& stateFolder);

struct UndoResult {
  bool found = false;
  std::string id;
  DeletionSummary summary;  // restored and kept entries, with their bytes
};

// Puts back the entries of the pass `id` (the last pass when empty). Never replaces an entry
// (kept, reported, left in the Trash); recreates the folders the pass's sweeps removed and the
// missing parents; removes restored entries from the record and the record when it is empty.
UndoResult UndoTrashPass(platform::FileSystem& fs, const std::string& stateFolder,
                         const std::string& id);

}  // namespace ostrel::tools
