#include "gui/ostrel_dialog.h"

#include <QGuiApplication>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "gui/anchored_layout.h"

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

int OstrelDialog::FitWidthToTabs(QTabWidget& pages, const AnchoredLayout& layout) {
  QFont font = this->font();
  font.setResolveMask(QFont::AllPropertiesResolved);  // its own font, not an inherited one
  pages.tabBar()->setFont(font);
  // The pane's frame takes a few pixels beside the titles.
  const int needed = pages.tabBar()->sizeHint().width() + 8;
  const int extra = std::max(0, needed - layout.Designed(&pages).width());
  const int newWidth = layout.DesignSize().width() + extra;
  const int change = newWidth - width();
  if (change != 0) {
    setFixedWidth(newWidth);
    layout.Apply(QSize(newWidth, height()));
    if (isVisible()) {
      move(x() - change / 2, y());
      KeepOnScreen(*this);
    }
  }
  return extra;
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
