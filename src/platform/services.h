// The platform services that a front end creates once and hands down to the logic objects.
// Nothing here is global: tests build their own set with fakes.
#pragma once

#include <memory>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "platform/special_folders.h"

namespace ostrel::platform {

struct Services {
  std::unique_ptr<FileSystem> fileSystem;
  std::unique_ptr<Drives> drives;
  std::unique_ptr<SpecialFolders> specialFolders;
  std::unique_ptr<Shell> shell;
};

// The native services of this build's platform, with the plain (window-system free) shell.
Services CreateNativeServices();

// The file system of this build's platform alone, for callers that need no other service.
std::unique_ptr<FileSystem> CreateNativeFileSystem();

// The plain shell of this build's platform alone. Its type names are the ones both front ends
// show (the desktop program's shell asks it for them), so a file has one type name everywhere.
std::unique_ptr<Shell> CreateNativeShell();

}  // namespace ostrel::platform
