// The base of the program's secondary windows. Every way of leaving one (its buttons, Enter,
// Escape, the close box) goes through CloseQuery, which may keep the window open, and then
// through the skin manager's fade-out when that effect is on.
#pragma once

#include <QDialog>

namespace ostrel::gui {

class SkinManager;

class OstrelDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OstrelDialog(SkinManager* skins, QWidget* parent = nullptr);

  void done(int result) override;

  // Places the window in the middle of the desktop: of the screen that holds most of its
  // parent, or of the primary screen without a visible parent.
  void CentreOnScreen();

 protected:
  // Keeps the window wholly on a screen, wherever its owner, its placement or its texts put it.
  void showEvent(QShowEvent* event) override;

  // The window's close query: false keeps it open. `result` is Accepted for OK.
  virtual bool CloseQuery(int result);

  SkinManager* Skins() const { return skins_; }

  // A window whose layout fixes its size grows and shrinks with its texts and the style in
  // force; while shown, it keeps its middle where it was and stays on the screen. A window that
  // the user sizes keeps its place.
  void resizeEvent(QResizeEvent* event) override;

 private:
  SkinManager* skins_;
  bool fading_ = false;
};

// The font the windows are designed with ("Tahoma" 8 point), with the desktop's sans serif
// font standing in where Tahoma is missing.
QFont DesignFont(int pointSize = 8, bool bold = false);

// Sets a child's place and size as designed, in pixels.
void Place(QWidget* widget, int x, int y, int width, int height);

}  // namespace ostrel::gui
