#include "gui/settings_window.h"

#include <QBoxLayout>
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
#include <QTabBar>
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

// The rows of check boxes are 25 pixels apart, as designed.
constexpr int kCheckBoxHeight = 20;
constexpr int kCheckBoxSpacing = 5;

QCheckBox* CheckBox(QWidget* parent, const char* name, QBoxLayout* column) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumSize(340, kCheckBoxHeight);
  column->addWidget(box);
  return box;
}

// A column of check boxes, 25 pixels apart, with `margins` around it.
QVBoxLayout* CheckBoxColumn(QWidget* owner, QMargins margins) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(margins);
  column->setSpacing(kCheckBoxSpacing);
  return column;
}

// "Only files older than [N] days": a label and its spin box, 0 showing as "no limit" (the
// spin box's caption in the catalogue).
QSpinBox* AgeLimit(QWidget* parent, const char* label, const char* spin, QBoxLayout* column) {
  auto* text = new QLabel(parent);
  text->setObjectName(QString::fromLatin1(label));
  text->setMinimumHeight(18);
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(spin));
  box->setRange(0, settings::ConfigStore::kMostMinAgeDays);
  box->setSpecialValueText(QStringLiteral(" "));
  box->setMinimumSize(100, 22);
  text->setBuddy(box);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addWidget(text);
  row->addWidget(box);
  row->addStretch(1);
  column->addLayout(row);
  return box;
}

QGroupBox* Group(QWidget* parent, const char* name, QBoxLayout* column, int stretch = 0) {
  auto* group = new QGroupBox(parent);
  group->setObjectName(QString::fromLatin1(name));
  column->addWidget(group, stretch);
  return group;
}

// The room a list takes is what its page leaves it, at least `least`: not the large size that
// Qt suggests for every list.
void TakeTheRoomLeft(QAbstractScrollArea* list, QSize least) {
  list->setMinimumSize(least);
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

// A page's column: the groups 3 pixels from the page's sides, as designed.
QVBoxLayout* PageColumn(QWidget* page, int spacing) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(3, 0, 3, 3);
  column->setSpacing(spacing);
  return column;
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

// A flat button across its column, as wide as the column and as high as its caption needs.
QToolButton* FlatTextButton(QWidget* parent, const char* name, QBoxLayout* column) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumHeight(20);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column->addWidget(button);
  return button;
}

}  // namespace

SettingsWindow::SettingsWindow(app::SettingsWindowLogic& logic, SettingsWindowServices services,
                               SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent), logic_(logic), services_(std::move(services)) {
  setObjectName(QString::fromUtf8(lang::kFormConfig.data(), lang::kFormConfig.size()));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // As large as the texts need in the language and style in force: at least the designed
  // 394 x 321 pixels, wider for longer tab titles or captions.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 1, 3);
  column->setSpacing(4);
  column->setSizeConstraint(QLayout::SetFixedSize);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("sPageControl_Options"));
  pages_->setMinimumSize(393, 289);
  // Every tab title whole: the window grows with them rather than scrolling them.
  pages_->setUsesScrollButtons(false);
  // The tab titles in the window's own font: a style sheet or the desktop's style would give
  // the tab bar a larger font of its own.
  QFont tabFont = font();
  tabFont.setResolveMask(QFont::AllPropertiesResolved);
  pages_->tabBar()->setFont(tabFont);
  column->addWidget(pages_, 1);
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
  ok->setMinimumSize(120, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("sBitBtn_Cancel"));
  cancel->setAutoDefault(false);
  cancel->setMinimumSize(114, 25);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Both in the middle, 15 pixels apart.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(15);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  column->addLayout(buttons);

  ApplyDesignTexts(this, lang::kFormConfig);
  Load();
}

void SettingsWindow::BuildQuickClearPage(QWidget* page) {
  QVBoxLayout* column = CheckBoxColumn(page, QMargins(16, 16, 3, 3));
  const char* kBoxes[] = {"sCheckBox_TempDir", "sCheckBox_WindowsTempDir", "sCheckBox_Cache",
                          "sCheckBox_History", "sCheckBox_Cookies",        "sCheckBox_Recent",
                          "sCheckBox_Trash"};
  for (const char* name : kBoxes) quickClear_.push_back(CheckBox(page, name, column));
  // Applies to every tool's window, not only this page's: its hint says so. Set apart from the
  // locations above it.
  column->addSpacing(7);
  useTrash_ = CheckBox(page, "sCheckBox_UseTrash", column);
  column->addSpacing(7);
  quickClearAge_ = AgeLimit(page, "sLabel_QCMinAge", "sSpinEdit_QCMinAge", column);
  column->addStretch(1);
}

void SettingsWindow::BuildExclusionPage(QWidget* page) {
  QVBoxLayout* column = PageColumn(page, 4);
  QGroupBox* group = Group(page, "sGroupBox_IgnorList", column, 1);
  auto* inside = new QVBoxLayout(group);
  inside->setContentsMargins(3, 3, 3, 2);
  inside->setSpacing(2);
  ignoreList_ = new QPlainTextEdit(group);
  ignoreList_->setObjectName(QStringLiteral("sMemo_IgnorList"));
  ignoreList_->setFont(DesignFont(8, true));
  ignoreList_->setReadOnly(true);
  ignoreList_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ignoreList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ignoreList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Enter in the editor starts a new line instead of pressing OK.
  ignoreList_->setTabChangesFocus(true);
  TakeTheRoomLeft(ignoreList_, QSize(373, 150));
  inside->addWidget(ignoreList_, 1);
  // The two buttons share one place below the editor: one of them is hidden.
  editList_ = FlatTextButton(group, "sSpeedButton_EditListIgnor", inside);
  connect(editList_, &QToolButton::clicked, this, &SettingsWindow::EditExclusions);
  addToList_ = FlatTextButton(group, "sSpeedButton_AddToIgnorList", inside);
  addToList_->hide();
  connect(addToList_, &QToolButton::clicked, this, &SettingsWindow::AddToExclusions);
  // The folder dialog is made when it is needed; its title is kept here until then.
  pathDialog_ = new QObject(this);
  pathDialog_->setObjectName(QStringLiteral("sPathDialog_AddToIgnorList"));
  pathDialog_->setProperty(kDialogTitleProperty, QString());
  fullClearAge_ = AgeLimit(page, "sLabel_FCMinAge", "sSpinEdit_FCMinAge", column);
}

void SettingsWindow::BuildShortcutPage(QWidget* page) {
  QVBoxLayout* column = PageColumn(page, 0);
  column->setContentsMargins(3, 3, 3, 3);
  QGroupBox* group = Group(page, "sGroupBox_SearchingLocation", column, 1);
  QVBoxLayout* boxes = CheckBoxColumn(group, QMargins(13, 8, 13, 3));
  const char* kBoxes[] = {"sCheckBox_ProgramsCurrentUser", "sCheckBox_DesktopCurrentUser",
                          "sCheckBox_ProgramsAllUsers", "sCheckBox_DesktopAllUsers"};
  for (const char* name : kBoxes) shortcuts_.push_back(CheckBox(group, name, boxes));
  boxes->addStretch(1);
}

void SettingsWindow::BuildAppearancePage(QWidget* page) {
  QVBoxLayout* column = PageColumn(page, 2);
  QGroupBox* skinGroup = Group(page, "sGroupBox_Skin", column, 1);
  auto* skinColumn = new QVBoxLayout(skinGroup);
  skinColumn->setContentsMargins(3, 3, 3, 3);
  skinList_ = new QListWidget(skinGroup);
  skinList_->setObjectName(QStringLiteral("sListBox_Skin"));
  skinList_->setUniformItemSizes(true);
  TakeTheRoomLeft(skinList_, QSize(373, 60));
  skinColumn->addWidget(skinList_);
  connect(skinList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { logic_.SelectSkin(skinList_->row(item)); });

  QGroupBox* levelGroup = Group(page, "sGroupBox_DetailLevel", column);
  auto* levelRow = new QHBoxLayout(levelGroup);
  levelRow->setContentsMargins(3, 3, 3, 3);
  levelRow->setSpacing(6);
  const struct {
    const char* name;
    int width;
  } kLevels[] = {{"sSpeedButton_DetailLevel0", 127},
                 {"sSpeedButton_DetailLevel1", 114},
                 {"sSpeedButton_DetailLevel2", 120}};
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(true);
  for (int level = 0; level < 3; ++level) {
    auto* button = new FlatButton(levelGroup);
    button->setObjectName(QString::fromLatin1(kLevels[level].name));
    button->setCheckable(true);
    button->setMinimumSize(kLevels[level].width, 35);
    // The three share a wider row; a longer caption wraps, and the row grows higher for it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
    levelRow->addWidget(button, kLevels[level].width);
    buttons->addButton(button, level);
    connect(button, &QToolButton::clicked, this, [this, level] { PressLevel(level); });
    levels_.push_back(button);
  }

  QGroupBox* style = Group(page, "sRadioGroup_StyleTable", column);
  auto* styleRow = new QHBoxLayout(style);
  styleRow->setContentsMargins(9, 3, 3, 3);
  styleRow->setSpacing(9);
  styleTable_ = new QRadioButton(style);
  styleTable_->setObjectName(QStringLiteral("sRadioGroup_StyleTable_Item0"));
  styleList_ = new QRadioButton(style);
  styleList_->setObjectName(QStringLiteral("sRadioGroup_StyleTable_Item1"));
  // Two columns of equal width.
  for (QRadioButton* item : {styleTable_, styleList_}) {
    item->setMinimumSize(175, 20);
    styleRow->addWidget(item, 1);
  }

  QToolButton* defaults = FlatTextButton(page, "sSpeedButton_Default", column);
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

void SettingsWindow::OfferQuickClearLocations() {
  const std::vector<app::QuickClearOffer> offers = logic_.QuickClearOffers(
      services_.nothingToClear ? services_.nothingToClear() : std::string());
  for (std::size_t i = 0; i < offers.size() && i < quickClear_.size(); ++i) {
    // A box not offered keeps its setting: OK writes it back as it was.
    quickClear_[i]->setEnabled(offers[i].available);
    quickClear_[i]->setToolTip(Text(offers[i].hint));
  }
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
  OfferQuickClearLocations();  // in the language just applied
  // The window takes the size of the language's texts before it is drawn.
  layout()->activate();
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
