// The order of names in a folder listing, the same on every platform (code_page.h).
#include "platform/code_page.h"

namespace ostrel::platform {

std::u32string NameSortKey(std::string_view name) {
  std::u32string key;
  key.reserve(name.size());
  std::size_t pos = 0;
  char32_t ch = 0;
  while (NextChar(name, pos, ch)) key += UpperChar(ch);
  return key;
}

}  // namespace ostrel::platform
