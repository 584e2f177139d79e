// What a text of the catalogue is shown on: a control of a window, named as the window layer
// names it, and which part of it (its caption, a list column title, a check-list item, the
// address of a link label, or the hint of an icon-only button).
#pragma once

#include <string>
#include <string_view>

namespace ostrel::lang {

enum class ControlPart {
  kCaption,  // the visible text; for a window object ("Form_Config") its title
  kColumn,   // the title of column `index` (from 0) of a list view
  kItem,     // the text of item `index` (from 0) of a list or check list
  kLink,     // the address that a link label opens
  kHint,     // the tooltip and accessible name of a control that shows only an icon
};

struct ControlRef {
  std::string_view control;
  ControlPart part = ControlPart::kCaption;
  int index = 0;

  friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

constexpr ControlRef Caption(std::string_view control) {
  return {control, ControlPart::kCaption, 0};
}
constexpr ControlRef Column(std::string_view control, int index) {
  return {control, ControlPart::kColumn, index};
}
constexpr ControlRef Item(std::string_view control, int index) {
  return {control, ControlPart::kItem, index};
}
constexpr ControlRef Link(std::string_view control) {
  return {control, ControlPart::kLink, 0};
}
constexpr ControlRef Hint(std::string_view control) {
  return {control, ControlPart::kHint, 0};
}

// One text to put on one control.
struct TextAssignment {
  ControlRef target;
  std::string text;

  friend bool operator==(const TextAssignment&, const TextAssignment&) = default;
};

}  // namespace ostrel::lang
