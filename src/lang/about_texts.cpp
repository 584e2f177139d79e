/*
 * Assembles the about window's texts from the build's facts and from files in the language folder.
 * Licence and history are each looked up by name, trying the current language, then English, and
 * finally the not-found text. A file that is read loses a leading byte order mark and has its line
 * ends made uniform.
 */
#include "lang/about_texts.h"

#include <optional>

#include "lang/language_files.h"
#include "ostrel/program_info.h"

namespace ostrel::lang {
namespace {

constexpr std::string_view kFallbackInfoLanguage = "English";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view text) {
  // True for an empty text and for one made only of spaces, tabs and line ends.
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The memo shows the file as lines: every line end (CR LF, LF or a lone CR) becomes "\n".
std::string AsLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // CR LF becomes one "\n" and a lone CR becomes "\n": "a\r\nb\rc" gives "a\nb\nc".
    if (text[i] == '\r') {
      lines += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

std::optional<std::string> ReadInfoFile(platform::FileSystem& fs, std::string_view folder,
                                        std::string_view language, std::string_view extension) {
  // With no language chosen yet, there is no lookup, so the caller goes straight to the English
  // file.
  if (language.empty()) return std::nullopt;
  // The name is the language plus the extension, for example "English" + ".lic", and it is matched
  // ignoring case.
  std::optional<std::string> path =
      FindFileIgnoringCase(fs, folder, std::string(language) + std::string(extension));
  if (!path) return std::nullopt;
  std::optional<std::string> text = ReadLanguageText(fs, *path);
  if (!text) return std::nullopt;
  return AsLines(*text);
}

}  // namespace

AboutFacts ProgramAboutFacts() {
  // authorName and programmerName both take kCompany.
  return {info::kProgramName, info::kVersion, info::kMailAddress,
          info::kWebAddress,  info::kCompany, info::kCompany};
}

std::string VersionLabel(std::string_view productVersion) {
  // A blank version is returned as it is, so the label never reads "version " with nothing after
  // it.
  if (IsBlank(productVersion)) return std::string(productVersion);
  return "version " + std::string(productVersion);
}

std::string MailLink(std::string_view mailAddress, std::string_view productName,
                     std::string_view productVersion) {
  // The parts are joined unescaped, with one space between name and version: product "Tool" and
  // version "2.0" give "mailto:<address>?Subject=Tool 2.0".
  return "mailto:" + std::string(mailAddress) + "?Subject=" + std::string(productName) + " " +
         std::string(productVersion);
}

std::string ReadLanguageInfoText(platform::FileSystem& fs, std::string_view langsFolder,
                                 std::string_view currentLang, std::string_view extension) {
  if (auto text = ReadInfoFile(fs, langsFolder, currentLang, extension)) return *text;
  // When the current language is English, the same file is simply tried a second time.
  if (auto text = ReadInfoFile(fs, langsFolder, kFallbackInfoLanguage, extension)) return *text;
  return std::string(kFileNotFound);
}

AboutTexts BuildAboutTexts(platform::FileSystem& fs, const LanguageState& state,
                           const AboutFacts& facts) {
  AboutTexts texts;
  texts.productName = facts.productName;
  texts.versionLabel = VersionLabel(facts.productVersion);
  texts.authorName = facts.authorName;
  texts.programmerName = facts.programmerName;
  texts.mailLink = MailLink(facts.mailAddress, facts.productName, facts.productVersion);
  texts.webAddress = facts.webAddress;
  // Both texts are read once, while the texts are built; a later language change does not reread
  // them.
  texts.licence = ReadLanguageInfoText(fs, state.langsFolder, state.currentLang, kLicenceExtension);
  texts.history = ReadLanguageInfoText(fs, state.langsFolder, state.currentLang, kHistoryExtension);
  return texts;
}

}  // namespace ostrel::lang
