// A small parser for the options of the command line, shared by the global options and by
// every command: "--name value", "--name=value", flags, and "--" to end the options.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::cli {

// A mistake in the command line. The runner prints the message and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an option's value is: the shell completions offer folder names or a fixed list of
// words for it, and nothing for free text.
enum class ValueKind { kText, kFolder, kWords };

// One option of the command line. The parser, the help and the shell completions all read the
// same table, so they cannot disagree.
struct OptionSpec {
  std::string_view name;  // with the dashes: "--config-dir"
  bool takesValue = false;
  std::string_view valueName = {};  // in the help: "--drive ROOT"
  std::string_view help = {};
  ValueKind kind = ValueKind::kText;
  bool repeatable = false;
  // The words of a kWords value (several may be given, separated by commas); the help lists them.
  std::vector<std::string> (*words)() = nullptr;
};

class ParsedArguments {
 public:
  bool Has(std::string_view name) const;
  // The value of the option's last occurrence.
  std::optional<std::string> Value(std::string_view name) const;
  // The values of every occurrence, in order.
  std::vector<std::string> Values(std::string_view name) const;
  // The words that are no options, in order.
  const std::vector<std::string>& positionals() const { return positionals_; }
  // How many arguments were read (all of them unless the parse stopped at a positional).
  std::size_t consumed() const { return consumed_; }

 private:
  friend ParsedArguments ParseArguments(std::span<const std::string>, std::span<const OptionSpec>,
                                        bool);
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positionals_;
  std::size_t consumed_ = 0;
};

// Parses `args` against `specs`. With `stopAtPositional` the parse ends before the first word
// that is no option (the command after the global options). Throws UsageError for an unknown
// option, a missing value, or a value given to a flag.
ParsedArguments ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> specs,
                               bool stopAtPositional = false);

}  // namespace ostrel::cli
