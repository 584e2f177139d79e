// The program's command line: only the first argument is ever read. "qc", "fc", "pp" or "el"
// (exactly, with case) opens that tool at once and makes the program that tool for the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/tool_window.h"

namespace ostrel::app {

// The arguments after the program's own name.
using Arguments = std::vector<std::string>;

// The tool that the first argument opens when the main window is shown; nullopt for none.
std::optional<settings::ToolWindow> SwitchedTool(const Arguments& arguments);

// Whether closing `tool` ends the whole program: the program was started with its switch.
bool ToolEndsProgram(settings::ToolWindow tool, const Arguments& arguments);

}  // namespace ostrel::app
