// The language chooser `Form_Lang`: the languages of the language folder with their flags and
// translators; OK (the button, Enter, or a double-click on a row) takes the selected one.
#pragma once

#include <functional>

#include "gui/ostrel_dialog.h"
#include "lang/language_chooser.h"

class QTreeWidget;
class QPushButton;

namespace ostrel::gui {

class LanguageWindow : public OstrelDialog {
  Q_OBJECT

 public:
  // `accept` carries out OK for the selected row (-1 for none); it returns false when the
  // window must stay open (the choice could not be stored).
  LanguageWindow(const lang::LanguageChooser& chooser, std::function<bool(int)> accept,
                 SkinManager* skins, QWidget* parent = nullptr);

  int SelectedRow() const;

 protected:
  bool CloseQuery(int result) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const lang::LanguageChooser& chooser_;
  std::function<bool(int)> accept_;
  QTreeWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace ostrel::gui
