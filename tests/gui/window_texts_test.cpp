// Every window in every shipped language: each text fits its control, and each control that
// takes keyboard focus has an accessible name. The windows are shown offscreen over the
// repository's own language files and skins; the tools look only into a scratch folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include "fsutil/fakes.h"
#include "gui/main_window_view.h"
#include "gui/program.h"
#include "gui_test_support.h"
#include "support/build_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::gui {
namespace {

QApplication& App() {
  return *static_cast<QApplication*>(QCoreApplication::instance());
}

QString PlainText(const QString& text) {
  QString plain = text;
  if (Qt::mightBeRichText(plain)) {
    QTextDocument document;
    document.setHtml(plain);
    plain = document.toPlainText();
  }
  plain.remove(QLatin1Char('&'));  // mnemonics are not drawn
  return plain;
}

// Whether `widget` is part of what `window` shows: nothing between them is hidden. The pages
// of a tab widget are looked at one by one (WindowTextsTest::Check).
bool Shown(const QWidget* widget, const QWidget* window) {
  for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
    if (w->isHidden()) return false;
  }
  return true;
}

QString Name(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

// The texts of `widget` that do not fit, each as "name: text (needs N, has M)".
void CheckFit(QWidget* widget, QStringList& problems) {
  auto report = [&](const QString& text, int needed, int available) {
    if (needed > available) {
      problems << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                      .arg(Name(widget), text)
                      .arg(needed)
                      .arg(available);
    }
  };
  const QFontMetrics metrics = widget->fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    const QString text = PlainText(label->text());
    if (text.isEmpty()) return;
    if (label->wordWrap()) {
      report(text, label->heightForWidth(label->width()), label->height());
    } else {
      for (const QString& line : text.split(QLatin1Char('\n'))) {
        report(line, metrics.horizontalAdvance(line), label->contentsRect().width());
      }
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    const QString text = PlainText(button->text());
    if (text.isEmpty()) return;
    auto* tool = qobject_cast<QToolButton*>(widget);
    if (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
        !tool->icon().isNull()) {
      return;  // the text is the tooltip's, not drawn
    }
    const QSize hint = button->sizeHint();
    report(text, hint.width(), button->width());
    if (button->hasHeightForWidth()) {
      report(text, button->heightForWidth(button->width()), button->height());
    }
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    const QString text = PlainText(group->title());
    if (!text.isEmpty()) report(text, metrics.horizontalAdvance(text) + 16, group->width());
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    // The tab bar's wish is every tab whole, side by side (else it scrolls or elides).
    report(QStringLiteral("tabs"), tabs->tabBar()->sizeHint().width(), tabs->width());
  } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
    const QAbstractItemModel* model = header->model();
    if (model == nullptr || header->orientation() != Qt::Horizontal) return;
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
      const QString text = model->headerData(i, Qt::Horizontal).toString();
      if (text.isEmpty()) continue;
      // The header's own font and a margin each side, as the style draws a section.
      const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      report(text, header->fontMetrics().horizontalAdvance(text) + 2 * margin,
             header->sectionSize(i));
    }
  }
}

void CheckAccessibleName(QWidget* widget, QStringList& problems) {
  if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled()) return;
  if (qobject_cast<QTabBar*>(widget) != nullptr) return;  // named by its tabs
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
    problems << QStringLiteral("%1: no accessible name").arg(Name(widget));
  }
}

QStringList Problems(QWidget* window) {
  QStringList problems;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    if (!Shown(widget, window) || widget->window() != window) continue;
    CheckFit(widget, problems);
    CheckAccessibleName(widget, problems);
  }
  return problems;
}

std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> stems;
  for (const QString& file : QDir(QString::fromStdString(::ostrel::test::SourceDir() + "/Langs"))
                                 .entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
    stems.push_back(QFileInfo(file).completeBaseName().toStdString());
  }
  return stems;
}

class WindowTextsTest : public ::testing::TestWithParam<std::string> {
 protected:
  ~WindowTextsTest() override {
    program_.reset();
    test::CloseAllWindows();
  }

  // Starts the program in the language and checks every window it opens.
  void Run(const std::function<void(Program&)>& open) {
    scratch_.MakeFile("settings/Config.ini", "[Main]\nLang=" + GetParam() + "\n");
    ProgramSetup setup;
    setup.folders.appDir = ::ostrel::test::SourceDir();
    setup.folders.dataDir = ::ostrel::test::SourceDir();
    setup.folders.settingsDir = scratch_ / "settings";
    setup.useFileManager = false;
    auto specialFolders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    specialFolders->temp = scratch_.MakeFolder("temp") + "/";
    // Rows for the lists: Quick clear lists the temporary folder when it opens.
    scratch_.MakeFile("temp/a rather long name of a temporary file, as downloads have.tmp", "x");
    scratch_.MakeFile("temp/sub/b.log", "12345");
    setup.specialFolders = std::move(specialFolders);
    setup.drives = std::make_unique<fsutil::test::FakeDrives>(std::vector<platform::DriveRoot>{
        {scratch_.MakeFolder("drive"), platform::DriveKind::kFixed}});
    setup.runModal = [this](QDialog& window) {
      window.show();
      test::ProcessEvents();
      Check(&window);
      window.done(QDialog::Rejected);
      test::ProcessEvents();
      return window.result();
    };
    program_ = std::make_unique<Program>(App(), std::move(setup));
    ASSERT_TRUE(program_->Start());
    test::ProcessEvents();
    open(*program_);
  }

  // Checks what `window` shows, each page of its tab widgets in turn: a page is laid out when
  // it is shown.
  void Check(QWidget* window) {
    QStringList problems = Problems(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
      const int shown = tabs->currentIndex();
      for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        test::ProcessEvents();
        problems << Problems(window);
      }
      tabs->setCurrentIndex(shown);
    }
    problems.removeDuplicates();
    for (const QString& problem : problems) {
      ADD_FAILURE() << GetParam() << " " << Name(window).toStdString() << ": "
                    << problem.toStdString();
    }
  }

  ostrel::test::ScratchFolder scratch_;
  std::unique_ptr<Program> program_;
};

// Each shipped skin at each detail level: the platform's style at level 0, the skin's above.
void InEveryAppearance(Program& program, const std::function<void(const std::string&)>& check) {
  for (const char* skin : {"default", "Daylight", "Midnight"}) {
    program.Skins().SetSkinName(QString::fromLatin1(skin));
    for (int level : {0, 1, 2}) {
      program.DetailLevel().Apply(level);
      test::ProcessEvents();
      check(std::string(skin) + " level " + std::to_string(level));
    }
  }
}

// With each tool's help shown too, as the pointer over its button shows it.
TEST_P(WindowTextsTest, MainWindow) {
  Run([this](Program& program) {
    QWidget* main = program.MainView();
    InEveryAppearance(program, [this, main](const std::string& appearance) {
      SCOPED_TRACE(appearance);
      Check(main);
      for (const char* tool :
           {"sBitBtn_QuickClear", "sBitBtn_FullClear", "sBitBtn_EL", "sBitBtn_PP"}) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(main->findChild<QWidget*>(QString::fromLatin1(tool)), &enter);
        Check(main);
      }
    });
  });
}
TEST_P(WindowTextsTest, LanguageChooser) {
  Run([](Program& program) { program.OpenLanguageChooser(); });
}
TEST_P(WindowTextsTest, SettingsWindow) {
  Run([](Program& program) {
    InEveryAppearance(program, [&program](const std::string& appearance) {
      SCOPED_TRACE(appearance);
      program.OpenSettings();
    });
  });
}
TEST_P(WindowTextsTest, AboutWindow) {
  Run([](Program& program) { program.OpenAbout(); });
}
TEST_P(WindowTextsTest, ToolWindows) {
  Run([](Program& program) {
    for (settings::ToolWindow tool :
         {settings::ToolWindow::kQuickClear, settings::ToolWindow::kFullClear,
          settings::ToolWindow::kEmptyFolders, settings::ToolWindow::kInvalidShortcuts}) {
      program.OpenTool(tool);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, WindowTextsTest, ::testing::ValuesIn(ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace ostrel::gui
