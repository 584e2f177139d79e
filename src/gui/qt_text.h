// The one conversion of the program's UTF-8 texts to Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ostrel::gui {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ostrel::gui
