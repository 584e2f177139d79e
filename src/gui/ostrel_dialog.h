// The base of the program's secondary windows. Every way of leaving one (its buttons, Enter,
// Escape, the close box) goes through CloseQuery, which may keep the window open, and then
// through the skin manager's fade-out when that effect is on.
#pragma once

#include <QDialog>

class QTabWidget;

namespace ostrel::gui {

class AnchoredLayout;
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

  // Sets the width of a fixed-size window so that every tab title of `pages` fits: longer
  // translations and the desktop's fonts may need more room than the design gives. The window
  // is never narrower than designed and goes back to that width when the titles fit in it
  // again (after another style was previewed). `layout` holds the designed places of `pages`
  // and of the controls that follow the width; a shown window stays centred where it was.
  // The tab titles keep the window's font: a change of style would give the tab bar the
  // desktop's own tab font, larger than the design's. Returns how much wider than designed the
  // window now is.
  int FitWidthToTabs(QTabWidget& pages, const AnchoredLayout& layout);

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
