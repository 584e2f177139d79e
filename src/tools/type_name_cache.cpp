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
  auto typeName =
      std::make_shared<const std::string>(fsutil::GetFileTypeName(shell_, location + name));
  names_.emplace(std::string(extension), typeName);
  return typeName;
}

}  // namespace ostrel::tools
