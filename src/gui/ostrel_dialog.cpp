/*
 * Implements the dialogs' shared leaving path, the recentring of fixed-size windows as they
 * resize, and the design font.
 */
#include "gui/ostrel_dialog.h"

#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>

#include "gui/screen_placement.h"
#include "gui/skin_manager.h"

namespace ostrel::gui {

OstrelDialog::OstrelDialog(SkinManager* skins, QWidget* parent) : QDialog(parent), skins_(skins) {
  setFont(DesignFont());
}

bool OstrelDialog::CloseQuery(int) {
  return true;
}

void OstrelDialog::done(int result) {
  // While a fade runs, further done calls are dropped. The fade's callback calls QDialog::done
  // itself, so CloseQuery is not asked a second time.
  if (fading_) return;  // already on its way out
  if (!CloseQuery(result)) return;
  if (skins_ && skins_->FadeOut(this, [this, result] {
        fading_ = false;
        QDialog::done(result);
      })) {
    fading_ = true;
    return;
  }
  QDialog::done(result);
}

void OstrelDialog::CentreOnScreen() {
  gui::CentreOnScreen(*this, parentWidget());
}

void OstrelDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen(*this);
}

void OstrelDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only a shown window with a fixed-size layout and a valid old size is moved; a window the user
  // sizes keeps its place.
  if (!isVisible() || layout() == nullptr || layout()->sizeConstraint() != QLayout::SetFixedSize ||
      !event->oldSize().isValid()) {
    return;
  }
  if (const int change = event->size().width() - event->oldSize().width(); change != 0) {
    // Half the change comes off the left edge to keep the middle in place: growing from 300 to 340
    // pixels moves the window 20 pixels left.
    move(x() - change / 2, y());
    KeepOnScreen(*this);
  }
}

QFont DesignFont(int pointSize, bool bold) {
  QFont font = QGuiApplication::font();
  // The families are tried in order, with the application font's own family last.
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), font.family()});
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

void Place(QWidget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
}

}  // namespace ostrel::gui
