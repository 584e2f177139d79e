/*
 * Builds the about dialog in code. A header holds the icon, the product name and the version;
 * below it are tabs for the authors' links, the licence, the history and donations, and then an OK
 * button. Widgets start with object names and empty texts, and the constructor then sets the texts
 * taken from AboutTexts. On the first show the language's texts are applied once more, the tab
 * bar's font is pinned, and the layout is activated so that the fixed-size window fits the new
 * texts.
 */
#include "gui/about_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/link_label.h"
#include "gui/resources.h"
#include "gui/text_binding.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Gives `page` a layout holding a single read-only, wrapping text box; the page becomes the parent
// of both the layout and the box.
QPlainTextEdit* Memo(const char* name, const std::string& text, QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* memo = new QPlainTextEdit(page);
  layout->addWidget(memo);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setContextMenuPolicy(Qt::NoContextMenu);  // the empty pop-up menu: no menu at all
  memo->setPlainText(Text(text));
  return memo;
}

}  // namespace

AboutWindow::AboutWindow(const lang::AboutTexts& texts,
                         std::function<void(const QString&)> openAddress,
                         std::function<std::vector<lang::TextAssignment>()> applyLanguage,
                         SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent), applyLanguage_(std::move(applyLanguage)) {
  // The object names set throughout are how findChild below finds the link labels again.
  setObjectName(QString::fromUtf8(lang::kFormAbout.data(), lang::kFormAbout.size()));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The window is as large as its texts need, at least its designed 458 x 358 pixels.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(6);
  // With SetFixedSize the window always takes the layout's size hint, so the user cannot resize it
  // and it grows with longer texts.
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setPixmap(ProgramIcon().pixmap(64, 64));
  logo->setFixedSize(64, 64);
  auto* product = new QLabel(this);
  product->setObjectName(QStringLiteral("sLabelFX1"));
  product->setFont(DesignFont(16, true));
  product->setMinimumHeight(32);
  auto* version = new QLabel(this);
  version->setObjectName(QStringLiteral("sLabel_Version"));
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* names = new QVBoxLayout;
  names->addWidget(product);
  names->addWidget(version);
  auto* head = new QHBoxLayout;
  head->setSpacing(12);
  head->addWidget(logo, 0, Qt::AlignTop);
  head->addLayout(names, 1);
  column->addLayout(head);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("sPageControl_About"));
  // This minimum keeps the window at least its designed size even when every text is short.
  pages_->setMinimumSize(442, 242);
  // Every tab title whole: the window grows with them rather than scrolling them.
  pages_->setUsesScrollButtons(false);
  column->addWidget(pages_, 1);

  auto* about = new QWidget;
  about->setObjectName(QStringLiteral("sTabSheet_About"));
  // Every tab starts with an empty title; the titles come only from the texts applied later by
  // object name.
  pages_->addTab(about, QString());
  // Each pair is a caption and a link in one grid row; row y of the grid is the pair's index.
  const struct {
    const char* caption;
    const char* link;
  } kRows[] = {{"sLabel_Author", "sWebLabel1"},
               {"sLabel_Proger", "sWebLabel2"},
               {"sLabel_Site", "sWebLabel3"},
               {"sLabel_Translator", "sWebLabel_Translator"}};
  auto* rows = new QGridLayout(about);
  rows->setContentsMargins(8, 24, 8, 8);
  rows->setHorizontalSpacing(6);
  rows->setVerticalSpacing(12);
  int y = 0;
  for (const auto& row : kRows) {
    auto* caption = new QLabel(about);
    caption->setObjectName(QString::fromLatin1(row.caption));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setMinimumSize(136, 20);
    auto* link = new LinkLabel(about);
    link->setObjectName(QString::fromLatin1(row.link));
    // Every link opens its address through the same `openAddress` callback.
    link->SetOpener(openAddress);
    link->setMinimumSize(280, 20);  // room for the whole web address beside the captions
    rows->addWidget(caption, y, 0);
    rows->addWidget(link, y, 1);
    ++y;
  }
  rows->setColumnStretch(1, 1);
  // A stretching row below the last pair keeps the four rows at the top of the page.
  rows->setRowStretch(y, 1);

  auto* licence = new QWidget;
  licence->setObjectName(QStringLiteral("sTabSheet_License"));
  pages_->addTab(licence, QString());
  auto* history = new QWidget;
  history->setObjectName(QStringLiteral("sTabSheet_History"));
  pages_->addTab(history, QString());
  auto* donate = new QWidget;
  donate->setObjectName(QStringLiteral("sTabSheet_Dotate"));
  pages_->addTab(donate, QString());
  // Only the licence and history pages get a text box; the donation page is left without content
  // here.
  Memo("sMemo_License", texts.licence, licence);
  Memo("sMemo_History", texts.history, history);

  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("sButton_Ok"));
  ok->setDefault(true);
  ok->setMinimumSize(106, 25);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  column->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  ApplyDesignTexts(this, lang::kFormAbout);
  // What the window is built with (its creation step).
  pages_->setCurrentIndex(0);
  // These texts are set after the design texts, so they are the ones that show.
  version->setText(Text(texts.versionLabel));
  product->setText(Text(texts.productName));
  const struct {
    const char* name;
    const std::string& caption;
  } kMailLinks[] = {{"sWebLabel1", texts.authorName}, {"sWebLabel2", texts.programmerName}};
  for (const auto& mail : kMailLinks) {
    // Both names were created in the kRows loop above, so findChild finds each label.
    auto* link = findChild<LinkLabel*>(QString::fromLatin1(mail.name));
    link->SetCaption(Text(mail.caption));
    // The author and programmer links both open the same mail address and differ only in their
    // captions.
    link->SetAddress(Text(texts.mailLink));
  }
  auto* site = findChild<LinkLabel*>(QStringLiteral("sWebLabel3"));
  site->SetCaption(Text(texts.webAddress));
  // The site link shows its own address as its caption.
  site->SetAddress(Text(texts.webAddress));
}

void AboutWindow::showEvent(QShowEvent* event) {
  OstrelDialog::showEvent(event);
  // Texts are applied only on the first show; later shows keep them.
  if (shownOnce_) return;
  shownOnce_ = true;
  // An empty callback skips the language step.
  if (applyLanguage_) ApplyTexts(this, applyLanguage_());
  // The tab titles in the window's own font, not one inherited from a style sheet.
  QFont font = this->font();
  // Marking every property as resolved keeps the tab bar's font from being replaced through
  // inheritance.
  font.setResolveMask(QFont::AllPropertiesResolved);
  pages_->tabBar()->setFont(font);
  // Wider texts widen the window on both sides before it is drawn (OstrelDialog::resizeEvent).
  layout()->activate();
}

}  // namespace ostrel::gui
