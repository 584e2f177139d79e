/*
 * Builds the completion scripts for bash, zsh and fish from one list of scopes. The global scope
 * comes first, and its operands are the command names with their summaries. Each command then gets
 * its own scope, made from its help's options plus --help and its operands. Each script writer
 * walks those scopes and maps an option's takesValue and kind onto the shell's way of completing a
 * value: directories for a folder, a fixed list for words, nothing for free text. CompletionScript
 * picks the writer by name and rebuilds the script on each call.
 */
#include "cli/shell_completions.h"

#include <sstream>
#include <vector>

#include "cli/command.h"
#include "cli/help_text.h"

namespace ostrel::cli {
namespace {

// CompletionShells hands these out in this order; CompletionScript must recognise each of them.
constexpr std::string_view kShells[] = {"bash", "zsh", "fish"};

// Added to every command's scope but not to the global one.
constexpr OptionSpec kHelpOption = {.name = "--help", .help = "show the command's help and exit"};

// What can follow at one place of the command line: before the command (no name; its operands
// are the command names) or after one command.
struct Scope {
  std::string_view command;
  std::vector<OptionSpec> options;
  std::vector<std::string> operands;
  std::vector<std::string> operandDescriptions;  // beside operands, where there are any
};

// The global scope is always at index 0, which ZshScript relies on through front() and by starting
// its command loop at 1. operands and operandDescriptions always have the same length: a command's
// operands get an empty description each, so FishScript can index both with one counter and leave
// out -d.
std::vector<Scope> Scopes() {
  std::vector<Scope> scopes;
  Scope global;
  global.options.assign(GlobalOptionSpecs().begin(), GlobalOptionSpecs().end());
  for (const Command& command : Commands()) {
    global.operands.emplace_back(command.name);
    global.operandDescriptions.emplace_back(command.summary);
  }
  scopes.push_back(std::move(global));
  for (const Command& command : Commands()) {
    const CommandHelp help = command.help();
    Scope scope{command.name, {help.options.begin(), help.options.end()}, {}, {}};
    scope.options.push_back(kHelpOption);
    for (std::string_view operand : help.operands) {
      scope.operands.emplace_back(operand);
      scope.operandDescriptions.emplace_back();
    }
    scopes.push_back(std::move(scope));
  }
  return scopes;
}

// The help of an option up to its first clause: a line of a completion menu.
std::string ShortHelp(std::string_view help) {
  // Each stop cuts at its first place in what is left, so the earliest of the four wins, and a
  // missing one keeps everything. kTrashOption's help is cut at "; " to "as --delete, but move to
  // the Trash (the Recycle Bin on Windows) ... put it back", then at " (" to "as --delete, but
  // move to the Trash", then at ", " to "as --delete".
  for (std::string_view stop : {"; ", " (", ": ", ", "}) help = help.substr(0, help.find(stop));
  return std::string(help);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// `text` between single quotes for bash and zsh.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // reopens them: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Collects four fragments in one pass over the scopes. folders and texts gather case patterns
// joined by "|" with line continuations. words gathers whole case branches. options gets one
// branch per scope that sets the script's options and operands variables.
std::string BashScript() {
  const std::vector<Scope> scopes = Scopes();
  std::ostringstream folders, words, texts, options;
  std::vector<std::string> valueOptions;
  for (const Scope& scope : scopes) {
    std::vector<std::string> names;
    for (const OptionSpec& option : scope.options) {
      names.emplace_back(option.name);
      if (!option.takesValue) continue;
      // The pattern matches the script's "$command $prev". For a global option the command is
      // empty, so the pattern is " --name", which is what "$command $prev" gives while command is
      // still ''.
      const std::string pattern = Quoted(Concat({scope.command, " ", option.name}));
      // Only global options that take a value are listed, so that the script's loop can step over
      // their value before it takes a word as the command.
      if (scope.command.empty()) valueOptions.emplace_back(option.name);
      if (option.kind == ValueKind::kFolder) {
        // tellp() > 0 means a pattern is already written, so the separator goes only between
        // patterns.
        folders << (folders.tellp() > 0 ? "|\\\n    " : "") << pattern;
      } else if (option.kind == ValueKind::kWords) {
        words << "    " << pattern << ") _ostrel_clean_words " << Quoted(JoinedWords(option, " "))
              << "; return ;;\n";
      } else {
        texts << (texts.tellp() > 0 ? "|\\\n    " : "") << pattern;
      }
    }
    options << "    " << (scope.command.empty() ? "''" : Quoted(scope.command))
            << ") options=" << Quoted(Joined(names))
            << " operands=" << Quoted(Joined(scope.operands)) << " ;;\n";
  }
  std::string globalValues;
  for (const std::string& name : valueOptions)
    globalValues += (globalValues.empty() ? "" : "|") + name;

  std::ostringstream script;
  script << "# bash completion for ostrel-clean, made by 'ostrel-clean completions bash' from its\n"
            "# table of commands and options.\n"
            "_ostrel_clean_words() {\n"
            "  # A list separated by commas: complete the word after the last comma.\n"
            "  local prefix=${cur%\"${cur##*,}\"}\n"
            "  mapfile -t COMPREPLY < <(compgen -P \"$prefix\" -W \"$1\" -- \"${cur##*,}\")\n"
            "}\n"
            "_ostrel_clean() {\n"
            "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
            "  local command='' options operands i\n"
            "  # The command is the first word after the global options and their values.\n"
            "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
            "    case ${COMP_WORDS[i]} in\n"
            "      "
         << globalValues
         << ") ((i++)) ;;\n"
            "      -*) ;;\n"
            "      *) command=${COMP_WORDS[i]}; break ;;\n"
            "    esac\n"
            "  done\n"
            "  # The value of an option: its command and the option name before it.\n"
            "  case \"$command $prev\" in\n";
  // The folder and free-text branches are written only when at least one pattern was collected for
  // them.
  if (folders.tellp() > 0) {
    script << "    " << folders.str()
           << ")\n      compopt -o filenames 2>/dev/null\n"
              "      mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"); return ;;\n";
  }
  script << words.str();
  // For a free-text value the function returns with an empty COMPREPLY, so nothing is offered.
  if (texts.tellp() > 0) script << "    " << texts.str() << ") return ;;  # free text\n";
  // A command not in the table returns without completing. Otherwise a word starting with "-", or
  // a scope with no operands, is completed from the option names, and any other word from the
  // operands.
  script << "  esac\n"
            "  case $command in\n"
         << options.str()
         << "    *) return ;;\n"
            "  esac\n"
            "  if [[ $cur == -* || -z $operands ]]; then\n"
            "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
            "  else\n"
            "    mapfile -t COMPREPLY < <(compgen -W \"$operands\" -- \"$cur\")\n"
            "  fi\n"
            "}\n"
            "complete -F _ostrel_clean ostrel-clean\n";
  return script.str();
}

// `text` with a backslash before each of `specials`.
std::string Escaped(std::string_view text, std::string_view specials) {
  std::string escaped;
  for (char c : text) {
    if (specials.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// A description between the brackets of a zsh option spec.
std::string ZshDescription(std::string_view help) {
  // These characters have a meaning inside a zsh spec's brackets, so each one is
  // backslash-escaped.
  return Escaped(ShortHelp(help), "[]\\:");
}

// Each spec is "*" when the option is repeatable, then name[description], then ":valueName:action"
// when it takes a value. A folder gets "_files -/" (directories), words get _sequence (a
// comma-separated list), and text gets a lone space, meaning no completion.
std::string ZshSpecs(const Scope& scope, std::string_view indent) {
  std::ostringstream specs;
  for (const OptionSpec& option : scope.options) {
    std::string spec = option.repeatable ? "*" : "";
    spec += Concat({option.name, "[", ZshDescription(option.help), "]"});
    if (option.takesValue) {
      spec += Concat({":", option.valueName, ":"});
      if (option.kind == ValueKind::kFolder) spec += "_files -/";
      if (option.kind == ValueKind::kWords)
        spec += Concat({"_sequence compadd - ", JoinedWords(option, " ")});
      if (option.kind == ValueKind::kText) spec += " ";
    }
    // Each spec ends with a line continuation; the caller writes the line that ends the _arguments
    // call.
    specs << indent << Quoted(spec) << " \\\n";
  }
  return specs.str();
}

// The first _arguments call completes global options, sends position 1 to the command state and
// the rest to the argument state. There, $line[1] is the command word, and a case on it runs that
// command's own _arguments.
std::string ZshScript() {
  const std::vector<Scope> scopes = Scopes();
  std::ostringstream script;
  script << "#compdef ostrel-clean\n"
            "# zsh completion for ostrel-clean, made by 'ostrel-clean completions zsh' from its\n"
            "# table of commands and options.\n"
            "_ostrel_clean() {\n"
            "  local curcontext=$curcontext state line ret=1\n"
            "  typeset -A opt_args\n"
            "  _arguments -C \\\n"
         << ZshSpecs(scopes.front(), "    ")
         << "    '1:command:->command' \\\n"
            "    '*::argument:->argument' && ret=0\n"
            "  case $state in\n"
            "    command)\n"
            "      local -a commands=(\n";
  // _describe takes "name:description" entries, which come from the global scope's parallel
  // operand lists.
  for (std::size_t i = 0; i < scopes.front().operands.size(); ++i) {
    script << "        "
           << Quoted(Concat({scopes.front().operands[i], ":",
                             ShortHelp(scopes.front().operandDescriptions[i])}))
           << "\n";
  }
  script << "      )\n"
            "      _describe -t commands command commands && ret=0 ;;\n"
            "    argument)\n"
            "      curcontext=${curcontext%:*:*}:ostrel-clean-$line[1]:\n"
            "      case $line[1] in\n";
  // Starts at 1 to skip the global scope.
  for (std::size_t i = 1; i < scopes.size(); ++i) {
    const Scope& scope = scopes[i];
    script << "        " << scope.command << ")\n          _arguments \\\n"
           << ZshSpecs(scope, "            ");
    // For a command with operands, its first positional argument is completed from a fixed list of
    // them.
    if (!scope.operands.empty()) {
      script << "            "
             << Quoted(Concat({"1:", scope.command, ":(", Joined(scope.operands), ")"})) << " \\\n";
    }
    script << "            && ret=0 ;;\n";
  }
  script << "      esac ;;\n"
            "  esac\n"
            "  return ret\n"
            "}\n"
            "_ostrel_clean \"$@\"\n";
  return script.str();
}

// `text` between single quotes for fish.
std::string FishQuoted(std::string_view text) {
  // Inside fish's single quotes only the quote and the backslash are special, so each gets a
  // backslash.
  return Concat({"'", Escaped(text, "'\\"), "'"});
}

// The first complete line turns off file completion for every position. Global options and command
// names apply only while no command has been typed (__fish_use_subcommand). A command's options
// apply once that command has been seen.
std::string FishScript() {
  const std::vector<Scope> scopes = Scopes();
  std::ostringstream script;
  script << "# fish completion for ostrel-clean, made by 'ostrel-clean completions fish' from its\n"
            "# table of commands and options.\n"
            "complete -c ostrel-clean -f\n";
  for (const Scope& scope : scopes) {
    const std::string condition =
        scope.command.empty() ? "__fish_use_subcommand"
                              : FishQuoted(Concat({"__fish_seen_subcommand_from ", scope.command}));
    const std::string prefix = Concat({"complete -c ostrel-clean -n ", condition});
    for (const OptionSpec& option : scope.options) {
      // substr(2) drops the leading "--" that fish's -l adds back; every option name is expected
      // to start with two dashes.
      script << prefix << " -l " << option.name.substr(2);
      if (option.takesValue) {
        // -x makes the option take a value and offers no files for it, unless -a adds candidates
        // below.
        script << " -x";
        if (option.kind == ValueKind::kFolder) script << " -a '(__fish_complete_directories)'";
        if (option.kind == ValueKind::kWords)
          script << " -a " << FishQuoted(JoinedWords(option, " "));
      }
      script << " -d " << FishQuoted(ShortHelp(option.help)) << "\n";
    }
    for (std::size_t i = 0; i < scope.operands.size(); ++i) {
      script << prefix << " -a " << FishQuoted(scope.operands[i]);
      if (!scope.operandDescriptions[i].empty()) {
        script << " -d " << FishQuoted(ShortHelp(scope.operandDescriptions[i]));
      }
      script << "\n";
    }
  }
  return script.str();
}

}  // namespace

std::span<const std::string_view> CompletionShells() {
  return kShells;
}

// Only the names in kShells are recognised; anything else, including a different case, gives
// nullopt.
std::optional<std::string> CompletionScript(std::string_view shell) {
  if (shell == "bash") return BashScript();
  if (shell == "zsh") return ZshScript();
  if (shell == "fish") return FishScript();
  return std::nullopt;
}

}  // namespace ostrel::cli
