#include "gui/main_window_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include "gui/banner_button.h"
#include "gui/banner_widget.h"
#include "gui/glyph_button.h"
#include "gui/glyphs.h"
#include "gui/ostrel_dialog.h"
#include "gui/resources.h"
#include "gui/skin_manager.h"
#include "gui/text_binding.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 335;
constexpr int kToolGlyphSize = 32;
constexpr int kSmallGlyphSize = 22;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

MainWindowView::MainWindowView(app::MainWindow& logic, SkinManager& skins, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      logic_(logic),
      skins_(skins) {
  setObjectName(QString::fromUtf8(lang::kFormMain.data(), lang::kFormMain.size()));
  setFont(DesignFont());
  setWindowIcon(ProgramIcon());
  setFixedSize(kWidth, kHeight);
  setMouseTracking(true);
  setAttribute(Qt::WA_StyledBackground);

  banner_ = new BannerWidget(skins_, this);
  Place(banner_, 0, 0, 600, 130);
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("sBevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  Place(bevel, 1, 128, 599, 2);

  AddToolButton("sBitBtn_QuickClear", settings::ToolWindow::kQuickClear, 136);
  AddToolButton("sBitBtn_FullClear", settings::ToolWindow::kFullClear, 182);
  AddToolButton("sBitBtn_EL", settings::ToolWindow::kInvalidShortcuts, 228);
  AddToolButton("sBitBtn_PP", settings::ToolWindow::kEmptyFolders, 274);

  help_ = new QLabel(this);
  help_->setObjectName(QStringLiteral("sLabel_Help"));
  help_->setFont(DesignFont(9, true));
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignCenter);
  Place(help_, 392, 136, 200, 174);

  BannerButton* language = AddBannerButton("sSpeedButton_Lang", 474, 20, 119, 23);
  QFont underlined = DesignFont(8, true);
  underlined.setUnderline(true);
  language->setFont(underlined);
  connect(language, &QToolButton::clicked, this, &MainWindowView::LanguageRequested);

  BannerButton* config = AddBannerButton("sSpeedButton_Config", 474, 45, 119, 33);
  config->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(config, &QToolButton::clicked, this, &MainWindowView::SettingsRequested);

  BannerButton* about = AddBannerButton("sSpeedButton_About", 474, 80, 33, 33);
  connect(about, &QToolButton::clicked, this, &MainWindowView::AboutRequested);
  BannerButton* helpButton = AddBannerButton("sSpeedButton_Help", 509, 80, 33, 33);
  connect(helpButton, &QToolButton::clicked, this, &MainWindowView::HelpRequested);
  BannerButton* internet = AddBannerButton("sSpeedButton_Inet", 544, 80, 49, 33);
  internet->setPopupMode(QToolButton::InstantPopup);

  internetMenu_ = new QMenu(this);
  internetMenu_->setObjectName(QStringLiteral("PopupMenu_Inet"));
  const struct {
    const char* name;
    app::WebMenuEntry entry;
  } kEntries[] = {{"N1", app::WebMenuEntry::kWebSite},
                  {"N2", app::WebMenuEntry::kMail},
                  {nullptr, app::WebMenuEntry::kWebSite},
                  {"N4", app::WebMenuEntry::kDownload},
                  {"N5", app::WebMenuEntry::kSkins}};
  for (const auto& item : kEntries) {
    if (!item.name) {
      internetMenu_->addSeparator()->setObjectName(QStringLiteral("N3"));
      continue;
    }
    QAction* action = internetMenu_->addAction(QString());
    action->setObjectName(QString::fromLatin1(item.name));
    const app::WebMenuEntry entry = item.entry;
    connect(action, &QAction::triggered, this, [this, entry] { Q_EMIT WebRequested(entry); });
  }
  internet->setMenu(internetMenu_);
  // The button is drawn pressed while its menu is open; it is redrawn when the menu goes.
  connect(internetMenu_, &QMenu::aboutToHide, internet, qOverload<>(&QWidget::update));

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("sStatusBar"));
  statusBar_->setSizeGripEnabled(false);
  // Without a skin (level 0) nothing else keeps the texts off the window's edges; a skin's
  // style sheet gives the bar its own margins in place of these.
  statusBar_->setContentsMargins(4, 0, 4, 0);
  Place(statusBar_, 0, 316, 600, 19);
  statusLegal_ = new QLabel(statusBar_);
  statusLegal_->setObjectName(QStringLiteral("sStatusBar_Panel1"));
  statusLegal_->setMinimumWidth(340);
  statusLegal_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  statusVersion_ = new QLabel(statusBar_);
  statusVersion_->setObjectName(QStringLiteral("sStatusBar_Panel2"));
  statusVersion_->setMinimumWidth(50);
  statusVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusBar_->addWidget(statusLegal_);
  statusBar_->addWidget(statusVersion_);

  backgroundParts_ = {banner_, help_, statusBar_};
  for (QWidget* part : backgroundParts_) part->installEventFilter(this);

  ApplyDesignTexts(this, lang::kFormMain);
  RefreshLanguageButton();  // the design leaves it blank, which would hide it
  setWindowTitle(QStringLiteral("Ostrel Disk Cleaner"));
  RefreshStatusBar();
  RefreshAppearance();
  connect(&skins_, &SkinManager::AppearanceChanged, this, &MainWindowView::RefreshAppearance);
}

GlyphButton* MainWindowView::AddToolButton(const char* name, settings::ToolWindow tool, int y) {
  auto* button = new GlyphButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setFont(DesignFont(8, true));
  button->setIconSize(QSize(kToolGlyphSize, kToolGlyphSize));
  button->SetLayout(2, 20);
  button->setAutoDefault(false);
  Place(button, 8, y, 369, 40);
  Glyph glyph = Glyph::kQuickClear;
  app::HoverTarget target = app::HoverTarget::kQuickClearButton;
  switch (tool) {
    case settings::ToolWindow::kQuickClear:
      break;
    case settings::ToolWindow::kFullClear:
      glyph = Glyph::kFullClear;
      target = app::HoverTarget::kFullClearButton;
      break;
    case settings::ToolWindow::kInvalidShortcuts:
      glyph = Glyph::kInvalidShortcuts;
      target = app::HoverTarget::kInvalidShortcutsButton;
      break;
    case settings::ToolWindow::kEmptyFolders:
      glyph = Glyph::kEmptyFolders;
      target = app::HoverTarget::kEmptyFoldersButton;
      break;
  }
  button->setIcon(GlyphIcon(glyph, kToolGlyphSize));
  button->installEventFilter(this);
  toolParts_.append({button, target});
  connect(button, &QPushButton::clicked, this, [this, tool] { Q_EMIT ToolRequested(tool); });
  return button;
}

BannerButton* MainWindowView::AddBannerButton(const char* name, int x, int y, int width,
                                              int height) {
  auto* button = new BannerButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(QSize(kSmallGlyphSize, kSmallGlyphSize));
  Place(button, x, y, width, height);
  bannerButtons_ << button;
  return button;
}

void MainWindowView::RefreshAppearance() {
  const QColor ink = banner_->TextColour();
  for (BannerButton* button : bannerButtons_) button->SetInk(ink);
  const struct {
    const char* name;
    Glyph glyph;
  } kGlyphs[] = {{"sSpeedButton_Config", Glyph::kSettings},
                 {"sSpeedButton_About", Glyph::kAbout},
                 {"sSpeedButton_Help", Glyph::kHelp},
                 {"sSpeedButton_Inet", Glyph::kInternet}};
  for (const auto& item : kGlyphs) {
    if (auto* button = findChild<QToolButton*>(QString::fromLatin1(item.name))) {
      button->setIcon(GlyphIcon(item.glyph, kSmallGlyphSize, ink));
    }
  }
}

void MainWindowView::ApplyTexts() {
  gui::ApplyTexts(this, logic_.Texts());
  RefreshLanguageButton();
}

void MainWindowView::RefreshLanguageButton() {
  if (auto* button = findChild<QToolButton*>(QStringLiteral("sSpeedButton_Lang"))) {
    button->setText(Text(logic_.LanguageButton()));
  }
}

void MainWindowView::RefreshStatusBar() {
  statusLegal_->setText(Text(logic_.StatusLegalCopyright()));
  statusVersion_->setText(Text(logic_.StatusVersion()));
}

void MainWindowView::PointerEntered(app::HoverTarget target) {
  logic_.PointerEntered(target);
  help_->setText(Text(logic_.HelpLabel()));
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    for (const auto& part : toolParts_) {
      if (part.first == watched) PointerEntered(part.second);
    }
    if (backgroundParts_.contains(static_cast<QWidget*>(watched))) {
      PointerEntered(app::HoverTarget::kBackground);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindowView::enterEvent(QEnterEvent* event) {
  // Entering the window from outside straight onto a control enters the window first and the
  // control after it, so the control's help wins.
  PointerEntered(app::HoverTarget::kBackground);
  QWidget::enterEvent(event);
}

void MainWindowView::mouseMoveEvent(QMouseEvent* event) {
  // Moves reach the window itself over its bare background only (a control without mouse
  // tracking passes its moves up, so ask what lies under the pointer).
  if (!childAt(event->position().toPoint())) PointerEntered(app::HoverTarget::kBackground);
  QWidget::mouseMoveEvent(event);
}

void MainWindowView::closeEvent(QCloseEvent* event) {
  if (fading_) {
    event->ignore();
    return;
  }
  if (!closeQueried_) {
    closeQueried_ = true;
    if (closeQuery_) closeQuery_();
    if (skins_.FadeOut(this, [this] {
          fading_ = false;
          close();
        })) {
      fading_ = true;
      event->ignore();
      return;
    }
  }
  event->accept();
}

}  // namespace ostrel::gui
