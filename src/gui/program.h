// The desktop program: builds the services, the skin manager and the main window, and runs.
#pragma once

namespace ostrel::gui {

// The program entry: returns the exit status.
int RunProgram(int argc, char** argv);

}  // namespace ostrel::gui
