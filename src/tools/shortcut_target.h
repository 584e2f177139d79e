// The target of a shortcut file and the rule that makes a shortcut invalid.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/shortcut_target.h"

namespace ostrel::tools {

// The path that the shortcut at `shortcutPath` stores for its target, or an empty text when no
// file is there, when it cannot be read or when it names no file-system object. No failure
// reaches the caller.
std::string GetShortcutTarget(platform::FileSystem& fs, platform::ShortcutTargets& shortcuts,
                              const std::string& shortcutPath);

// Whether a shortcut with `target` is invalid: the target is not empty and names neither an
// existing file nor an existing folder. A target that is not an absolute path (a program name
// that the search path does not hold) names nothing: it is never tried against the current
// folder, which has nothing to do with where the shortcut looks.
bool IsTargetMissing(platform::FileSystem& fs, const std::string& target);

// The caption of a shortcut's row: its file name without the shortcut extension (when the name
// ends with it, compared without regard to case, as the listing matched it).
std::string ShortcutCaption(const std::string& fileName);

}  // namespace ostrel::tools
