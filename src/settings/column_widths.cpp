/*
 * Maps each tool window to its design column widths and keeps them in the per-user store as "c1",
 * "c2", ... under the window's key. The length of the design list fixes how many values are read
 * or written.
 */
#include "settings/column_widths.h"

#include <string>

namespace ostrel::settings {
namespace {

std::string ColumnValueName(std::size_t index) {
  // Index 0 gives "c1", because value names count from one.
  return "c" + std::to_string(index + 1);
}

}  // namespace

std::vector<std::int32_t> DefaultColumnWidths(ToolWindow tool) {
  switch (tool) {
    case ToolWindow::kQuickClear:
      return {180, 310, 180, 84};
    case ToolWindow::kFullClear:
      return {130, 200, 150, 80};
    case ToolWindow::kInvalidShortcuts:
      return {200, 270, 284};
    case ToolWindow::kEmptyFolders:
      break;
  }
  // The empty-folder window gets an empty list, so reading and writing its widths touches the
  // store not at all.
  return {};
}

std::vector<std::int32_t> ReadColumnWidths(platform::UserStore& store, ToolWindow tool) {
  std::vector<std::int32_t> widths = DefaultColumnWidths(tool);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    widths[i] = store.ReadInteger(StoreKey(tool), ColumnValueName(i), widths[i]);
  }
  return widths;
}

void WriteColumnWidths(platform::UserStore& store, ToolWindow tool,
                       const std::vector<std::int32_t>& widths) {
  // The design count caps the write: four widths given for the invalid-shortcuts window store only
  // c1 to c3.
  const std::size_t columns = DefaultColumnWidths(tool).size();
  for (std::size_t i = 0; i < columns && i < widths.size(); ++i) {
    store.WriteInteger(StoreKey(tool), ColumnValueName(i), widths[i]);
  }
}

}  // namespace ostrel::settings
