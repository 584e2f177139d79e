// Which folders a sweep for empty folders must leave alone: those whose contents the scan's
// exclusion filters keep out. A folder F is such a folder when the filters reject the path
// "F/." (the form in which the filter test sees a name inside F without an extension), so a
// mask "/usr/*" or "C:\Data\*" keeps the sweep out of /usr or C:\Data, and "?:\windows*" out of
// C:\Windows; an admitting line (">/var/tmp/*") lets it in again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "search/file_criteria.h"
#include "tools/empty_folder_sweep.h"

namespace ostrel::tools {

inline EmptyFolderSweep::ExcludedTest SweepExclusion(std::vector<std::string> filters) {
  auto criteria = std::make_shared<search::FileCriteria>();
  criteria->SetFilters(filters);
  return [criteria](const std::string& folder) { return !criteria->Matches(folder, "."); };
}

}  // namespace ostrel::tools
