// The question before a deletion pass (app/deletion_question.h) as a message box: Cancel is the
// default button, so Enter goes back; a move to the Trash offers "Do not ask again". Every tool
// window asks through here.
#pragma once

#include "app/deletion_question.h"
#include "tools/tool_context.h"

class QWidget;

namespace ostrel::gui {

// True when the pass may go: the user confirmed, or a move to the Trash no longer asks.
bool ConfirmDeletion(QWidget* parent, tools::ToolContext& context,
                     const app::PendingDeletion& pending, bool toTrash);

}  // namespace ostrel::gui
