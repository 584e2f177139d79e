/*
 * Draws the usage of the selected folder as nested rings and maps pointer events back to usage
 * entries. Rebuild takes a fresh UsageRings from the logic and schedules a repaint. paintEvent,
 * EntryAt and both mouse handlers measure with RingWidth, so the area a segment is drawn in
 * matches the area that hits it. Hovering shows the entry's name and size. A left click emits
 * EntryClicked, and a click on the middle disc is turned into its parent folder.
 */
#include "gui/usage_rings_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "gui/qt_text.h"

namespace ostrel::gui {
namespace {

// One hue per top-level segment, lighter further out.
QColor SegmentColour(int index, int depth) {
  static const QColor kHues[] = {QColor(0x2a, 0x6f, 0xb8), QColor(0xe0, 0x8a, 0x1e),
                                 QColor(0x2e, 0xa0, 0x5a), QColor(0xb8, 0x3a, 0x4a),
                                 QColor(0x7a, 0x4f, 0xb0), QColor(0x1f, 0x9a, 0xa8)};
  // The six hues repeat: the seventh top-level segment (index 6) takes the first hue again.
  const QColor base = kHues[index % 6];
  // The lighter factor grows with depth: depth 1 gives 118, depth 3 gives 154, so outer rings are
  // paler.
  return base.lighter(100 + depth * 18);
}

}  // namespace

UsageRingsWidget::UsageRingsWidget(app::SpaceWindowLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
  setObjectName(QStringLiteral("sRings_Space"));
  // Tracking makes mouseMoveEvent arrive with no button held, which the hover tooltip depends on.
  setMouseTracking(true);
  setMinimumSize(260, 260);
}

void UsageRingsWidget::Rebuild() {
  const tools::UsageIndex folder = logic_.SelectedFolder();
  // With no selected folder, or while the logic is busy, the rings are empty; paintEvent then
  // draws nothing and skips the middle text.
  rings_ = folder == tools::kNoUsageEntry || logic_.Busy()
               ? app::UsageRings()
               : app::BuildUsageRings(logic_.Tree(), folder, logic_.Kind());
  update();
}

double UsageRingsWidget::RingWidth() const {
  // The radius is half the shorter side less a 4-pixel margin, shared among depths+1 rings
  // including the middle disc. On 260×260 with depths 3, the radius is 126 and each ring is 31.5
  // wide.
  const double radius = std::min(width(), height()) / 2.0 - 4;
  return radius / (rings_.depths + 1);
}

tools::UsageIndex UsageRingsWidget::EntryAt(QPoint at) const {
  const QPointF centre = QRectF(rect()).center();
  const app::RingSegment* segment =
      rings_.At(at.x() - centre.x(), at.y() - centre.y(), RingWidth());
  return segment != nullptr ? segment->entry : tools::kNoUsageEntry;
}

void UsageRingsWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  const double ring = RingWidth();
  // Counts top-level segments in the order they arrive; each depth-1 segment takes the next hue
  // index.
  int hue = 0;
  // Segments come folder by folder; the first ring's segment gives its descendants their hue.
  std::vector<int> hues(rings_.segments.size(), 0);
  // The Base-coloured pen outlines every segment, which separates neighbours with a thin line.
  p.setPen(QPen(palette().color(QPalette::Base), 1));
  for (std::size_t i = 0; i < rings_.segments.size(); ++i) {
    const app::RingSegment& segment = rings_.segments[i];
    // Depth 0 is the middle: a plain disc one ring width across in the Button colour, with no hue.
    if (segment.depth == 0) {
      p.setBrush(palette().color(QPalette::Button));
      p.drawEllipse(centre, ring, ring);
      continue;
    }
    if (segment.depth == 1) {
      hues[i] = hue++;
    } else {
      // The nearest segment before it one ring further in holds it.
      for (std::size_t j = i; j-- > 0;) {
        if (rings_.segments[j].depth == segment.depth - 1 &&
            segment.startDegrees >= rings_.segments[j].startDegrees - 1e-9 &&
            segment.startDegrees <
                rings_.segments[j].startDegrees + rings_.segments[j].spanDegrees) {
          hues[i] = hues[j];
          break;
        }
      }
    }
    // A segment at depth d lies between d and d+1 ring widths; with 31.5, depth 2 spans 63 to
    // 94.5.
    const double outer = ring * (segment.depth + 1);
    const double inner = ring * segment.depth;
    QPainterPath path;
    const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
    // The outer arc runs forward, then the inner arc runs back over the same span, and closing the
    // path gives the wedge.
    path.arcMoveTo(outerBox, segment.startDegrees);
    path.arcTo(outerBox, segment.startDegrees, segment.spanDegrees);
    path.arcTo(innerBox, segment.startDegrees + segment.spanDegrees, -segment.spanDegrees);
    path.closeSubpath();
    // An unreadable entry is grey whatever its hue. A file is 130% lighter than a folder at the
    // same depth.
    const bool unreadable =
        (logic_.Tree().Flags(segment.entry) & tools::UsageTree::kUnreadable) != 0;
    p.setBrush(unreadable ? QColor(0x9a, 0x9a, 0x9a)
               : logic_.Tree().IsFolder(segment.entry)
                   ? SegmentColour(hues[i], segment.depth)
                   : SegmentColour(hues[i], segment.depth).lighter(130));
    p.drawPath(path);
  }
  if (!rings_.segments.empty()) {
    p.setPen(palette().color(QPalette::ButtonText));
    // The first segment is the middle entry, so its size is written inside the middle disc,
    // wrapped to fit.
    const tools::UsageIndex middle = rings_.segments.front().entry;
    p.drawText(QRectF(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring),
               Qt::AlignCenter | Qt::TextWordWrap, ToQString(logic_.SizeText(middle)));
  }
}

void UsageRingsWidget::mouseMoveEvent(QMouseEvent* event) {
  const tools::UsageIndex entry = EntryAt(event->position().toPoint());
  if (entry == tools::kNoUsageEntry) {
    QToolTip::hideText();
    return;
  }
  const QString text = ToQString(std::string(logic_.Tree().Name(entry))) + QStringLiteral("\n") +
                       ToQString(logic_.SizeText(entry));
  QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void UsageRingsWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  tools::UsageIndex entry = EntryAt(event->position().toPoint());
  if (entry == tools::kNoUsageEntry) return;
  // The middle stands for the folder shown: a click there goes up.
  if (!rings_.segments.empty() && entry == rings_.segments.front().entry) {
    const tools::UsageIndex parent = logic_.Tree().Parent(entry);
    if (parent == tools::kNoUsageEntry) return;
    entry = parent;
  }
  Q_EMIT EntryClicked(entry);
}

}  // namespace ostrel::gui
