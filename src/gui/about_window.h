// The about window `Form_About`: the product's name and version, the authors with their links,
// the translator of the current language, and the licence and history texts.
#pragma once

#include <functional>

#include "gui/ostrel_dialog.h"
#include "lang/about_texts.h"

class QTabWidget;

namespace ostrel::gui {

class AboutWindow : public OstrelDialog {
  Q_OBJECT

 public:
  // `texts` as built when the window is created; `openAddress` opens a link's address;
  // `applyLanguage` gives the window's texts when it is shown (ApplyLanguage "About").
  AboutWindow(const lang::AboutTexts& texts, std::function<void(const QString&)> openAddress,
              std::function<std::vector<lang::TextAssignment>()> applyLanguage, SkinManager* skins,
              QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<std::vector<lang::TextAssignment>()> applyLanguage_;
  QTabWidget* pages_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace ostrel::gui
