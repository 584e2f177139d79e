/*
 * Builds the fixed-size main window from the banner, four tool buttons, a help label and a status
 * bar, and turns clicks into signals for the program. Hover help goes through the logic: an event
 * filter on the tool buttons and the background parts, along with the window's own enter and move
 * events, calls PointerEntered. PointerEntered tells app::MainWindow the target and shows the help
 * text it returns. Texts come from the logic through ApplyTexts, RefreshLanguageButton and
 * RefreshStatusBar, and the banner buttons' ink follows the skin manager's AppearanceChanged.
 * Closing runs the close query once and, when the skin manager fades, waits for the fade before
 * the window really closes.
 */
#include "gui/main_window_view.h"

#include <QAction>
#include <QBoxLayout>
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
  // Mouse tracking delivers moves to mouseMoveEvent without a pressed button, and the background's
  // hover help relies on that.
  setMouseTracking(true);
  setAttribute(Qt::WA_StyledBackground);
  // As large as the texts need in the language and style in force: at least the designed 600 x
  // 335 pixels. The banner, a line under it, the tool buttons beside the help, the status bar.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Under a fixed-size constraint the window takes the layout's size hint, so texts in another
  // language or style grow it instead of being cut.
  column->setSizeConstraint(QLayout::SetFixedSize);

  banner_ = new BannerWidget(skins_, this);
  banner_->setMinimumSize(kWidth, 128);
  column->addWidget(banner_);
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("sBevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setFixedHeight(2);
  auto* bevelRow = new QHBoxLayout;
  bevelRow->setContentsMargins(1, 0, 0, 0);
  bevelRow->addWidget(bevel);
  column->addLayout(bevelRow);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(8, 6, 8, 2);
  middle->setSpacing(15);
  auto* tools = new QVBoxLayout;
  tools->setSpacing(6);
  AddToolButton("sBitBtn_QuickClear", settings::ToolWindow::kQuickClear, tools);
  AddToolButton("sBitBtn_FullClear", settings::ToolWindow::kFullClear, tools);
  AddToolButton("sBitBtn_EL", settings::ToolWindow::kInvalidShortcuts, tools);
  AddToolButton("sBitBtn_PP", settings::ToolWindow::kEmptyFolders, tools);
  middle->addLayout(tools);
  help_ = new QLabel(this);
  help_->setObjectName(QStringLiteral("sLabel_Help"));
  help_->setFont(DesignFont(9, true));
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignCenter);
  // The help takes what the buttons leave; its changing text never resizes the window.
  help_->setMinimumSize(200, 174);
  // Ignored in both directions keeps the label's size hint out of the layout, so the label gets
  // only the room left around it, with a floor of 200 x 174.
  help_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  middle->addWidget(help_, 1);
  column->addLayout(middle, 1);

  // The banner's buttons at its right, the title keeping its 474 pixels at the left: a longer
  // caption widens the window.
  auto* bannerButtons = new QVBoxLayout(banner_);
  // The left margin of 474 keeps the banner's title area clear; the buttons stack to its right, 20
  // pixels from the top and 7 from the banner's right edge.
  bannerButtons->setContentsMargins(474, 20, 7, 0);
  bannerButtons->setSpacing(2);
  BannerButton* language = AddBannerButton("sSpeedButton_Lang", QSize(119, 23));
  QFont underlined = DesignFont(8, true);
  underlined.setUnderline(true);
  language->setFont(underlined);
  connect(language, &QToolButton::clicked, this, &MainWindowView::LanguageRequested);
  BannerButton* config = AddBannerButton("sSpeedButton_Config", QSize(119, 33));
  config->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(config, &QToolButton::clicked, this, &MainWindowView::SettingsRequested);
  // Both wide buttons expand to the column's width, so the wider of their two captions sets the
  // width of both.
  for (BannerButton* wide : {language, config}) {
    wide->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bannerButtons->addWidget(wide);
  }
  BannerButton* about = AddBannerButton("sSpeedButton_About", QSize(33, 33));
  connect(about, &QToolButton::clicked, this, &MainWindowView::AboutRequested);
  BannerButton* helpButton = AddBannerButton("sSpeedButton_Help", QSize(33, 33));
  connect(helpButton, &QToolButton::clicked, this, &MainWindowView::HelpRequested);
  BannerButton* internet = AddBannerButton("sSpeedButton_Inet", QSize(49, 33));
  internet->setPopupMode(QToolButton::InstantPopup);
  auto* glyphRow = new QHBoxLayout;
  glyphRow->setSpacing(2);
  glyphRow->addStretch(1);
  for (BannerButton* glyphOnly : {about, helpButton, internet}) {
    // The glyph-only buttons are fixed at their least size, and the stretch added before them
    // pushes them to the right.
    glyphOnly->setFixedSize(glyphOnly->minimumSize());
    glyphRow->addWidget(glyphOnly);
  }
  bannerButtons->addLayout(glyphRow);
  // The trailing stretch keeps the buttons at the banner's top instead of spreading them over its
  // height.
  bannerButtons->addStretch(1);

  internetMenu_ = new QMenu(this);
  internetMenu_->setObjectName(QStringLiteral("PopupMenu_Inet"));
  // Each named entry becomes an action that emits WebRequested with its entry when triggered. The
  // entry with a null name becomes the separator N3, and its entry value is not read.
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
    // The entry is captured by value, so each action reports its own entry after the loop has
    // moved on.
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
  statusBar_->setMinimumHeight(19);
  column->addWidget(statusBar_);
  statusLegal_ = new QLabel(statusBar_);
  statusLegal_->setObjectName(QStringLiteral("sStatusBar_Panel1"));
  // The legal text's panel is at least 340 pixels wide, the version's at least 50, and the version
  // is right-aligned in its panel.
  statusLegal_->setMinimumWidth(340);
  statusLegal_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  statusVersion_ = new QLabel(statusBar_);
  statusVersion_->setObjectName(QStringLiteral("sStatusBar_Panel2"));
  statusVersion_->setMinimumWidth(50);
  statusVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statusBar_->addWidget(statusLegal_);
  statusBar_->addWidget(statusVersion_);

  // Entering any of these widgets counts as entering the background, which sets the help to the
  // logic's text for kBackground.
  backgroundParts_ = {banner_, help_, statusBar_};
  for (QWidget* part : backgroundParts_) part->installEventFilter(this);

  ApplyDesignTexts(this, lang::kFormMain);
  RefreshLanguageButton();  // the design leaves it blank, which would hide it
  setWindowTitle(QStringLiteral("Ostrel Disk Cleaner"));
  RefreshStatusBar();
  // The glyphs and their ink are set here once, and again on every AppearanceChanged from the skin
  // manager.
  RefreshAppearance();
  connect(&skins_, &SkinManager::AppearanceChanged, this, &MainWindowView::RefreshAppearance);
}

// Adds one tool button to the column with its glyph, records it in toolParts_ with the hover
// target for its tool, and makes its click emit ToolRequested with that tool. The quick-clear
// glyph and target set before the switch serve kQuickClear and any value the switch does not name.
GlyphButton* MainWindowView::AddToolButton(const char* name, settings::ToolWindow tool,
                                           QBoxLayout* column) {
  auto* button = new GlyphButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setFont(DesignFont(8, true));
  button->setIconSize(QSize(kToolGlyphSize, kToolGlyphSize));
  button->SetLayout(2, 20);
  button->setAutoDefault(false);
  button->setMinimumSize(369, 40);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(button);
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
  // The window's event filter sees this button's Enter events and maps them to the target recorded
  // in toolParts_.
  button->installEventFilter(this);
  toolParts_.append({button, target});
  connect(button, &QPushButton::clicked, this, [this, tool] { Q_EMIT ToolRequested(tool); });
  return button;
}

// Every banner button is kept in bannerButtons_, so RefreshAppearance gives each of them the
// banner's ink.
BannerButton* MainWindowView::AddBannerButton(const char* name, QSize least) {
  auto* button = new BannerButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(QSize(kSmallGlyphSize, kSmallGlyphSize));
  button->setMinimumSize(least);
  bannerButtons_ << button;
  return button;
}

// Takes the banner's current text colour as the ink of every banner button and redraws the glyphs
// of the four glyph buttons in that ink. The language button has no glyph here, and a name with no
// matching child is skipped.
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
  // The qualified name calls the free ApplyTexts with the logic's texts, not this method again;
  // the language button's caption is then set from LanguageButton.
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
  // The logic decides the help for the target, and the label shows whatever HelpLabel returns
  // afterwards.
  help_->setText(Text(logic_.HelpLabel()));
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    // Every tool part is checked against the watched widget. A widget that is neither a tool nor a
    // background part changes nothing.
    for (const auto& part : toolParts_) {
      if (part.first == watched) PointerEntered(part.second);
    }
    if (backgroundParts_.contains(static_cast<QWidget*>(watched))) {
      PointerEntered(app::HoverTarget::kBackground);
    }
  }
  // The filter never consumes the event; passing it to the base lets the watched widget handle
  // Enter as usual.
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

// The first close runs the close query and starts the fade. The fade's callback clears fading_ and
// calls close again, which skips the query because closeQueried_ is set, and then accepts. Close
// requests that arrive while fading are ignored. When FadeOut returns false, the window closes
// right after the query.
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
