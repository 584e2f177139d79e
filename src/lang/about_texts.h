// The about window's logic: the licence and history texts of the current language with their
// English fallbacks, the version label and the links. The translator and the captions come from
// ApplyLanguage("About").
#pragma once

#include <string>
#include <string_view>

#include "lang/apply_language.h"
#include "platform/file_system.h"

namespace ostrel::lang {

// What a text page shows when neither the language's file nor the English one exists.
inline constexpr std::string_view kFileNotFound = "File not found.";
inline constexpr std::string_view kLicenceExtension = ".lic";
inline constexpr std::string_view kHistoryExtension = ".his";

// What the build says about the program (ostrel/program_info.h by default).
struct AboutFacts {
  std::string productName;
  std::string productVersion;
  std::string mailAddress;
  std::string webAddress;
  std::string authorName;
  std::string programmerName;
};

AboutFacts ProgramAboutFacts();

struct AboutTexts {
  std::string productName;     // sLabelFX1
  std::string versionLabel;    // sLabel_Version
  std::string authorName;      // sWebLabel1, linked to mailLink
  std::string programmerName;  // sWebLabel2, linked to mailLink
  std::string mailLink;
  std::string webAddress;  // sWebLabel3: caption and link
  std::string licence;     // sMemo_License
  std::string history;     // sMemo_History
};

// "version " and the product version, or the product version as it is when it is blank.
std::string VersionLabel(std::string_view productVersion);

// "mailto:" + address + "?Subject=" + product name + " " + version.
std::string MailLink(std::string_view mailAddress, std::string_view productName,
                     std::string_view productVersion);

// The text of `currentLang` + `extension` in the language folder, else of "English" +
// `extension`, else "File not found.". Lines end with "\n".
std::string ReadLanguageInfoText(platform::FileSystem& fs, std::string_view langsFolder,
                                 std::string_view currentLang, std::string_view extension);

// Everything the about window shows besides the catalogue texts, as it is built when the
// window is created.
AboutTexts BuildAboutTexts(platform::FileSystem& fs, const LanguageState& state,
                           const AboutFacts& facts);

}  // namespace ostrel::lang
