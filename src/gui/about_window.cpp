#include "gui/about_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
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
  setObjectName(QString::fromUtf8(lang::kFormAbout.data(), lang::kFormAbout.size()));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(layout_.DesignSize());

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setPixmap(ProgramIcon().pixmap(64, 64));
  layout_.Add(logo, QRect(8, 8, 64, 64));

  auto* product = new QLabel(this);
  product->setObjectName(QStringLiteral("sLabelFX1"));
  product->setFont(DesignFont(16, true));
  layout_.Add(product, QRect(84, 10, 366, 32), kAnchorLeft | kAnchorTop | kAnchorRight);
  auto* version = new QLabel(this);
  version->setObjectName(QStringLiteral("sLabel_Version"));
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout_.Add(version, QRect(84, 48, 366, 18), kAnchorLeft | kAnchorTop | kAnchorRight);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("sPageControl_About"));
  layout_.Add(pages_, QRect(8, 78, 442, 242), kAnchorLeft | kAnchorTop | kAnchorRight);

  auto* about = new QWidget;
  about->setObjectName(QStringLiteral("sTabSheet_About"));
  pages_->addTab(about, QString());
  const struct {
    const char* caption;
    const char* link;
  } kRows[] = {{"sLabel_Author", "sWebLabel1"},
               {"sLabel_Proger", "sWebLabel2"},
               {"sLabel_Site", "sWebLabel3"},
               {"sLabel_Translator", "sWebLabel_Translator"}};
  int y = 24;
  for (const auto& row : kRows) {
    auto* caption = new QLabel(about);
    caption->setObjectName(QString::fromLatin1(row.caption));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(caption, 8, y, 136, 20);
    auto* link = new LinkLabel(about);
    link->setObjectName(QString::fromLatin1(row.link));
    link->SetOpener(openAddress);
    // Room for the whole web address beside the captions.
    layout_.Add(link, QRect(150, y, 280, 20), kAnchorLeft | kAnchorTop | kAnchorRight);
    y += 32;
  }

  auto* licence = new QWidget;
  licence->setObjectName(QStringLiteral("sTabSheet_License"));
  pages_->addTab(licence, QString());
  auto* history = new QWidget;
  history->setObjectName(QStringLiteral("sTabSheet_History"));
  pages_->addTab(history, QString());
  auto* donate = new QWidget;
  donate->setObjectName(QStringLiteral("sTabSheet_Dotate"));
  pages_->addTab(donate, QString());
  Memo("sMemo_License", texts.licence, licence);
  Memo("sMemo_History", texts.history, history);

  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("sButton_Ok"));
  ok->setDefault(true);
  layout_.Add(ok, QRect(344, 326, 106, 25), kAnchorTop | kAnchorRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  ApplyDesignTexts(this, lang::kFormAbout);
  // What the window is built with (its creation step).
  pages_->setCurrentIndex(0);
  version->setText(Text(texts.versionLabel));
  product->setText(Text(texts.productName));
  const struct {
    const char* name;
    const std::string& caption;
  } kMailLinks[] = {{"sWebLabel1", texts.authorName}, {"sWebLabel2", texts.programmerName}};
  for (const auto& mail : kMailLinks) {
    auto* link = findChild<LinkLabel*>(QString::fromLatin1(mail.name));
    link->SetCaption(Text(mail.caption));
    link->SetAddress(Text(texts.mailLink));
  }
  auto* site = findChild<LinkLabel*>(QStringLiteral("sWebLabel3"));
  site->SetCaption(Text(texts.webAddress));
  site->SetAddress(Text(texts.webAddress));
}

void AboutWindow::showEvent(QShowEvent* event) {
  OstrelDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (applyLanguage_) ApplyTexts(this, applyLanguage_());
  FitWidthToTabs(*pages_, layout_);
}

}  // namespace ostrel::gui
