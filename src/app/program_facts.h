// What the program tells about itself: the version strings that the main window's status bar
// and mail link show, and the addresses of its web menu. The values are settings of the build
// (cmake/ProgramInfo.cmake).
#pragma once

#include <string>
#include <string_view>

namespace ostrel::app {

// The application's title and the product name in the mail subject.
inline constexpr std::string_view kApplicationTitle = "Ostrel Disk Cleaner";

// What a version string reads when the program carries no version information.
inline constexpr std::string_view kValueNotAvailable = "Value Not Available";

struct VersionStrings {
  std::string legalCopyright;  // "LegalCopyright"
  std::string productVersion;  // "ProductVersion"
};

// The version strings of this build.
VersionStrings BuildVersionStrings();

// The entries of the main window's web menu, in menu order.
enum class WebMenuEntry {
  kWebSite,   // N1: the maker's web site
  kMail,      // N2: a mail to the maker
  kDownload,  // N4: the page of the newest version
  kSkins,     // N5: the page of the skins
};

// The address an entry opens. The mail entry opens "mailto:" + the maker's address +
// "?Subject=Ostrel Disk Cleaner " + the product version.
std::string WebMenuAddress(WebMenuEntry entry, const VersionStrings& version);

}  // namespace ostrel::app
