/*
 * Reads only the first argument, to pick a tool to open and to end with.
 */
#include "app/command_line.h"

namespace ostrel::app {

std::optional<settings::ToolWindow> SwitchedTool(const Arguments& arguments) {
  if (arguments.empty()) return std::nullopt;
  return settings::ToolForSwitch(arguments.front());
}

bool ToolEndsProgram(settings::ToolWindow tool, const Arguments& arguments) {
  // A nullopt never equals a tool, so no switch gives false.
  return SwitchedTool(arguments) == tool;
}

}  // namespace ostrel::app
