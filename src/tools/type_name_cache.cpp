#include "tools/type_name_cache.h"

#include "fsutil/shell_info.h"

namespace ostrel::tools {

std::string_view TypeNameCache::ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return name.substr(dot + 1);
}

std::shared_ptr<const std::string> TypeNameCache::TypeNameOf(const std::string& location,
                                                             const std::string& name) {
  const std::string_view extension = ExtensionOf(name);
  if (auto found = names_.find(extension); found != names_.end()) return found->second;
  ++lookups_;
#ifdef _WIN32
  // The shell's type name depends on the extension alone; it asks for the file itself.
  const std::string path = location + name;
#else
  // The MIME database also knows whole names ("README*", "Makefile") and may read a file's
  // contents; the row's type must not depend on which file of an extension came first, so
  // the type of a neutral name with that extension is asked.
  std::string path = location + "file";
  if (name.find('.') != std::string::npos) path.append(".").append(extension);
#endif
  auto typeName = std::make_shared<const std::string>(fsutil::GetFileTypeName(shell_, path));
  names_.emplace(std::string(extension), typeName);
  return typeName;
}

}  // namespace ostrel::tools
