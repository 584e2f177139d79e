// The rings of the Space window, painted with QPainter from app::UsageRings: hovering a segment
// shows its name and size, a click on a folder's segment selects it (the picture then centres on
// it), a click in the middle goes one folder up.
#pragma once

#include <QWidget>
#include <functional>

#include "app/space_window_logic.h"
#include "app/usage_rings.h"

namespace ostrel::gui {

class UsageRingsWidget : public QWidget {
  Q_OBJECT

 public:
  UsageRingsWidget(app::SpaceWindowLogic& logic, QWidget* parent);

  // Builds the rings of the logic's selected folder again.
  void Rebuild();
  // The entry under the widget's point `at`; kNoUsageEntry outside the rings.
  tools::UsageIndex EntryAt(QPoint at) const;
  const app::UsageRings& Rings() const { return rings_; }

 Q_SIGNALS:
  void EntryClicked(tools::UsageIndex entry);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  double RingWidth() const;

  app::SpaceWindowLogic& logic_;
  app::UsageRings rings_;
};

}  // namespace ostrel::gui
