// The main window `Form_Main`: the banner, the four tool buttons with their hover help, the
// language, settings, about, help and web buttons, and the status bar. It shows what its logic
// (app::MainWindow) holds and reports the user's requests to the program through its signals.
#pragma once

#include <QWidget>
#include <functional>

#include "app/main_window.h"
#include "settings/tool_window.h"

class QBoxLayout;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

namespace ostrel::gui {

class BannerButton;
class BannerWidget;
class GlyphButton;
class SkinManager;

class MainWindowView : public QWidget {
  Q_OBJECT

 public:
  MainWindowView(app::MainWindow& logic, SkinManager& skins, QWidget* parent = nullptr);

  // Takes the main window's texts and the language button's caption from the logic (after a
  // run of ApplyLanguage without window key, or after any run for the button).
  void ApplyTexts();
  void RefreshLanguageButton();
  // The status bar from the logic's version strings.
  void RefreshStatusBar();

  // The close query: called once when the window is asked to close (the program stores the
  // skin name and the detail level there); the window then closes, with a fade when that
  // effect is on.
  void SetCloseQuery(std::function<void()> query) { closeQuery_ = std::move(query); }

  QMenu* InternetMenu() const { return internetMenu_; }

 Q_SIGNALS:
  void ToolRequested(settings::ToolWindow tool);
  void SettingsRequested();
  void AboutRequested();
  void LanguageRequested();
  void HelpRequested();
  void WebRequested(app::WebMenuEntry entry);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  GlyphButton* AddToolButton(const char* name, settings::ToolWindow tool, QBoxLayout* column);
  // A banner button at least `least` large.
  BannerButton* AddBannerButton(const char* name, QSize least);
  void PointerEntered(app::HoverTarget target);
  void RefreshAppearance();

  app::MainWindow& logic_;
  SkinManager& skins_;
  BannerWidget* banner_ = nullptr;
  QLabel* help_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusLegal_ = nullptr;
  QLabel* statusVersion_ = nullptr;
  QMenu* internetMenu_ = nullptr;
  QList<QWidget*> backgroundParts_;
  QList<QPair<QWidget*, app::HoverTarget>> toolParts_;
  QList<BannerButton*> bannerButtons_;
  std::function<void()> closeQuery_;
  bool closeQueried_ = false;
  bool fading_ = false;
};

}  // namespace ostrel::gui
