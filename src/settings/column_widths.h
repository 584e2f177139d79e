// Column widths of the tool windows' result lists, kept in the per-user store under the
// window's subkey as "c1", "c2", ... in pixels. The empty-folder window keeps none.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/user_store.h"
#include "settings/tool_window.h"

namespace ostrel::settings {

// The design widths: Quick clear 180, 310, 180, 84 (Name, Location, Type, Size); Full clear
// 130, 200, 150, 80; invalid shortcuts 200, 270, 284; the empty-folder search none.
std::vector<std::int32_t> DefaultColumnWidths(ToolWindow tool);

// The stored widths, each missing or unconvertible one replaced by its design width.
std::vector<std::int32_t> ReadColumnWidths(platform::UserStore& store, ToolWindow tool);

// Stores as many widths as the window has columns (extra ones are ignored, missing ones are
// not written). Throws platform::UserStoreWriteError when the store refuses.
void WriteColumnWidths(platform::UserStore& store, ToolWindow tool,
                       const std::vector<std::int32_t>& widths);

}  // namespace ostrel::settings
