/*
 * Shows the app's deletion question as a modal message box. When QuestionBeforeDeletion gives no
 * question, the pass goes ahead without asking. A checked "do not ask" box is stored in the user
 * store only after the user confirms.
 */
#include "gui/deletion_confirmation.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "gui/qt_text.h"

namespace ostrel::gui {

bool ConfirmDeletion(QWidget* parent, tools::ToolContext& context,
                     const app::PendingDeletion& pending, bool toTrash) {
  const std::optional<app::DeletionQuestion> question =
      app::QuestionBeforeDeletion(context.userStore, context.language.shared, pending, toTrash);
  if (!question) return true;
  // The icon is a question for a move to the Trash and a warning for a permanent deletion; the
  // title is the parent's window title, or empty when there is no parent.
  QMessageBox box(toTrash ? QMessageBox::Question : QMessageBox::Warning,
                  parent != nullptr ? parent->windowTitle() : QString(), ToQString(question->text),
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("DeletionQuestion"));
  QPushButton* confirm = box.addButton(ToQString(question->confirm), QMessageBox::DestructiveRole);
  confirm->setObjectName(QStringLiteral("sButton_Confirm"));
  QPushButton* cancel = box.addButton(ToQString(question->cancel), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("sButton_Cancel"));
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  QCheckBox* doNotAsk = nullptr;
  // The check box is added only when the question carries its text; the box is its parent.
  if (!question->doNotAskAgain.empty()) {
    doNotAsk = new QCheckBox(ToQString(question->doNotAskAgain), &box);
    doNotAsk->setObjectName(QStringLiteral("sCheckBox_DoNotAsk"));
    box.setCheckBox(doNotAsk);
  }
  box.exec();
  // Any other ending, whether Cancel, Escape or closing the box, refuses the pass and ignores the
  // check box.
  if (box.clickedButton() != confirm) return false;
  if (doNotAsk != nullptr && doNotAsk->isChecked()) app::StopAskingBeforeTrash(context.userStore);
  return true;
}

}  // namespace ostrel::gui
