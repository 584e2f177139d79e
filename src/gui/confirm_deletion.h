// The question asked before anything is deleted for good: a message box whose default button
// is Cancel, so that Enter keeps the files.
#pragma once

#include <QString>

class QWidget;

namespace ostrel::gui {

// True when the user answered Delete (`deleteText`); Cancel (`cancelText`), Escape and closing
// the box keep everything.
bool ConfirmPermanentDeletion(QWidget* parent, const QString& question, const QString& deleteText,
                              const QString& cancelText);

}  // namespace ostrel::gui
