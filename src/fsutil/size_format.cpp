/*
 * Builds the size texts. The byte count is divided by 1024 while it is above 1000 and a larger
 * unit remains, then rounded to hundredths by RoundEx, printed in the C format, and given the
 * locale's decimal separator.
 */
#include "fsutil/size_format.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace ostrel::fsutil {

double RoundEx(double value, int steps) {
  const double whole = std::trunc(value);
  const double scaled = (value - whole) * steps;
  double rounded = std::trunc(scaled);
  const double rest = scaled - rounded;
  // Example with steps 100: 1.125 gives whole 1, scaled 12.5, rounded 12 and rest 0.5, which
  // rounds up to 13, so the result is 1.13.
  if (rest >= 0.5) rounded += 1;
  if (rest <= -0.5) rounded -= 1;
  return whole + rounded / steps;
}

std::string FormatFileSize(double bytes, std::string_view decimalSeparator) {
  static constexpr const char* kUnits[] = {"b", "Kb", "Mb", "Gb"};
  std::size_t unit = 0;
  double value = bytes;
  // Example: 1536000 bytes gives 1500 Kb, which is still above 1000, so 1.46484375 Mb, rounded to
  // "1.46 Mb". Exactly 1000 bytes stays "1000 b".
  while (unit + 1 < std::size(kUnits) && value > 1000) {
    value /= 1024;
    ++unit;
  }
  value = RoundEx(value, 100);

  // The general format of 15 significant digits, in the C locale whatever the program's
  // locale is; the separator is put in afterwards.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, decimalSeparator);
  }
  text += ' ';
  text += kUnits[unit];
  return text;
}

std::string FormatFileSize(double bytes) {
  return FormatFileSize(bytes, RegionalDecimalSeparator());
}

std::string RegionalDecimalSeparator() {
  const std::lconv* conventions = std::localeconv();
  if (conventions == nullptr || conventions->decimal_point == nullptr ||
      conventions->decimal_point[0] == '\0') {
    // No separator, or an empty one, falls back to ".".
    return ".";
  }
  return conventions->decimal_point;
}

}  // namespace ostrel::fsutil
