// The four tool windows and the key each is known by: its command-line switch (in lower case),
// its subkey in the per-user store and its section in Config.ini (in upper case).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ostrel::settings {

enum class ToolWindow { kQuickClear, kFullClear, kEmptyFolders, kInvalidShortcuts };

// In the order the program checks the command-line switches.
inline constexpr std::array<ToolWindow, 4> kToolWindows = {
    ToolWindow::kQuickClear, ToolWindow::kFullClear, ToolWindow::kEmptyFolders,
    ToolWindow::kInvalidShortcuts};

// "QC", "FC", "PP", "EL": the subkey of the window's layout in the per-user store.
std::string_view StoreKey(ToolWindow tool);

// "qc", "fc", "pp", "el": the command-line switch that opens the window.
std::string_view SwitchOf(ToolWindow tool);

// The tool whose switch is exactly `argument` (with case); nullopt for anything else.
std::optional<ToolWindow> ToolForSwitch(std::string_view argument);

}  // namespace ostrel::settings
