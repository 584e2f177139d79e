// The Full clear window (Form_FullClear): the drives and junk categories to search, the result
// list with a check box per find, the running count and total, the folder being searched, and
// the deletion of the checked finds. The logic is tools::FullClear; the window is the shared
// result-list window plus the two check-lists and the recommended-settings button.
#pragma once

#include <memory>

#include "gui/tool_logic_window.h"
#include "tools/full_clear.h"

class QListWidget;

namespace ostrel::gui {

class FullClearWindow : public ToolLogicWindow<tools::FullClear> {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  FullClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~FullClearWindow() override;

 protected:
  void RefreshOwn() override;
  std::int32_t AgeLimitDays() const override { return logic_->MinAgeDays(); }

 private:
  void BuildControls();

  QListWidget* drives_ = nullptr;
  QListWidget* categories_ = nullptr;
  QPushButton* setDefault_ = nullptr;
};

}  // namespace ostrel::gui
