// The protected places of Windows (protected_places.h):
//   system trees  the Windows folder and the Program Files folders (as the environment and the
//                 registry name them), without exceptions;
//   kept folders  the temporary folder, the user's and all users' shell folders that the tools
//                 empty or that the desktop relies on, the all-users profile, and the Recycle
//                 Bin folders of the drives of the Windows and profile folders;
//   home          the user's profile folder.
// Each folder is taken as it is named and as its real path, so a short name or a junction on
// the way still meets it.
#pragma once

#include "platform/protected_places.h"
#include "platform/win32/win32_calls.h"
#include "platform/win32/win32_special_folders.h"

namespace ostrel::platform::win32 {

// The protected places, with the system's folders and the environment read through `calls`
// and the "Shell Folders" values from `keys`.
ProtectedPlaces CurrentProtectedPlaces(Win32Calls& calls, const ShellFolderKeys& keys = {});

}  // namespace ostrel::platform::win32
