#include "cli/trash_option.h"

#include "platform/path.h"
#include "platform/process.h"
#include "settings/program_folders.h"

namespace ostrel::cli {

DeletionRequest RequestedDeletion(const ParsedArguments& parsed) {
  const bool remove = parsed.Has("--delete");
  const bool trash = parsed.Has("--trash");
  if (remove && trash) throw UsageError("--delete and --trash exclude each other");
  DeletionRequest request;
  request.run = remove || trash;
  if (trash) request.trashState = ProgramStateFolder();
  return request;
}

std::string ProgramStateFolder() {
  return platform::UserStateFolder() + platform::kPathSeparator +
         std::string(settings::kSettingsSubfolder);
}

}  // namespace ostrel::cli
