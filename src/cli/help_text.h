// The help texts of ostrel-clean, made from the table of commands and options (commands.cpp).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/command.h"

namespace ostrel::cli {

// "ostrel-clean --help": the global options and the commands.
std::string ProgramHelp();

// "ostrel-clean <command> --help": the usage line, the description and the options.
std::string CommandUsage(const Command& command);

// "--drive ROOT", or the name alone for a flag.
std::string OptionLabel(const OptionSpec& option);

// The parts joined into one string. (GCC 12 warns wrongly, -Wrestrict, about some inlined
// chains of "text" + std::string in an optimised build.)
std::string Concat(std::initializer_list<std::string_view> parts);

// The words of a kWords option joined by `separator`; empty for other options.
std::string JoinedWords(const OptionSpec& option, std::string_view separator);

}  // namespace ostrel::cli
