// The desktop-entry reader behind the invalid-shortcut search. Input: a ".desktop" file.
// A shortcut whose target names no existing file is offered for deletion, so a reading that
// invents a target is a shortcut lost. Checks: the target is empty (nothing to judge: the
// shortcut stays) or a path the desktop could have meant: absolute, or a bare program name that
// the search path does not hold; it never holds a NUL byte; an entry marked Hidden, or one that
// is no desktop entry at all, has no target; the parts agree with the whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/posix/desktop_entry.h"
#include "platform/shortcut_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ostrel::fuzz::MemoryFileSystem fs;
  fs.files["/desktop/entry.desktop"] = text;
  fs.files["/opt/bin/present"] = "";  // a program that exists (not executable: ::access fails)
  fs.readChunk = 1 + size % 97;

  const auto targets = ostrel::platform::CreateDesktopEntryTargets(fs, "/opt/bin:relative:");
  const std::string target = targets->Target("/desktop/entry.desktop");
  OSTREL_FUZZ_CHECK(target.find('\0') == std::string::npos, text, target);
  OSTREL_FUZZ_CHECK(
      target.empty() || target.front() == '/' || target.find('/') == std::string::npos, text,
      target);

  const auto keys = ostrel::platform::posix::ReadDesktopEntryGroup(text);
  if (!keys) {
    OSTREL_FUZZ_CHECK(target.empty(), text, target);
    return 0;
  }
  for (const auto& [key, value] : *keys) {
    OSTREL_FUZZ_CHECK(!key.empty() && key.find('[') == std::string::npos, key);
    OSTREL_FUZZ_CHECK(key.find('\n') == std::string::npos, key);
    OSTREL_FUZZ_CHECK(value.find('\n') == std::string::npos, value);
    const std::string unescaped = ostrel::platform::posix::UnescapeDesktopString(value);
    OSTREL_FUZZ_CHECK(unescaped.size() <= value.size(), value);
    ostrel::platform::posix::ExecProgram(value);
    if (const auto path = ostrel::platform::posix::LocalFileOfUrl(unescaped)) {
      OSTREL_FUZZ_CHECK(!path->empty() && path->front() == '/', unescaped, *path);
      OSTREL_FUZZ_CHECK(path->find('\0') == std::string::npos, unescaped);
    }
  }
  const auto hidden = keys->find("Hidden");
  if (hidden != keys->end() &&
      ostrel::platform::posix::UnescapeDesktopString(hidden->second) == "true") {
    OSTREL_FUZZ_CHECK(target.empty(), text, target);
  }
  const auto type = keys->find("Type");
  if (type == keys->end()) OSTREL_FUZZ_CHECK(target.empty(), text, target);
  return 0;
}
