// The wildcard rules that a folder listing applies to its mask (the rules of the Windows
// folder listing): names compare without regard to case, character by character;
//   '*'  any run of characters, the empty run included;
//   '?'  one character, or nothing at the end of the name or before a '.';
//   a '.' of the mask that is followed only by wildcards also fits the end of a name that has
//        no dot, so "*." fits the names without a dot and "*.*" fits every name.
#pragma once

#include <string_view>

namespace ostrel::platform {

bool MatchesListingMask(std::string_view name, std::string_view mask);

// True for the masks that every name fits ("*", "*.*"), so a caller can skip the test.
bool IsMatchAllMask(std::string_view mask);

}  // namespace ostrel::platform
