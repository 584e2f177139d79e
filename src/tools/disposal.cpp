#include "tools/disposal.h"

#include "settings/config_store.h"
#include "settings/program_folders.h"

namespace ostrel::tools {

std::optional<std::string> ConfiguredTrashState(platform::FileSystem& fs,
                                                const std::string& configIni) {
  if (!settings::ConfigStore(configIni, fs).UseTrash()) return std::nullopt;
  return settings::ProgramStateFolder();
}

Disposal::Disposal(platform::FileSystem& fs, const std::optional<std::string>& trashState)
    : fs_(fs) {
  if (trashState) recorder_ = std::make_unique<TrashRecorder>(fs, *trashState);
}

platform::DeletionOutcome Disposal::File(const std::string& path,
                                         const platform::FileId& expected) {
  if (!recorder_) return fs_.DeleteFile(path, expected);
  platform::TrashedEntry moved;
  const platform::DeletionOutcome outcome =
      fs_.TrashListedFile(path, expected, recorder_->Request(), moved);
  if (outcome) recorder_->Moved(moved);
  return outcome;
}

platform::DeletionOutcome Disposal::Folder(const std::string& path) {
  if (!recorder_) return fs_.RemoveFolder(path);
  platform::TrashedEntry moved;
  const platform::DeletionOutcome outcome = fs_.TrashFolder(path, recorder_->Request(), moved);
  if (outcome) recorder_->Moved(moved);
  return outcome;
}

void Disposal::FolderRemoved(const std::string& folder) {
  if (recorder_) recorder_->FolderRemoved(folder);
}

void Disposal::Finish() {
  if (recorder_) recorder_->Finish();
}

std::optional<std::string> Disposal::UndoablePass() const {
  if (!recorder_) return std::nullopt;
  const TrashPassRecord& record = recorder_->Record();
  for (const platform::TrashedEntry& entry : record.entries) {
    if (!entry.trashed.empty()) return record.id;
  }
  return std::nullopt;
}

}  // namespace ostrel::tools
