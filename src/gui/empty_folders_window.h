// The empty-folder window (Form_PP): the search of every drive for plain folders that hold
// nothing, the list of the folders found with their number, the folder being searched, and the
// removal of every listed folder. The logic is tools::EmptyFolders; the window is the shared
// result-list window with nothing of its own but its one-column list.
#pragma once

#include <memory>

#include "gui/tool_logic_window.h"
#include "tools/empty_folders.h"

namespace ostrel::gui {

class EmptyFoldersWindow : public ToolLogicWindow<tools::EmptyFolders> {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  EmptyFoldersWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~EmptyFoldersWindow() override;

 private:
  void BuildControls();
};

}  // namespace ostrel::gui
