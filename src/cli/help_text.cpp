/*
 * Builds the help texts of the program and of each command from the option and command tables.
 * Options become a two-column list of label and wrapped help. A command's help is a one-line
 * synopsis followed by its description, wrapped paragraph by paragraph. The command list reuses
 * the option layout by turning each command into an OptionSpec that holds only a name and a help
 * text.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <sstream>

#include "ostrel/program_info.h"

namespace ostrel::cli {
namespace {

constexpr std::size_t kWidth = 79;
// Option labels longer than this put their help on the next line.
constexpr std::size_t kMaxLabel = 22;

// `text` wrapped at word boundaries to lines of at most kWidth, the first starting at column
// `first` (already written), the others indented to `indent`.
std::string Wrap(std::string_view text, std::size_t first, std::size_t indent) {
  // Splits on single spaces, so a run of spaces gives empty words, which are skipped. A new line
  // starts only when the current one already holds a word, so a word longer than the width stays
  // whole and runs past column 79. With first and indent both at 30, a word is moved to the next
  // line once it would end beyond column 79.
  std::string wrapped;
  std::size_t column = first;
  bool lineEmpty = true;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (word.empty()) continue;
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      wrapped += '\n' + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      wrapped += ' ';
      ++column;
    }
    wrapped += word;
    column += word.size();
    lineEmpty = false;
  }
  return wrapped;
}

std::string HelpOf(const OptionSpec& option) {
  std::string help(option.help);
  const std::string words = JoinedWords(option, ", ");
  if (!words.empty()) help += Concat({" ", words});
  if (option.repeatable) help += " (may be repeated)";
  return help;
}

// The options as a two-column list: label, then its help.
void AppendOptions(std::ostringstream& text, std::span<const OptionSpec> options) {
  std::size_t column = 0;
  for (const OptionSpec& option : options) {
    const std::size_t length = OptionLabel(option).size();
    // Only labels of up to 22 characters set the column. With the labels "--help" (6) and
    // "--config-dir DIR" (16), the column is 16 + 4 = 20. A longer label's help goes on the next
    // line at that column.
    if (length <= kMaxLabel) column = std::max(column, length);
  }
  column += 4;  // two before the label, two after it
  for (const OptionSpec& option : options) {
    const std::string label = Concat({"  ", OptionLabel(option)});
    // `label` already holds the two leading spaces, so the +2 asks for at least two spaces after
    // it.
    if (label.size() + 2 > column) {
      text << label << '\n' << std::string(column, ' ');
    } else {
      text << label << std::string(column - label.size(), ' ');
    }
    text << Wrap(HelpOf(option), column, column) << '\n';
  }
}

// "[--drive ROOT]... [--delete]", or "[options]" when there are too many to list.
std::string Synopsis(const CommandHelp& help) {
  std::string synopsis;
  // More than four options collapse to " [options]". Otherwise each option is shown, with "..."
  // after a repeatable one.
  if (help.options.size() > 4) {
    synopsis = " [options]";
  } else {
    for (const OptionSpec& option : help.options) {
      synopsis += Concat({" [", OptionLabel(option), "]"});
      if (option.repeatable) synopsis += "...";
    }
  }
  if (!help.operandsUsage.empty()) synopsis += Concat({" ", help.operandsUsage});
  return synopsis;
}

}  // namespace

std::string OptionLabel(const OptionSpec& option) {
  std::string label(option.name);
  // An option that takes a value but has no valueName shows VALUE.
  if (option.takesValue)
    label += Concat({" ", option.valueName.empty() ? "VALUE" : option.valueName});
  return label;
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

std::string JoinedWords(const OptionSpec& option, std::string_view separator) {
  std::string joined;
  // Only a kWords option with a words function yields text. Any other gives an empty string, and
  // HelpOf then adds nothing.
  if (option.kind != ValueKind::kWords || option.words == nullptr) return joined;
  for (const std::string& word : option.words()) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
}

std::string ProgramHelp() {
  std::ostringstream text;
  text << "Usage: " << kProgram << " [global options] <command> [options]\n\n"
       << info::kProgramName << " " << info::kVersion
       << ": finds and removes clutter on the local disks.\n\n"
       << "Global options:\n";
  AppendOptions(text, GlobalOptionSpecs());
  text << "\nCommands:\n";
  // Each command is put in the option layout with its name as the label and its summary as the
  // help.
  std::vector<OptionSpec> commands;  // the same two columns: name, summary
  for (const Command& command : Commands()) {
    commands.push_back({.name = command.name, .help = command.summary});
  }
  AppendOptions(text, commands);
  text << "\nRun '" << kProgram << " <command> --help' for the options of a command.\n";
  text << "\nExit status:\n"
       << "  0    success, also when nothing was found\n"
       << "  1    a folder that does not exist or is not scanned, a failed search, or a listing\n"
       << "       that could not be written (each named on standard error)\n"
       << "  2    a usage error\n"
       << "  3    a --delete or --trash pass kept entries (each named on standard error with\n"
       << "       its reason): the clean was partial\n"
       << "  130  stopped by Ctrl-C\n";
  return text.str();
}

std::string CommandUsage(const Command& command) {
  const CommandHelp help = command.help();
  std::ostringstream text;
  text << "Usage: " << kProgram << " " << command.name << Synopsis(help) << '\n';
  std::string_view description = help.description;
  // Each newline in the description starts its own paragraph, wrapped from column 0.
  while (!description.empty()) {
    const std::size_t end = std::min(description.find('\n'), description.size());
    text << Wrap(description.substr(0, end), 0, 0) << '\n';
    description.remove_prefix(std::min(end + 1, description.size()));
  }
  if (!help.options.empty()) {
    text << "Options:\n";
    AppendOptions(text, help.options);
  }
  return text.str();
}

}  // namespace ostrel::cli
