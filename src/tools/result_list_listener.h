// How a tool's logic tells its window what changed, so that a list model can follow the rows it
// holds: appended rows (in batches, while a scan runs), the rows replaced wholesale (cleared at a
// new scan, compacted after a deletion), and the rest of the window's state (labels, enabled
// flags, panels, progress). Every call comes on the window thread. The Begin/End pairs bracket
// the change of the rows, as Qt's models need.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel::tools {

class ResultListListener {
 public:
  virtual ~ResultListListener() = default;
  virtual void BeginAppendRows(std::size_t /*first*/, std::size_t /*count*/) {}
  virtual void EndAppendRows() {}
  virtual void BeginResetRows() {}
  virtual void EndResetRows() {}
  // Labels, flags, panels or progress changed.
  virtual void StateChanged() {}
  // The scan ended with an error, to be shown in a message box.
  virtual void SearchFailed(const std::string& /*message*/) {}
};

}  // namespace ostrel::tools
