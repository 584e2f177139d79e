// Which copies of each group of duplicates are chosen for removal. Whatever the rule or the
// clicks, a name inside a reference folder is never chosen, nor is the empty files' group
// touched, and every group keeps at least one name that is not chosen: its last copy.
#pragma once

#include <cstddef>
#include <string>

#include "tools/duplicate_groups.h"

namespace ostrel::tools {

enum class KeepRule : std::uint8_t {
  kNewest,    // keep the file written last; choose the others
  kOldest,    // keep the file written first
  kShortest,  // keep the file with the shortest path (then the first by name)
  kInside,    // keep the files inside a folder; choose the others (nothing where none lies there)
};

struct KeepChoice {
  KeepRule rule = KeepRule::kNewest;
  std::string folder;  // for kInside: a real folder, ending with the separator
};

// Chooses in every group by the rule, replacing any earlier choice.
void ChooseByRule(DuplicateResult& result, const KeepChoice& choice);

// Chooses or clears one name (an index into group.names). Refused (false, nothing changed) for
// a name inside a reference folder, a name of the empty files' group, and the last name of the
// group that is not chosen.
bool SetChosen(DuplicateGroup& group, std::size_t name, bool chosen);

// Clears every choice of the result.
void ClearChoices(DuplicateResult& result);

}  // namespace ostrel::tools
