/*
 * Splits command-line words into options, with their values, and positionals, checking each option
 * against the specs. Queries scan the options in the order they were given.
 */
#include "cli/arguments.h"

namespace ostrel::cli {

bool ParsedArguments::Has(std::string_view name) const {
  for (const auto& option : options_) {
    if (option.first == name) return true;
  }
  return false;
}

std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& option : options_) {
    // The last occurrence wins: "--x=1 --x=2" gives "2".
    if (option.first == name) value = option.second;
  }
  return value;
}

std::vector<std::string> ParsedArguments::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& option : options_) {
    if (option.first == name) values.push_back(option.second);
  }
  return values;
}

ParsedArguments ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> specs,
                               bool stopAtPositional) {
  ParsedArguments parsed;
  std::size_t i = 0;
  bool optionsEnded = false;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" counts as a positional, and after "--" every word does.
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      // With stopAtPositional, parsing ends at the first positional and consumed_ points at it,
      // leaving the rest of the words to the caller.
      if (stopAtPositional) break;
      parsed.positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      if (stopAtPositional) {
        // The "--" itself counts as consumed.
        ++i;
        break;
      }
      continue;
    }
    // The split is at the first '=', so "--a=b=c" gives the value "b=c".
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& candidate : specs) {
      if (candidate.name == name) spec = &candidate;
    }
    if (spec == nullptr) throw UsageError("unknown option '" + name + "'");
    std::string value;
    if (equals != std::string::npos) {
      if (!spec->takesValue) throw UsageError("option '" + name + "' takes no value");
      value = arg.substr(equals + 1);
    } else if (spec->takesValue) {
      if (i + 1 >= args.size()) throw UsageError("option '" + name + "' needs a value");
      // The next word becomes the value even when it begins with '-'.
      value = args[++i];
    }
    parsed.options_.emplace_back(name, std::move(value));
  }
  parsed.consumed_ = i;
  return parsed;
}

}  // namespace ostrel::cli
