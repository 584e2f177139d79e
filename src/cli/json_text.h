// The pieces of JSON that the listings write. JSON must be valid UTF-8, but a POSIX file name
// is any string of bytes; a text that is not valid UTF-8 is written with U+FFFD for each byte
// outside a valid sequence, and the caller adds the exact bytes in hexadecimal beside it.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::cli {

// Appends `text` as a JSON string with its quotes: '"', '\\' and the control characters
// escaped, each invalid byte written as U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// Appends the bytes of `text` as lowercase hexadecimal digits, two per byte.
void AppendHex(std::string& out, std::string_view text);

}  // namespace ostrel::cli
