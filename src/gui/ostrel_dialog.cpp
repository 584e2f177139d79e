#include "gui/ostrel_dialog.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/skin_manager.h"

namespace ostrel::gui {

OstrelDialog::OstrelDialog(SkinManager* skins, QWidget* parent) : QDialog(parent), skins_(skins) {
  setFont(DesignFont());
}

bool OstrelDialog::CloseQuery(int) {
  return true;
}

void OstrelDialog::done(int result) {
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

void OstrelDialog::CentreOnParentOrScreen() {
  const QWidget* parent = parentWidget();
  QRect area;
  if (parent && parent->isVisible()) {
    area = parent->window()->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) move(area.center() - rect().center());
}

QFont DesignFont(int pointSize, bool bold) {
  QFont font = QGuiApplication::font();
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), font.family()});
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

void Place(QWidget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
}

}  // namespace ostrel::gui
