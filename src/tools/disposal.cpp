/*
 * Deletes entries outright or moves them to the Trash with a record. When a trash state folder is
 * given, a TrashRecorder is built, and every file and folder move asks it for a request and then
 * reports to it. Without one, calls go straight to the file system. FolderRemoving and
 * FolderRemoved let the recorder note folders that the pass removes, and Finish closes the record.
 * UndoablePass names the record only when something was moved.
 */
#include "tools/disposal.h"

#include "platform/path.h"
#include "settings/config_store.h"
#include "settings/program_folders.h"

namespace ostrel::tools {

std::optional<std::string> ConfiguredTrashState(platform::FileSystem& fs,
                                                const std::string& configIni) {
  // When Config.ini turns off Trash use, nullopt makes Disposal delete outright.
  if (!settings::ConfigStore(configIni, fs).UseTrash()) return std::nullopt;
  return settings::ProgramStateFolder();
}

Disposal::Disposal(platform::FileSystem& fs, const std::optional<std::string>& trashState,
                   std::vector<std::string> roots)
    : fs_(fs) {
  if (trashState) recorder_ = std::make_unique<TrashRecorder>(fs, *trashState, std::move(roots));
}

platform::DeletionOutcome Disposal::Moved(platform::DeletionOutcome outcome,
                                          const platform::TrashedEntry& moved) {
  if (outcome) {
    recorder_->Moved(moved);
  } else {
    recorder_->NotMoved(moved);
  }
  return outcome;
}

platform::DeletionOutcome Disposal::File(const std::string& path,
                                         const platform::FileId& expected) {
  if (!recorder_) return fs_.DeleteFile(path, expected);
  // A recorder that is not ready moves nothing: the entry is kept with kNoRecord rather than
  // trashed without a record.
  if (!recorder_->Ready()) return platform::DeletionOutcome::Kept(platform::KeptReason::kNoRecord);
  platform::TrashedEntry moved;
  platform::DeletionOutcome outcome =
      fs_.TrashListedFile(path, expected, recorder_->Request(), moved);
  // A move the recorder failed to note counts as kept with kNoRecord, so Moved reports it to
  // NotMoved.
  if (recorder_->Failed())
    outcome = platform::DeletionOutcome::Kept(platform::KeptReason::kNoRecord);
  return Moved(outcome, moved);
}

platform::DeletionOutcome Disposal::Folder(const std::string& path) {
  if (!recorder_) return fs_.RemoveFolder(path);
  if (!recorder_->Ready()) return platform::DeletionOutcome::Kept(platform::KeptReason::kNoRecord);
  platform::TrashedEntry moved;
  platform::DeletionOutcome outcome = fs_.TrashFolder(path, recorder_->Request(), moved);
  if (recorder_->Failed())
    outcome = platform::DeletionOutcome::Kept(platform::KeptReason::kNoRecord);
  return Moved(outcome, moved);
}

void Disposal::FolderRemoving(const std::string& folder) {
  // The folder's state is taken before removal only once something has moved. FolderRemoved uses
  // it only when its path matches removing_, and otherwise passes an empty FolderState.
  if (!recorder_ || !recorder_->MovedAny()) return;
  removing_ = platform::WithoutTrailingSeparator(folder);
  removingState_ = fs_.FolderStateOf(removing_).value_or(platform::FolderState{});
}

void Disposal::FolderRemoved(const std::string& folder) {
  if (!recorder_) return;
  const std::string path = platform::WithoutTrailingSeparator(folder);
  recorder_->FolderRemoved(path, path == removing_ ? removingState_ : platform::FolderState{});
}

void Disposal::Finish() {
  if (recorder_) recorder_->Finish();
}

std::optional<std::string> Disposal::UndoablePass() const {
  if (!recorder_ || !recorder_->MovedAny()) return std::nullopt;
  return recorder_->Id();
}

}  // namespace ostrel::tools
