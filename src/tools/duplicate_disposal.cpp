#include "tools/duplicate_disposal.h"

#include <memory>

#include "tools/trash_record.h"

namespace ostrel::tools {
namespace {

// The unchosen names of `group` that may stand as the kept copy for `name`: those of other
// files first (a hard link or shared blocks need another file), then the name's own file.
std::vector<const GroupName*> KeptCandidates(const DuplicateGroup& group, const GroupName& name) {
  std::vector<const GroupName*> kept;
  for (const GroupName& other : group.names) {
    if (!other.selected && other.file != name.file) kept.push_back(&other);
  }
  for (const GroupName& other : group.names) {
    if (!other.selected && other.file == name.file) kept.push_back(&other);
  }
  return kept;
}

}  // namespace

DuplicateActionResult ActOnDuplicates(platform::FileSystem& fs, DuplicateResult& result,
                                      const std::vector<std::string>& roots,
                                      platform::DuplicateStep step, const std::string& trashState,
                                      const std::atomic<bool>& stop) {
  DuplicateActionResult outcome;
  std::unique_ptr<TrashRecorder> recorder;
  if (step == platform::DuplicateStep::kTrash) {
    recorder = std::make_unique<TrashRecorder>(fs, trashState, roots);
  }
  platform::DeletionPass pass(fs, roots);
  for (DuplicateGroup& group : result.groups) {
    // The empty files are never acted upon, and a group whose every name is chosen (which the
    // choosing never allows) is left whole rather than lose its last copy.
    if (group.empty || !group.KeepsACopy()) continue;
    std::vector<bool> gone(group.names.size(), false);
    for (std::size_t n = 0; n < group.names.size(); ++n) {
      const GroupName& name = group.names[n];
      if (!name.selected || name.reference) continue;
      if (stop.load()) {
        outcome.stopped = true;
        break;
      }
      const platform::ScannedFile duplicate = result.Scanned(group, name);
      KeptDuplicate kept{duplicate.path, platform::KeptReason::kChanged};
      bool done = false;
      for (const GroupName* keptName : KeptCandidates(group, name)) {
        const platform::ScannedFile copy = result.Scanned(group, *keptName);
        if (step == platform::DuplicateStep::kHardLink) {
          if (keptName->file == name.file) break;  // one file already
          kept.link = fs.LinkFitOf(duplicate.path, copy.path);
          if (kept.link != platform::LinkFit::kFits) break;
        }
        if (step == platform::DuplicateStep::kClone && keptName->file == name.file) break;
        if (recorder && !recorder->Ready()) {  // no record for undo, no move
          kept.reason = platform::KeptReason::kNoRecord;
          break;
        }
        platform::TrashedEntry moved;
        platform::DeletionOutcome disposed =
            fs.DisposeOfDuplicate(duplicate, copy, step, recorder ? &recorder->Request() : nullptr,
                                  recorder ? &moved : nullptr);
        if (recorder) {
          if (recorder->Failed()) {
            disposed = platform::DeletionOutcome::Kept(platform::KeptReason::kNoRecord);
          }
          if (disposed) {
            recorder->Moved(moved);
          } else {
            recorder->NotMoved(moved);
          }
        }
        if (disposed) {
          done = true;
          break;
        }
        kept.reason = disposed.reason();
        // Only a kept copy that is no longer as the scan saw it gives way to the next one.
        if (disposed.reason() != platform::KeptReason::kChanged) break;
      }
      if (!done) {
        outcome.kept.push_back(std::move(kept));
        continue;
      }
      ++outcome.done;
      gone[n] = true;
      if (step == platform::DuplicateStep::kClone) outcome.freed += group.size;
    }
    if (step != platform::DuplicateStep::kClone) {
      // A file's space is free once every name of it is gone or names the kept file.
      for (std::uint16_t f = 0; f < group.files.size(); ++f) {
        bool all = true, any = false;
        for (std::size_t n = 0; n < group.names.size(); ++n) {
          if (group.names[n].file != f) continue;
          all = all && gone[n];
          any = true;
        }
        if (any && all) outcome.freed += group.size;
      }
    }
    if (outcome.stopped) break;
  }
  if (recorder) {
    recorder->Finish();
    if (recorder->MovedAny()) outcome.undoPass = recorder->Id();
  }
  return outcome;
}

std::string KeptDuplicateText(const KeptDuplicate& kept) {
  switch (kept.link) {
    case platform::LinkFit::kFits:
      break;
    case platform::LinkFit::kOtherFileSystem:
      return "not on the kept copy's file system";
    case platform::LinkFit::kOtherOwnerOrMode:
      return "another owner, group or mode than the kept copy";
    case platform::LinkFit::kOtherAttributes:
      return "other extended attributes than the kept copy";
    case platform::LinkFit::kUnknown:
      return "cannot be compared with the kept copy";
  }
  if (kept.reason == platform::KeptReason::kChanged) return "changed since the scan";
  return std::string(platform::KeptReasonText(kept.reason));
}

}  // namespace ostrel::tools
