// Puts texts on the controls of a window by the controls' names, as the language layer yields
// them: a caption (a window's title, a button's, label's or check box's text, a group's or a
// tab page's title, a menu entry's text), a list column's title, a list item's text, or the
// address of a link label.
#pragma once

#include <span>
#include <string_view>

#include "lang/control_ref.h"
#include "lang/design_texts.h"

class QObject;
class QWidget;

namespace ostrel::gui {

// Sets one text; false when `window` has no control of that name or the control has no such
// part. `window` itself answers to its own object name (its title).
bool ApplyText(QWidget* window, const lang::ControlRef& target, std::string_view text);

// Sets each text in order; controls the window does not have are skipped. Then every control
// that takes focus but shows no text of its own and has no hint (a list, a memo) is named for a
// screen reader after its group, its tab page or its window.
void ApplyTexts(QWidget* window, std::span<const lang::TextAssignment> texts);

// The design texts of `form` (see lang/design_texts.h), as the window is built with them.
void ApplyDesignTexts(QWidget* window, std::string_view form);

// A control that stands for a dialog shown later (a folder dialog) keeps its title in this
// property of its object.
inline constexpr const char* kDialogTitleProperty = "dialogTitle";

}  // namespace ostrel::gui
