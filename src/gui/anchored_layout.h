// Keeps controls where the window's design puts them as the window is resized: each control
// has its designed place and the edges it follows (as the VCL's anchors do), or stays centred.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace ostrel::gui {

enum AnchorEdge : unsigned {
  kAnchorLeft = 1,
  kAnchorTop = 2,
  kAnchorRight = 4,
  kAnchorBottom = 8,
  kAnchorCentre = 16,  // keeps the control's designed size, centred as designed
  kAnchorTopLeft = kAnchorLeft | kAnchorTop,
  kAnchorAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom,
};

class AnchoredLayout {
 public:
  explicit AnchoredLayout(QSize designSize) : design_(designSize) {}

  // Places `widget` at `designed` (in the designed client area) and keeps it anchored.
  void Add(QWidget* widget, QRect designed, unsigned anchors = kAnchorTopLeft) {
    items_.push_back({widget, designed, anchors});
    widget->setGeometry(designed);
  }

  // Lays every control out for a client area of `size`.
  void Apply(QSize size) const {
    const int dx = size.width() - design_.width();
    const int dy = size.height() - design_.height();
    for (const Item& item : items_) {
      QRect r = item.designed;
      if (item.anchors & kAnchorCentre) {
        r.translate(dx / 2, dy / 2);
      } else {
        const bool left = item.anchors & kAnchorLeft, right = item.anchors & kAnchorRight;
        const bool top = item.anchors & kAnchorTop, bottom = item.anchors & kAnchorBottom;
        if (left && right)
          r.setWidth(r.width() + dx);
        else if (right)
          r.translate(dx, 0);
        if (top && bottom)
          r.setHeight(r.height() + dy);
        else if (bottom)
          r.translate(0, dy);
      }
      r.setWidth(std::max(r.width(), 0));
      r.setHeight(std::max(r.height(), 0));
      item.widget->setGeometry(r);
    }
  }

  QSize DesignSize() const { return design_; }

  // Where the design puts `widget`; an empty rectangle for a widget that is not laid out here.
  QRect Designed(const QWidget* widget) const {
    for (const Item& item : items_) {
      if (item.widget == widget) return item.designed;
    }
    return {};
  }

 private:
  struct Item {
    QWidget* widget;
    QRect designed;
    unsigned anchors;
  };
  QSize design_;
  std::vector<Item> items_;
};

}  // namespace ostrel::gui
