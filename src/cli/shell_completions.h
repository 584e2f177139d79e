// The completion scripts of bash, zsh and fish for ostrel-clean, made from the table of
// commands and options (commands.cpp), so that Tab offers what --help lists.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::cli {

// The shells there is a script for: "bash", "zsh", "fish".
std::span<const std::string_view> CompletionShells();

// The script for `shell`; nullopt for a shell not among CompletionShells().
std::optional<std::string> CompletionScript(std::string_view shell);

}  // namespace ostrel::cli
