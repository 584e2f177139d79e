/*
 * Builds the version strings and the web menu addresses from the build's program info constants.
 */
#include "app/program_facts.h"

#include "ostrel/program_info.h"

namespace ostrel::app {

VersionStrings BuildVersionStrings() {
  return VersionStrings{std::string(info::kLegalCopyright), std::string(info::kVersion)};
}

std::string WebMenuAddress(WebMenuEntry entry, const VersionStrings& version) {
  switch (entry) {
    case WebMenuEntry::kWebSite:
      return info::kWebAddress;
    case WebMenuEntry::kMail:
      // The subject holds the title and the version string passed in, not a constant, so it
      // follows what the caller holds.
      return "mailto:" + std::string(info::kMailAddress) +
             "?Subject=" + std::string(kApplicationTitle) + " " + version.productVersion;
    case WebMenuEntry::kDownload:
      return info::kDownloadAddress;
    case WebMenuEntry::kSkins:
      return std::string(info::kWebAddress) + "skins/";
  }
  // Reached only by a value outside the enum, which gets an empty address.
  return {};
}

}  // namespace ostrel::app
