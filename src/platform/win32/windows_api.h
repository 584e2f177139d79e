// The one way the Windows backend includes the system's headers. The program calls the ANSI
// functions by their full names (DeleteFileA, FindFirstFileA, ...); the generic macros that
// <windows.h> defines for them are removed here because they would rename our own methods
// (FileSystem::DeleteFile, FileSystem::ReplaceFile, ...) in every file that sees them.
#pragma once

#ifndef _WIN32
#error "windows_api.h is for the Windows build only"
#endif

#include <windows.h>
// The shell (type names, property sheets, opening addresses) and its component objects (the
// shell-link object), which WIN32_LEAN_AND_MEAN leaves out of <windows.h>.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef FindFirstFile
#undef FindNextFile
#undef GetCurrentDirectory
#undef GetFileAttributes
#undef GetFullPathName
#undef GetMessage
#undef GetObject
#undef GetTempPath
#undef LoadString
#undef MoveFile
#undef PostMessage
#undef RemoveDirectory
#undef ReplaceFile
#undef SendMessage
