/*
 * Builds the Space dialog and keeps its controls in step with the app::SpaceWindowLogic it owns.
 * The logic's listener calls Refresh, which rebuilds the folder tree or updates its rows in place,
 * then resets the buttons, the largest-files list and the rings. The tree fills lazily: a folder
 * with children first gets an empty placeholder child, and the first expansion replaces it with
 * the real children, ordered by ChildrenBySize for the current size kind. Every real row keeps its
 * usage index under kEntryRole, which tells it apart from a placeholder and lets SelectInTree walk
 * from the roots down to any entry. The language texts are applied once, on the first show.
 */
#include "gui/space_window.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "gui/confirm_deletion.h"
#include "gui/qt_text.h"
#include "gui/text_binding.h"
#include "gui/usage_rings_widget.h"
#include "lang/catalogue.h"

namespace ostrel::gui {
namespace {

// kEntryRole holds the usage index on column 0 of every real row and stays null on placeholders.
// kShareRole holds the share of the parent folder as a fraction, for ShareDelegate.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kShareRole = Qt::UserRole + 1;
// These are the folder tree's column positions; the largest-files list uses plain 0..2.
enum Column { kName, kSize, kShare, kFiles, kNewest };

// The share of the parent folder, drawn as a bar with its percentage.
class ShareDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // An invalid index paints only the cell's background and selection state, not the item's own
    // data, so no text shows under the bar.
    QStyledItemDelegate::paint(painter, option, QModelIndex());
    const double share = index.data(kShareRole).toDouble();
    const QRect box = option.rect.adjusted(3, 3, -3, -3);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    // The bar's width is the box width times the share. For example, 0.25 in a box 100 pixels wide
    // fills 25 pixels, and the label reads "25.0 %".
    painter->fillRect(
        QRect(box.left(), box.top(), static_cast<int>(box.width() * share), box.height()),
        option.palette.color(QPalette::Highlight));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(box, Qt::AlignCenter, QString::number(share * 100.0, 'f', 1) + " %");
    painter->restore();
  }
};

// The button is not auto-default, so Enter does not press whichever button last had focus. Its
// object name is the key under which the language texts find it.
QPushButton* Button(const char* name, QWidget* parent, QBoxLayout* row) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace

SpaceWindow::SpaceWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent),
      context_(context),
      logic_(std::make_unique<app::SpaceWindowLogic>(context)) {
  setObjectName(QStringLiteral("Form_Space"));
  setFont(DesignFont());
  resize(900, 640);
  // The default asks with the language's shared Delete and Cancel texts; DeleteSelection only goes
  // through this member.
  confirm = [this](const QString& question) {
    return ConfirmPermanentDeletion(this, question,
                                    ToQString(context_.language.shared[lang::SharedText::kDelete]),
                                    ToQString(context_.language.shared[lang::SharedText::kCancel]));
  };

  auto* column = new QVBoxLayout(this);
  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("sLabelFX_Info"));
  info->setFont(DesignFont(11, true));
  column->addWidget(info);

  auto* top = new QHBoxLayout;
  folders_ = new QLabel(this);
  folders_->setObjectName(QStringLiteral("sLabel_Folders"));
  folders_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  top->addWidget(folders_, 1);
  // These object names are the keys ApplyTexts uses in showEvent, so renaming one leaves that
  // control without its text.
  choose_ = Button("Action_Choose", this, top);
  start_ = Button("Action_Start", this, top);
  stop_ = Button("Action_Stop", this, top);
  onDisk_ = new QRadioButton(this);
  onDisk_->setObjectName(QStringLiteral("sRadioButton_OnDisk"));
  // Only onDisk_ is connected. The two radio buttons share a parent and are auto-exclusive, so
  // checking apparent_ unchecks onDisk_ and delivers toggled(false), which selects the apparent
  // kind.
  onDisk_->setChecked(true);
  apparent_ = new QRadioButton(this);
  apparent_->setObjectName(QStringLiteral("sRadioButton_Apparent"));
  top->addWidget(onDisk_);
  top->addWidget(apparent_);
  column->addLayout(top);

  auto* split = new QSplitter(Qt::Horizontal, this);
  tree_ = new QTreeWidget(split);
  tree_->setObjectName(QStringLiteral("sTreeView_Space"));
  tree_->setColumnCount(5);
  // The delegate is parented to tree_ and is deleted with it.
  tree_->setItemDelegateForColumn(kShare, new ShareDelegate(tree_));
  tree_->setUniformRowHeights(true);
  tree_->setColumnWidth(kName, 260);
  tree_->setColumnWidth(kShare, 110);
  rings_ = new UsageRingsWidget(*logic_, split);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  column->addWidget(split, 3);

  auto* largestBox = new QGroupBox(this);
  largestBox->setObjectName(QStringLiteral("sGroupBox_Largest"));
  auto* largestColumn = new QVBoxLayout(largestBox);
  largest_ = new QTreeWidget(largestBox);
  largest_->setObjectName(QStringLiteral("sListView_Largest"));
  largest_->setColumnCount(3);
  largest_->setRootIsDecorated(false);
  largest_->setColumnWidth(0, 240);
  largest_->setColumnWidth(1, 420);
  largestColumn->addWidget(largest_);
  column->addWidget(largestBox, 2);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("sLabel_Status"));
  status_->setWordWrap(true);
  column->addWidget(status_);

  auto* commands = new QHBoxLayout;
  rescan_ = Button("Action_Rescan", this, commands);
  open_ = Button("Action_Open", this, commands);
  openFolder_ = Button("Action_OpenFolder", this, commands);
  trash_ = Button("Action_Trash", this, commands);
  delete_ = Button("Action_Delete", this, commands);
  commands->addStretch(1);
  QPushButton* quit = Button("sBitBtn_Quit", this, commands);
  column->addLayout(commands);

  // From here on, every change the logic reports repaints the window through Refresh.
  logic_->SetListener([this] { Refresh(); });
  connect(start_, &QPushButton::clicked, this, [this] { logic_->Start(); });
  connect(stop_, &QPushButton::clicked, this, [this] { logic_->Stop(); });
  connect(choose_, &QPushButton::clicked, this, [this] {
    // The dialog starts at the first current folder when there is one. Cancelling returns an empty
    // string, which leaves the folders as they were.
    const QString folder = QFileDialog::getExistingDirectory(
        this, choose_->text(),
        logic_->Folders().empty() ? QString() : ToQString(logic_->Folders().front()));
    if (folder.isEmpty()) return;
    // The chosen folder replaces the whole folder list.
    logic_->SetFolders({folder.toStdString()});
    Refresh();
  });
  connect(onDisk_, &QRadioButton::toggled, this, [this](bool on) {
    logic_->SetKind(on ? tools::SizeKind::kOnDisk : tools::SizeKind::kApparent);
  });
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // One child without an entry is MakeItem's placeholder. Removing it before filling means each
    // folder loads its children only on its first expansion.
    if (item->childCount() == 1 && item->child(0)->data(0, kEntryRole).isNull()) {
      delete item->takeChild(0);
      FillChildren(item);
    }
  });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // Placeholder rows and a null current item (after the tree is cleared) leave the logic's
    // selection as it is.
    if (item != nullptr && !item->data(0, kEntryRole).isNull()) {
      logic_->Select(item->data(0, kEntryRole).toUInt());
    }
  });
  // Double-clicking a largest file, or clicking a ring entry, opens the folder tree down to that
  // entry.
  connect(largest_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { SelectInTree(item->data(0, kEntryRole).toUInt()); });
  connect(rings_, &UsageRingsWidget::EntryClicked, this,
          [this](tools::UsageIndex entry) { SelectInTree(entry); });
  connect(rescan_, &QPushButton::clicked, this, [this] {
    // After a rescan the tree is rebuilt from scratch rather than updated in place.
    logic_->Rescan();
    RebuildTree();
  });
  connect(open_, &QPushButton::clicked, this, [this] { logic_->Open(); });
  connect(openFolder_, &QPushButton::clicked, this, [this] { logic_->OpenContainingFolder(); });
  connect(trash_, &QPushButton::clicked, this, [this] { logic_->Trash(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelection(); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  Refresh();
}

SpaceWindow::~SpaceWindow() {
  // The listener is cleared first, so nothing the logic does while its unique_ptr destroys it can
  // call back into Refresh on a window already being torn down.
  logic_->SetListener(nullptr);
}

void SpaceWindow::showEvent(QShowEvent* event) {
  // The texts are applied only once. The window title then copies the translated text of the info
  // label.
  if (!shown_) {
    shown_ = true;
    ApplyTexts(this, tools::ApplyToolLanguage(context_, lang::kSpaceWindowKey).texts);
    setWindowTitle(findChild<QLabel*>(QStringLiteral("sLabelFX_Info"))->text());
    Refresh();
  }
  OstrelDialog::showEvent(event);
}

void SpaceWindow::DeleteSelection() {
  const std::string question = logic_->ConfirmText();
  // An empty question means there is nothing to delete. A declined confirmation also deletes
  // nothing.
  if (question.empty() || !confirm(ToQString(question))) return;
  logic_->Delete();
}

QTreeWidgetItem* SpaceWindow::MakeItem(tools::UsageIndex entry) {
  auto* item = new QTreeWidgetItem;
  item->setData(0, kEntryRole, entry);
  const tools::UsageTree& tree = logic_->Tree();
  item->setText(kName, ToQString(std::string(tree.Name(entry))));
  // Only a folder with children gets the placeholder, so only such rows show an expand arrow.
  if (tree.IsFolder(entry) && !tree.Children(entry).empty()) {
    item->addChild(new QTreeWidgetItem);  // stands in until the folder is opened
  }
  UpdateItem(item);
  return item;
}

void SpaceWindow::UpdateItem(QTreeWidgetItem* item) {
  const auto entry = static_cast<tools::UsageIndex>(item->data(0, kEntryRole).toUInt());
  item->setText(kSize, ToQString(logic_->SizeText(entry)));
  item->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
  // The share goes under kShareRole on the kShare column, where ShareDelegate reads it; the cell
  // has no text of its own.
  item->setData(kShare, kShareRole, logic_->Share(entry));
  item->setText(kFiles, ToQString(logic_->FilesText(entry)));
  item->setTextAlignment(kFiles, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(kNewest, ToQString(logic_->NewestText(entry)));
}

void SpaceWindow::FillChildren(QTreeWidgetItem* item) {
  const auto folder = static_cast<tools::UsageIndex>(item->data(0, kEntryRole).toUInt());
  // The children come in the logic's size order for the current kind, each built with its own
  // placeholder when it is a non-empty folder.
  for (const tools::UsageIndex child : logic_->Tree().ChildrenBySize(folder, logic_->Kind())) {
    item->addChild(MakeItem(child));
  }
}

void SpaceWindow::RebuildTree() {
  tree_->clear();
  // While a scan runs the tree stays empty; Refresh rebuilds it when the busy state ends.
  if (logic_->Busy()) return;
  for (const tools::UsageIndex root : logic_->Tree().Roots()) {
    QTreeWidgetItem* item = MakeItem(root);
    // Top-level rows show their full path instead of the bare name that MakeItem set.
    item->setText(kName, ToQString(logic_->Tree().PathOf(root)));
    tree_->addTopLevelItem(item);
    // Expanding a root emits itemExpanded, which swaps its placeholder for the real children.
    item->setExpanded(true);
  }
  // The tree is rebuilt without selection, so the logic's selection is shown again.
  if (logic_->Selected() != tools::kNoUsageEntry) SelectInTree(logic_->Selected());
}

// Opens the tree down to `entry` and makes it current (which selects it in the logic).
void SpaceWindow::SelectInTree(tools::UsageIndex entry) {
  std::vector<tools::UsageIndex> chain;
  // The chain runs from the entry up to its root. For a file f in folder b under root a it is [f,
  // b, a].
  for (tools::UsageIndex at = entry; at != tools::kNoUsageEntry; at = logic_->Tree().Parent(at)) {
    chain.push_back(at);
  }
  QTreeWidgetItem* item = nullptr;
  // The loop walks the chain from the back: first a among the top-level rows, then b among a's
  // children, then f. Expanding each ancestor loads its children through the placeholder handler
  // before the next step searches them.
  for (std::size_t i = chain.size(); i-- > 0;) {
    QTreeWidgetItem* found = nullptr;
    const int count = item == nullptr ? tree_->topLevelItemCount() : item->childCount();
    for (int c = 0; c < count && found == nullptr; ++c) {
      QTreeWidgetItem* candidate = item == nullptr ? tree_->topLevelItem(c) : item->child(c);
      if (!candidate->data(0, kEntryRole).isNull() &&
          candidate->data(0, kEntryRole).toUInt() == chain[i]) {
        found = candidate;
      }
    }
    // A step that finds no row leaves the current item unchanged.
    if (found == nullptr) return;
    item = found;
    if (i > 0) item->setExpanded(true);
  }
  // Making the row current emits currentItemChanged, which selects the entry in the logic.
  tree_->setCurrentItem(item);
  tree_->scrollToItem(item);
}

void SpaceWindow::Refresh() {
  const bool busy = logic_->Busy();
  // The tree is rebuilt when a scan starts or ends, or when the logic is idle with roots but the
  // tree is still empty. Otherwise an idle logic only updates the rows in place.
  if (wasBusy_ != busy ||
      (!busy && tree_->topLevelItemCount() == 0 && !logic_->Tree().Roots().empty())) {
    RebuildTree();
  } else if (!busy) {
    // In place: what was removed leaves the tree, every other row shows its new figures.
    std::vector<QTreeWidgetItem*> stack;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) stack.push_back(tree_->topLevelItem(i));
    while (!stack.empty()) {
      QTreeWidgetItem* item = stack.back();
      stack.pop_back();
      // Placeholder rows carry no entry and are left alone.
      if (item->data(0, kEntryRole).isNull()) continue;
      const auto entry = static_cast<tools::UsageIndex>(item->data(0, kEntryRole).toUInt());
      if (logic_->Tree().IsRemoved(entry)) {
        // Deleting an item also removes its children. They were never pushed, so no stack entry
        // points into freed rows.
        delete item;
        continue;
      }
      UpdateItem(item);
      for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    }
    const QTreeWidgetItem* current = tree_->currentItem();
    // When the current row no longer matches the logic's selection (for instance after the
    // selected row was deleted), the tree follows the logic.
    if (logic_->Selected() != tools::kNoUsageEntry &&
        (current == nullptr || current->data(0, kEntryRole).toUInt() != logic_->Selected())) {
      SelectInTree(logic_->Selected());
    }
  }
  // The remembered busy state lets the next Refresh see a change between scanning and idle.
  wasBusy_ = busy;

  QStringList names;
  for (const std::string& folder : logic_->Folders()) names << ToQString(folder);
  folders_->setText(names.join(QStringLiteral("; ")));
  status_->setText(ToQString(logic_->Status()));
  start_->setEnabled(logic_->CanStart());
  choose_->setEnabled(!busy);
  stop_->setEnabled(logic_->CanStop());
  // Rescan is enabled under the same condition as Open and Open folder.
  rescan_->setEnabled(logic_->CanOpen());
  open_->setEnabled(logic_->CanOpen());
  openFolder_->setEnabled(logic_->CanOpen());
  trash_->setEnabled(logic_->CanDispose());
  delete_->setEnabled(logic_->CanDispose());
  onDisk_->setEnabled(!busy);
  apparent_->setEnabled(!busy);

  // The largest-files list is rebuilt fully on each refresh. Its second column shows the path of
  // the file's parent folder.
  largest_->clear();
  for (const tools::UsageIndex file : logic_->LargestFiles()) {
    auto* item = new QTreeWidgetItem(largest_);
    item->setData(0, kEntryRole, file);
    item->setText(0, ToQString(std::string(logic_->Tree().Name(file))));
    item->setText(1, ToQString(logic_->Tree().PathOf(logic_->Tree().Parent(file))));
    item->setText(2, ToQString(logic_->SizeText(file)));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The rings are rebuilt last, once the tree and the lists reflect the logic.
  rings_->Rebuild();
}

}  // namespace ostrel::gui
