// The list of the entries that a tool's last deletion pass (or its undo) kept, each with its
// reason in the current language: opened from the "Kept: N..." button of the tool's window.
// The rows and their words are the logic's (tools::PassReport::KeptRows); this only shows them.
#pragma once

#include "gui/ostrel_dialog.h"
#include "lang/shared_texts.h"
#include "tools/pass_report.h"

namespace ostrel::gui {

class KeptListWindow : public OstrelDialog {
  Q_OBJECT

 public:
  KeptListWindow(const tools::PassReport& report, const lang::SharedTexts& texts,
                 SkinManager* skins, QWidget* parent);
};

}  // namespace ostrel::gui
