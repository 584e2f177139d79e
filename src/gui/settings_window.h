// The settings window `Form_Config`: four pages (Quick clear locations, the exclusion list,
// the shortcut locations, the appearance), OK and Cancel. Skin and detail level preview at
// once; everything is written on OK (app::SettingsWindowLogic).
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/settings_window_logic.h"
#include "gui/ostrel_dialog.h"
#include "lang/control_ref.h"

class QCheckBox;
class QSpinBox;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ostrel::gui {

class FlatButton;

struct SettingsWindowServices {
  std::function<int(QDialog&)> runModal;  // message boxes and the folder dialog
  std::function<std::vector<lang::TextAssignment>()> applyLanguage;  // "Config"
  std::function<std::string()> editIgnoreNote;                       // Lang_EditIgnoreNote
  std::function<std::string()> nothingToClear;                       // Lang_NothingToClear
  std::function<void(QWidget*, const std::string&)> showError;
};

class SettingsWindow : public OstrelDialog {
  Q_OBJECT

 public:
  SettingsWindow(app::SettingsWindowLogic& logic, SettingsWindowServices services,
                 SkinManager* skins, QWidget* parent = nullptr);

  // What the controls hold now.
  app::SettingsChoices Choices() const;

 protected:
  bool CloseQuery(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildQuickClearPage(QWidget* page);
  void BuildExclusionPage(QWidget* page);
  void BuildShortcutPage(QWidget* page);
  void BuildAppearancePage(QWidget* page);
  void Load();
  // Each Quick clear location enabled where this machine has its folders, named in its hint.
  void OfferQuickClearLocations();
  void PressLevel(int level);
  void EditExclusions();
  void AddToExclusions();
  int RunModal(QDialog& dialog);

  app::SettingsWindowLogic& logic_;
  SettingsWindowServices services_;
  QTabWidget* pages_ = nullptr;
  std::vector<QCheckBox*> quickClear_;  // in the order of the "QC" keys
  std::vector<QCheckBox*> shortcuts_;   // in the order of the "EL" controls
  QCheckBox* useTrash_ = nullptr;
  QSpinBox* quickClearAge_ = nullptr;
  QSpinBox* fullClearAge_ = nullptr;
  QPlainTextEdit* ignoreList_ = nullptr;
  QToolButton* editList_ = nullptr;
  QToolButton* addToList_ = nullptr;
  QObject* pathDialog_ = nullptr;
  QListWidget* skinList_ = nullptr;
  std::vector<FlatButton*> levels_;
  QRadioButton* styleTable_ = nullptr;
  QRadioButton* styleList_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace ostrel::gui
