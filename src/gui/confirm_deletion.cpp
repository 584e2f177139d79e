/*
 * Asks in a warning box that has only a destructive Delete button and a Cancel button; only a
 * click on Delete confirms.
 */
#include "gui/confirm_deletion.h"

#include <QMessageBox>
#include <QPushButton>

namespace ostrel::gui {

bool ConfirmPermanentDeletion(QWidget* parent, const QString& question, const QString& deleteText,
                              const QString& cancelText) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Ostrel Disk Cleaner"), question,
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("ConfirmDeletionBox"));
  QPushButton* remove = box.addButton(deleteText, QMessageBox::DestructiveRole);
  remove->setObjectName(QStringLiteral("ConfirmDelete"));
  QPushButton* cancel = box.addButton(cancelText, QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("ConfirmCancel"));
  // Cancel is both the default and the escape button, so Enter, Escape and closing the box all
  // return false.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == remove;
}

}  // namespace ostrel::gui
