/*
 * Turns the parsed --delete and --trash flags into one DeletionRequest, with a usage error when
 * both are given.
 */
#include "cli/trash_option.h"

#include "settings/program_folders.h"

namespace ostrel::cli {

DeletionRequest RequestedDeletion(const ParsedArguments& parsed) {
  const bool remove = parsed.Has("--delete");
  const bool trash = parsed.Has("--trash");
  if (remove && trash) throw UsageError("--delete and --trash exclude each other");
  DeletionRequest request;
  request.run = remove || trash;
  // Only --trash gets a state folder, where the pass is recorded.
  if (trash) request.trashState = settings::ProgramStateFolder();
  return request;
}

}  // namespace ostrel::cli
