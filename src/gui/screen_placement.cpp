#include "gui/screen_placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace ostrel::gui {
namespace {

// Gives the window's frame the place and size of `frame`; the client area keeps the frame's
// margins.
void SetFrame(QWidget& window, const settings::FrameRect& frame) {
  const QRect current = window.frameGeometry();
  if (frame.width() != current.width() || frame.height() != current.height()) {
    const QSize margins = current.size() - window.geometry().size();
    window.resize(frame.width() - margins.width(), frame.height() - margins.height());
  }
  window.move(frame.left, frame.top);
}

}  // namespace

settings::FrameRect ToFrame(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

std::vector<settings::FrameRect> AvailableScreens() {
  std::vector<settings::FrameRect> screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) screens.push_back(ToFrame(primary->availableGeometry()));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) screens.push_back(ToFrame(screen->availableGeometry()));
  }
  return screens;
}

void KeepOnScreen(QWidget& window) {
  if (window.isMaximized() || window.isFullScreen()) return;
  const settings::FrameRect current = ToFrame(window.frameGeometry());
  const settings::FrameRect kept = app::KeepOnScreen(AvailableScreens(), current);
  if (kept != current) SetFrame(window, kept);
}

void CentreOnScreen(QWidget& window, const QWidget* owner) {
  std::optional<settings::FrameRect> ownerFrame;
  if (owner && owner->isVisible()) ownerFrame = ToFrame(owner->window()->frameGeometry());
  // A window sized by its layout takes its size for its texts now, not when it is shown.
  if (QLayout* layout = window.layout()) layout->activate();
  const QRect frame = window.frameGeometry();
  SetFrame(window,
           app::CentreOnScreen(AvailableScreens(), ownerFrame, frame.width(), frame.height()));
}

}  // namespace ostrel::gui
