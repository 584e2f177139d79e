/*
 * Escapes control bytes for display on a terminal, and tells whether a C stream is a terminal,
 * using _fileno on Windows and fileno elsewhere.
 */
#include "cli/terminal_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/terminal.h"

namespace ostrel::cli {

std::string EscapedForTerminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += '\\';
      // Three octal digits, high bits first: ESC (27) gives "\033" and 0x7F gives "\177". Bytes
      // 0x80 and above pass through unchanged, so UTF-8 stays intact.
      shown += static_cast<char>('0' + ((byte >> 6) & 7));
      shown += static_cast<char>('0' + ((byte >> 3) & 7));
      shown += static_cast<char>('0' + (byte & 7));
    } else {
      shown += c;
    }
  }
  return shown;
}

bool IsTerminalStream(std::FILE* file) {
#ifdef _WIN32
  return file != nullptr && platform::IsTerminal(_fileno(file));
#else
  return file != nullptr && platform::IsTerminal(::fileno(file));
#endif
}

}  // namespace ostrel::cli
