// The protected places of Windows (protected_places.h):
//   system trees  the Windows folder (but its Temp), the Program Files folders and ProgramData
//                 (as the environment and the registry name them);
//   kept folders  the temporary folder, the user's and all users' shell folders that the tools
//                 empty or that the desktop relies on, the known user folders where Windows
//                 puts them below the profile (Desktop, Documents, Downloads, Music, Pictures,
//                 Videos, AppData and its Local, LocalLow and Roaming, the Start Menu, Startup,
//                 Templates …), the all-users profile, and the Recycle Bin folders of the drives
//                 of the Windows and profile folders;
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
