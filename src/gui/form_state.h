// The form-state component of a tool window: restores the window's placement from the per-user
// store when the window is shown, and stores it when the window closes, under the window's
// section ("QC", "FC", "PP", "EL"). The rules live in settings/window_placement.h.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "platform/user_store.h"

namespace ostrel::gui {

class FormState {
 public:
  FormState(QWidget& window, platform::UserStore& store, std::string section);

  // At the window's creation: whether a placement was stored (the window then gives up
  // centring itself).
  bool HasSaved() const;

  // When the window is shown, before its own show step.
  void Restore();

  // When the window closes. Returns the store's message when it refused a write (the window
  // shows it in an error box; the remaining values are not written).
  std::optional<std::string> Save();

 private:
  QWidget& window_;
  platform::UserStore& store_;
  std::string section_;
};

}  // namespace ostrel::gui
