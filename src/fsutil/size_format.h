// The size texts of the result lists and totals: "0 b", "1.5 Kb", "117.74 Mb".
#pragma once

#include <string>
#include <string_view>

namespace ostrel::fsutil {

// Rounds `value` to the nearest multiple of 1/steps, a half step away from zero. Only the
// fractional part is scaled, so large values round without overflow.
double RoundEx(double value, int steps);

// The number, one blank and the unit ("b", "Kb", "Mb", "Gb"). A unit is taken when the value
// is above 1000 of the smaller one, and the divisor is 1024; hundredths, no trailing zeros,
// no thousands separators. Uses the decimal separator of the user's regional settings.
std::string FormatFileSize(double bytes);

// The same with a given decimal separator.
std::string FormatFileSize(double bytes, std::string_view decimalSeparator);

// The decimal separator of the numeric locale that the program has set ("." by default).
std::string RegionalDecimalSeparator();

}  // namespace ostrel::fsutil
