// The message window `Form_Message`: one short message with an OK button. The program creates
// it at start, right after the main window, and keeps it hidden for the whole run.
#pragma once

#include "gui/ostrel_dialog.h"

namespace ostrel::gui {

class MessageWindow : public OstrelDialog {
  Q_OBJECT

 public:
  explicit MessageWindow(SkinManager* skins, QWidget* parent = nullptr);
};

}  // namespace ostrel::gui
