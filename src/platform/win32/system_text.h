// Reading a text that a Windows call writes into the caller's buffer, growing the buffer until
// it fits.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

// Calls `get(buffer, capacity)`, a system call that returns the length written, or the
// capacity it needs when the buffer is too small, or 0 on a failure; empty on a failure.
template <typename Get>
std::string SystemText(Get get) {
  std::string buffer(MAX_PATH + 1, '\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const auto length = static_cast<std::size_t>(get(buffer.data(), buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length + 1, '\0');
  }
  return {};
}

}  // namespace ostrel::platform::win32
