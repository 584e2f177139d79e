#include "platform/programs_in_use.h"

namespace ostrel::platform {

// Windows refuses to delete a file that a program holds open, locked or not, and its local
// sockets leave no file behind: nothing is in use in the ways ProgramsInUse looks for.
ProgramsInUse ProgramsInUse::Now() {
  return {};
}

}  // namespace ostrel::platform
