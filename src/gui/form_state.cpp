#include "gui/form_state.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/screen_placement.h"
#include "settings/window_placement.h"

namespace ostrel::gui {

FormState::FormState(QWidget& window, platform::UserStore& store, std::string section)
    : window_(window), store_(store), section_(std::move(section)) {}

bool FormState::HasSaved() const {
  return settings::HasSavedPlacement(store_, section_);
}

void FormState::Restore() {
  if (!HasSaved()) return;
  const QRect current = window_.isMaximized() ? window_.normalGeometry() : window_.geometry();
  const settings::RestoredPlacement placement = settings::RestoreWindowPlacement(
      store_, section_, ToFrame(current), true, [](std::int32_t x, std::int32_t y) {
        return QGuiApplication::screenAt({x, y}) != nullptr;
      });
  // The desktop may have changed since the placement was stored: the normal frame is kept on
  // the screen that holds most of it, also for a window that opens maximised.
  const settings::FrameRect f = app::KeepOnScreen(AvailableScreens(), placement.normalFrame);
  window_.setGeometry(f.left, f.top, std::max(f.width(), 1), std::max(f.height(), 1));
  if (placement.maximized) window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

std::optional<std::string> FormState::Save() {
  settings::WindowState state;
  state.maximized = window_.isMaximized();
  state.normalFrame = ToFrame(state.maximized ? window_.normalGeometry() : window_.geometry());
  state.sizeable = true;
  try {
    settings::SaveWindowPlacement(store_, section_, state);
  } catch (const platform::UserStoreWriteError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace ostrel::gui
