#include "gui/settings_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "gui/flat_button.h"
#include "gui/skin_manager.h"
#include "gui/text_binding.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QCheckBox* CheckBox(QWidget* parent, const char* name, int x, int y) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->move(x, y);
  box->setMinimumWidth(340);
  return box;
}

// "Only files older than [N] days": a label and its spin box, 0 showing as "no limit" (the
// spin box's caption in the catalogue).
QSpinBox* AgeLimit(QWidget* parent, const char* label, const char* spin, int x, int y) {
  auto* text = new QLabel(parent);
  text->setObjectName(QString::fromLatin1(label));
  Place(text, x, y + 2, 250, 18);
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(spin));
  box->setRange(0, settings::ConfigStore::kMostMinAgeDays);
  box->setSpecialValueText(QStringLiteral(" "));
  Place(box, x + 252, y, 100, 22);
  text->setBuddy(box);
  return box;
}

QGroupBox* Group(QWidget* parent, const char* name, int x, int y, int width, int height) {
  auto* group = new QGroupBox(parent);
  group->setObjectName(QString::fromLatin1(name));
  Place(group, x, y, width, height);
  return group;
}

// Qt's folder dialog opens with columns wider than its list, which cuts the last one, the
// date. Every column after the name gets room for its title (in the current language) and the
// date column for a date of the locale; the name column takes what is left, and the dialog grows
// so that the name keeps the width Qt gave it.
void ShowEveryColumn(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) return;
  QHeaderView* header = view->header();
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const QString date = QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)),
                                                  QLocale::ShortFormat);
  const int name = header->logicalIndex(0);
  const int last = header->logicalIndex(header->count() - 1);
  int needed = header->sectionSize(name);
  for (int visual = 1; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (header->isSectionHidden(column)) continue;
    int width = std::max(header->sectionSize(column), header->sectionSizeHint(column));
    if (column == last) {
      width = std::max(header->sectionSizeHint(column),
                       view->fontMetrics().horizontalAdvance(date) + 2 * margin);
    }
    header->resizeSection(column, width);
    needed += width;
  }
  header->setStretchLastSection(false);
  header->setSectionResizeMode(name, QHeaderView::Stretch);
  const int shown = view->viewport()->width();
  if (needed > shown) dialog.resize(dialog.width() + needed - shown, dialog.height());
}

QToolButton* FlatTextButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

SettingsWindow::SettingsWindow(app::SettingsWindowLogic& logic, SettingsWindowServices services,
                               SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent), logic_(logic), services_(std::move(services)) {
  setObjectName(QString::fromUtf8(lang::kFormConfig.data(), lang::kFormConfig.size()));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(layout_.DesignSize());

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("sPageControl_Options"));
  Place(pages_, 0, 0, 393, 289);
  const char* kPages[] = {"sTabSheet_QC", "sTabSheet_FC", "sTabSheet_EL", "sTabSheet_Skin"};
  std::vector<QWidget*> pages;
  for (const char* name : kPages) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages_->addTab(page, QString());
    pages.push_back(page);
  }
  BuildQuickClearPage(pages[0]);
  BuildExclusionPage(pages[1]);
  BuildShortcutPage(pages[2]);
  BuildAppearancePage(pages[3]);

  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("sBitBtn_Ok"));
  ok->setDefault(true);
  Place(ok, 72, 293, 120, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("sBitBtn_Cancel"));
  cancel->setAutoDefault(false);
  Place(cancel, 207, 293, 114, 25);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // What follows the width when the tab titles need more room than the design gives.
  const QList<QWidget*> stretched = {
      pages_,
      findChild<QWidget*>(QStringLiteral("sGroupBox_IgnorList")),
      ignoreList_,
      editList_,
      addToList_,
      findChild<QWidget*>(QStringLiteral("sGroupBox_SearchingLocation")),
      findChild<QWidget*>(QStringLiteral("sGroupBox_Skin")),
      skinList_,
      findChild<QWidget*>(QStringLiteral("sGroupBox_DetailLevel")),
      findChild<QWidget*>(QStringLiteral("sRadioGroup_StyleTable")),
      findChild<QWidget*>(QStringLiteral("sSpeedButton_Default"))};
  for (QWidget* widget : stretched) {
    layout_.Add(widget, widget->geometry(), kAnchorLeft | kAnchorTop | kAnchorRight);
  }
  for (QWidget* widget : QList<QWidget*>{ok, cancel, styleList_}) {
    layout_.Add(widget, widget->geometry(), kAnchorCentre);
  }
  for (FlatButton* level : levels_) layout_.Add(level, level->geometry());
  if (skins) connect(skins, &SkinManager::AppearanceChanged, this, &SettingsWindow::FitTabs);

  ApplyDesignTexts(this, lang::kFormConfig);
  Load();
}

void SettingsWindow::FitTabs() {
  const int extra = FitWidthToTabs(*pages_, layout_);
  // The three level buttons share the extra width.
  for (int i = 0; i < static_cast<int>(levels_.size()); ++i) {
    const QRect designed = layout_.Designed(levels_[i]);
    levels_[i]->setGeometry(designed.x() + i * extra / 3, designed.y(),
                            designed.width() + extra / 3, designed.height());
  }
}

void SettingsWindow::BuildQuickClearPage(QWidget* page) {
  const struct {
    const char* name;
    int y;
  } kBoxes[] = {{"sCheckBox_TempDir", 16},  {"sCheckBox_WindowsTempDir", 41},
                {"sCheckBox_Cache", 66},    {"sCheckBox_History", 91},
                {"sCheckBox_Cookies", 115}, {"sCheckBox_Recent", 140},
                {"sCheckBox_Trash", 165}};
  for (const auto& box : kBoxes) quickClear_.push_back(CheckBox(page, box.name, 16, box.y));
  // Applies to every tool's window, not only this page's: its hint says so.
  useTrash_ = CheckBox(page, "sCheckBox_UseTrash", 16, 198);
  quickClearAge_ = AgeLimit(page, "sLabel_QCMinAge", "sSpinEdit_QCMinAge", 16, 230);
}

void SettingsWindow::BuildExclusionPage(QWidget* page) {
  QGroupBox* group = Group(page, "sGroupBox_IgnorList", 3, 0, 379, 230);
  ignoreList_ = new QPlainTextEdit(group);
  ignoreList_->setObjectName(QStringLiteral("sMemo_IgnorList"));
  ignoreList_->setFont(DesignFont(8, true));
  ignoreList_->setReadOnly(true);
  ignoreList_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ignoreList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ignoreList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Enter in the editor starts a new line instead of pressing OK.
  ignoreList_->setTabChangesFocus(true);
  Place(ignoreList_, 3, 16, 373, 190);
  editList_ = FlatTextButton(group, "sSpeedButton_EditListIgnor");
  Place(editList_, 3, 208, 373, 20);
  connect(editList_, &QToolButton::clicked, this, &SettingsWindow::EditExclusions);
  addToList_ = FlatTextButton(group, "sSpeedButton_AddToIgnorList");
  Place(addToList_, 3, 208, 373, 20);
  addToList_->hide();
  connect(addToList_, &QToolButton::clicked, this, &SettingsWindow::AddToExclusions);
  // The folder dialog is made when it is needed; its title is kept here until then.
  pathDialog_ = new QObject(this);
  pathDialog_->setObjectName(QStringLiteral("sPathDialog_AddToIgnorList"));
  pathDialog_->setProperty(kDialogTitleProperty, QString());
  fullClearAge_ = AgeLimit(page, "sLabel_FCMinAge", "sSpinEdit_FCMinAge", 6, 236);
}

void SettingsWindow::BuildShortcutPage(QWidget* page) {
  QGroupBox* group = Group(page, "sGroupBox_SearchingLocation", 3, 3, 379, 227);
  const struct {
    const char* name;
    int y;
  } kBoxes[] = {{"sCheckBox_ProgramsCurrentUser", 24},
                {"sCheckBox_DesktopCurrentUser", 49},
                {"sCheckBox_ProgramsAllUsers", 74},
                {"sCheckBox_DesktopAllUsers", 99}};
  for (const auto& box : kBoxes) shortcuts_.push_back(CheckBox(group, box.name, 16, box.y));
}

void SettingsWindow::BuildAppearancePage(QWidget* page) {
  QGroupBox* skinGroup = Group(page, "sGroupBox_Skin", 3, 0, 379, 105);
  skinList_ = new QListWidget(skinGroup);
  skinList_->setObjectName(QStringLiteral("sListBox_Skin"));
  skinList_->setUniformItemSizes(true);
  Place(skinList_, 3, 16, 373, 83);
  connect(skinList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { logic_.SelectSkin(skinList_->row(item)); });

  QGroupBox* levelGroup = Group(page, "sGroupBox_DetailLevel", 3, 106, 379, 54);
  const struct {
    const char* name;
    int x;
    int width;
  } kLevels[] = {{"sSpeedButton_DetailLevel0", 3, 127},
                 {"sSpeedButton_DetailLevel1", 136, 114},
                 {"sSpeedButton_DetailLevel2", 256, 120}};
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(true);
  for (int level = 0; level < 3; ++level) {
    auto* button = new FlatButton(levelGroup);
    button->setObjectName(QString::fromLatin1(kLevels[level].name));
    button->setCheckable(true);
    Place(button, kLevels[level].x, 16, kLevels[level].width, 35);
    buttons->addButton(button, level);
    connect(button, &QToolButton::clicked, this, [this, level] { PressLevel(level); });
    levels_.push_back(button);
  }

  QGroupBox* style = Group(page, "sRadioGroup_StyleTable", 3, 163, 379, 41);
  styleTable_ = new QRadioButton(style);
  styleTable_->setObjectName(QStringLiteral("sRadioGroup_StyleTable_Item0"));
  Place(styleTable_, 12, 17, 175, 20);
  styleList_ = new QRadioButton(style);
  styleList_->setObjectName(QStringLiteral("sRadioGroup_StyleTable_Item1"));
  Place(styleList_, 196, 17, 175, 20);

  auto* defaults = FlatTextButton(page, "sSpeedButton_Default");
  Place(defaults, 3, 208, 379, 22);
  connect(defaults, &QToolButton::clicked, this, [this] {
    const int row = logic_.ApplyDefaults();
    levels_[1]->setChecked(true);
    skinList_->clearSelection();
    if (row >= 0) skinList_->setCurrentRow(row);
    skinList_->setFocus();
    styleTable_->setChecked(true);
  });
}

void SettingsWindow::Load() {
  logic_.Create();
  pages_->setCurrentIndex(0);
  const app::SettingsChoices& loaded = logic_.Loaded();
  for (const std::string& name : logic_.SkinNames()) skinList_->addItem(Text(name));
  if (logic_.SelectedSkinRow() >= 0) skinList_->setCurrentRow(logic_.SelectedSkinRow());
  levels_[logic_.PressedLevel()]->setChecked(true);
  (loaded.styleTable == settings::kStyleList ? styleList_ : styleTable_)->setChecked(true);
  const settings::QuickClearLocations& qc = loaded.quickClear;
  const bool qcValues[] = {qc.tempDir, qc.windowsTempDir, qc.cache, qc.history,
                           qc.cookies, qc.recent,         qc.trash};
  for (std::size_t i = 0; i < quickClear_.size(); ++i) quickClear_[i]->setChecked(qcValues[i]);
  useTrash_->setChecked(loaded.useTrash);
  quickClearAge_->setValue(loaded.quickClearMinAgeDays);
  fullClearAge_->setValue(loaded.fullClearMinAgeDays);
  if (logic_.LoadedIgnoreLines()) {
    QStringList lines;
    for (const std::string& line : *logic_.LoadedIgnoreLines()) lines << Text(line);
    ignoreList_->setPlainText(lines.join(QLatin1Char('\n')));
  }
  const settings::ShortcutLocations& el = loaded.shortcuts;
  const bool elValues[] = {el.programsCurrentUser, el.desktopCurrentUser, el.programsAllUsers,
                           el.desktopAllUsers};
  for (std::size_t i = 0; i < shortcuts_.size(); ++i) shortcuts_[i]->setChecked(elValues[i]);
}

void SettingsWindow::PressLevel(int level) {
  logic_.PressDetailLevel(level);
}

app::SettingsChoices SettingsWindow::Choices() const {
  app::SettingsChoices choices;
  for (int level = 0; level < static_cast<int>(levels_.size()); ++level) {
    if (levels_[level]->isChecked()) choices.detailLevel = level;
  }
  choices.styleTable = styleList_->isChecked() ? settings::kStyleList : settings::kStyleTable;
  choices.quickClear = {quickClear_[0]->isChecked(), quickClear_[1]->isChecked(),
                        quickClear_[2]->isChecked(), quickClear_[3]->isChecked(),
                        quickClear_[4]->isChecked(), quickClear_[5]->isChecked(),
                        quickClear_[6]->isChecked()};
  choices.useTrash = useTrash_->isChecked();
  choices.quickClearMinAgeDays = quickClearAge_->value();
  choices.fullClearMinAgeDays = fullClearAge_->value();
  const QString text = ignoreList_->toPlainText();
  if (!text.isEmpty()) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      choices.ignoreLines.push_back(line.toStdString());
    }
  }
  choices.shortcuts = {shortcuts_[0]->isChecked(), shortcuts_[1]->isChecked(),
                       shortcuts_[2]->isChecked(), shortcuts_[3]->isChecked()};
  return choices;
}

bool SettingsWindow::CloseQuery(int result) {
  const std::optional<std::string> error = logic_.Close(result == QDialog::Accepted, Choices());
  if (!error) return true;
  if (services_.showError) services_.showError(this, *error);
  return false;  // stays open; a later close without OK takes the previews back
}

void SettingsWindow::showEvent(QShowEvent* event) {
  OstrelDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (services_.applyLanguage) ApplyTexts(this, services_.applyLanguage());
  FitTabs();
}

int SettingsWindow::RunModal(QDialog& dialog) {
  return services_.runModal ? services_.runModal(dialog) : dialog.exec();
}

void SettingsWindow::EditExclusions() {
  editList_->hide();
  ignoreList_->setReadOnly(false);
  ignoreList_->setTabChangesFocus(false);
  ignoreList_->setFocus();
  addToList_->show();
  QMessageBox note(QMessageBox::Information, QString(),
                   Text(services_.editIgnoreNote ? services_.editIgnoreNote() : std::string()),
                   QMessageBox::Ok, this);
  note.setObjectName(QStringLiteral("EditIgnoreNote"));
  RunModal(note);
}

void SettingsWindow::AddToExclusions() {
  QFileDialog dialog(this, pathDialog_->property(kDialogTitleProperty).toString(),
                     QStringLiteral("/"));
  dialog.setObjectName(QStringLiteral("sPathDialog_AddToIgnorList"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Once shown, when the dialog's list has its width.
  QTimer::singleShot(0, &dialog, [&dialog] { ShowEveryColumn(dialog); });
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString folder = QDir::toNativeSeparators(dialog.selectedFiles().first());
  const QString text = ignoreList_->toPlainText();
  ignoreList_->setPlainText(text.isEmpty() ? folder : text + QLatin1Char('\n') + folder);
}

}  // namespace ostrel::gui
