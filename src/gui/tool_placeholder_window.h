// A tool's window while the tool itself is not part of the program yet: the window of that tool
// with its title, size and header, and a note in place of its controls.
#pragma once

#include "gui/ostrel_dialog.h"
#include "gui/tool_windows.h"

namespace ostrel::gui {

class ToolPlaceholderWindow : public OstrelDialog {
  Q_OBJECT

 public:
  ToolPlaceholderWindow(settings::ToolWindow tool, ToolWindowContext& context,
                        QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  settings::ToolWindow tool_;
  ToolWindowContext& context_;
  bool shownOnce_ = false;
};

}  // namespace ostrel::gui
