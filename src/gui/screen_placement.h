// The desktop's screens as app/screen_placement.h sees them, and its rules applied to windows.
// Positions are those of the window's frame (title bar and border included) once the window
// manager has framed it, of its client area before.
#pragma once

#include <QRect>
#include <vector>

#include "app/screen_placement.h"

class QWidget;

namespace ostrel::gui {

settings::FrameRect ToFrame(const QRect& rect);

// The available rectangle of every screen, the primary first.
std::vector<settings::FrameRect> AvailableScreens();

// Moves (and where it is larger than the screen, shrinks) `window` so that it lies wholly on the
// screen that holds most of it. A maximised or full-screen window is left to the desktop.
void KeepOnScreen(QWidget& window);

// Places `window` in the middle of the screen that holds most of `owner` (the primary screen
// without a visible owner).
void CentreOnScreen(QWidget& window, const QWidget* owner);

}  // namespace ostrel::gui
