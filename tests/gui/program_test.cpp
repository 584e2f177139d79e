// The program's start-up, main window and window openers, driven over scratch folders.
#include "gui/program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <map>

#include "fsutil/fakes.h"
#include "gui/link_label.h"
#include "gui/main_window_view.h"
#include "gui/message_window.h"
#include "gui_test_support.h"
#include "platform/ini_document.h"
#include "platform/services.h"
#include "support/build_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::gui {
namespace {

using ::ostrel::test::ScratchFolder;

// main constructs a QApplication, so the core instance can be cast to it.
QApplication& App() {
  return *static_cast<QApplication*>(QCoreApplication::instance());
}

// A German language file with a header and only a few numbered texts. Controls without a key here
// keep their English defaults.
constexpr char kGerman[] =
    "[FILE]\nNAME=Deutsch\nAUTHOR=Hans\nFLAG=5\nURL=https://example.org/hans\n"
    "[General]\n0=Annehmen\n"
    "[Main]\n0=Schnell aufraeumen\n1=Alles aufraeumen\n4=Hilfe schnell\n5=Hilfe alles\n"
    "8=Einstellungen\n14=Ueber\n"
    "[About]\n3=Uebersetzer:\n";
// Only a header and no texts, so choosing it shows the English defaults.
constexpr char kEnglish[] = "[FILE]\nNAME=English\nFLAG=1\n";

// One run of the program over a scratch program folder. Every window it shows modally is
// recorded, with whether the main window was on screen then, and handled by the script for its
// name (by default it is closed without OK).
class ProgramTest : public ::testing::Test {
 protected:
  // Every test gets two language files, an English licence only, both histories and a help page.
  // German's missing licence makes the About window fall back to English.
  ProgramTest() {
    scratch_.MakeFile("app/Langs/German.lng", kGerman);
    scratch_.MakeFile("app/Langs/English.lng", kEnglish);
    scratch_.MakeFile("app/Langs/English.lic", "The English licence.\n");
    scratch_.MakeFile("app/Langs/English.his", "The English history.\n");
    scratch_.MakeFile("app/Langs/German.his", "Die Geschichte.\n");
    scratch_.MakeFile("app/Help/index.html", "<html></html>");
    // The catcher lives for the whole process, so the addresses of earlier tests are dropped here.
    gui::test::ClearOpenedAddresses();
  }
  ~ProgramTest() override {
    // The program is destroyed before the windows are closed.
    program_.reset();
    gui::test::CloseAllWindows();
  }

  std::string AppDir() const { return scratch_ / "app"; }
  std::string ConfigIni() const { return scratch_ / "app/Config.ini"; }
  void WriteConfig(const std::string& text) { scratch_.MakeFile("app/Config.ini", text); }
  // Reads the file as it is on disk now; "<missing>" stands for an absent key.
  std::string ConfigValue(const char* section, const char* key) const {
    return platform::IniDocument(::ostrel::test::ReadFile(ConfigIni()))
        .ReadString(section, key, "<missing>");
  }

  // The program over the scratch program folder, or over `folders` when given.
  Program& Make(std::vector<std::string> arguments = {},
                std::optional<settings::ProgramFolders> folders = std::nullopt) {
    ProgramSetup setup;
    setup.folders.appDir = AppDir();
    setup.folders.dataDir = AppDir();
    setup.folders.settingsDir = AppDir();
    // When given, `folders` replaces all three program folders at once.
    if (folders) setup.folders = std::move(*folders);
    setup.arguments = std::move(arguments);
    setup.useFileManager = false;
    // The tools this test opens look only into the scratch folder, never at the machine.
    auto specialFolders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    // The temp folder ends in a slash and lies in the scratch folder.
    specialFolders->temp = scratch_.MakeFolder("temp") + "/";
    setup.specialFolders = std::move(specialFolders);
    // One fixed drive, the scratch "drive" folder, so no tool looks at the machine's real drives.
    setup.drives = std::make_unique<fsutil::test::FakeDrives>(std::vector<platform::DriveRoot>{
        {scratch_.MakeFolder("drive"), platform::DriveKind::kFixed}});
    // Every modal window is recorded, shown and handed to its script if one exists. A window still
    // open afterwards is rejected, so the result is Accepted only when a script pressed OK.
    setup.runModal = [this](QDialog& window) {
      opened_.push_back(window.objectName().toStdString());
      // program_ is still null while Program is being built, so a window opened then is recorded
      // as not opened over the main window.
      mainVisibleAtOpen_.push_back(program_ && program_->MainView() &&
                                   program_->MainView()->isVisible());
      window.show();
      gui::test::ProcessEvents();
      auto script = scripts_.find(window.objectName().toStdString());
      if (script != scripts_.end()) script->second(window);
      if (window.isVisible()) window.done(QDialog::Rejected);
      gui::test::ProcessEvents();
      return window.result();
    };
    program_ = std::make_unique<Program>(App(), std::move(setup));
    return *program_;
  }

  QString MainText(const char* control) {
    QObject* object = program_->MainView()->findChild<QObject*>(QString::fromLatin1(control));
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    return QStringLiteral("<none>");
  }

  void Enter(const char* control) {
    QWidget* widget = program_->MainView()->findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(widget, nullptr) << control;
    // Sent straight to the widget, as a mouse entering it would be; the help label reacts to this.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &enter);
  }

  // Selects the chooser's row of `stem` and presses OK.
  static void ChooseLanguage(QDialog& window, const QString& stem) {
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("sListView_Lang"));
    ASSERT_NE(list, nullptr);
    // Cleared first so only the row whose column 1 equals the stem is selected. If no row matches,
    // OK is pressed with nothing selected.
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      if (list->topLevelItem(i)->text(1) == stem) list->topLevelItem(i)->setSelected(true);
    }
    window.findChild<QPushButton*>(QStringLiteral("sButton_Ok"))->click();
  }

  ScratchFolder scratch_;
  std::unique_ptr<Program> program_;
  std::vector<std::string> opened_;
  std::vector<bool> mainVisibleAtOpen_;
  std::map<std::string, std::function<void(QDialog&)>> scripts_;
};

// The program as it runs from the build tree, whose data folders link to the sources: the
// first start offers every shipped language.
TEST_F(ProgramTest, FromTheBuildTreeTheChooserOffersEveryShippedLanguage) {
  std::unique_ptr<platform::FileSystem> fileSystem = platform::CreateNativeFileSystem();
  settings::ProgramFolders folders = settings::LocateProgramFolders(
      *fileSystem, {::ostrel::test::DesktopProgramDir(), false, "", ""});
  // The settings go to the scratch folder while the languages come from the build tree.
  folders.settingsDir = AppDir();  // the settings stay in the scratch folder
  QStringList offered;
  scripts_["Form_Lang"] = [&](QDialog& window) {
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("sListView_Lang"));
    // Only collects the offered rows; without OK the chooser is rejected and nothing is stored.
    for (int i = 0; i < list->topLevelItemCount(); ++i) offered << list->topLevelItem(i)->text(1);
  };
  Make({}, folders).Start();
  offered.sort();
  // Sorted, because the order of the list is not what is checked.
  EXPECT_EQ(offered, (QStringList{"English", "French", "German", "Russian", "Spanish"}));
}

TEST_F(ProgramTest, FirstStartAsksForTheLanguageBeforeTheMainWindowAndAppliesAndStoresIt) {
  // Starts true, so the check fails if the script never ran.
  bool germanPreselected = true;
  scripts_["Form_Lang"] = [&](QDialog& window) {
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("sListView_Lang"));
    germanPreselected = !list->selectedItems().isEmpty();
    ChooseLanguage(window, QStringLiteral("German"));
  };
  Program& program = Make();
  ASSERT_TRUE(program.Start());
  ASSERT_EQ(opened_, std::vector<std::string>{"Form_Lang"});
  // The chooser came before the main window was on screen.
  EXPECT_FALSE(mainVisibleAtOpen_[0]);
  EXPECT_FALSE(germanPreselected);  // nothing stored yet, so nothing preselected
  EXPECT_TRUE(program.MainView()->isVisible());
  EXPECT_EQ(ConfigValue("Main", "Lang"), "German");
  EXPECT_EQ(MainText("sBitBtn_QuickClear"), QStringLiteral("Schnell aufraeumen"));
  // The German file has no text for this button, so the English default shows.
  EXPECT_EQ(MainText("sBitBtn_EL"), QStringLiteral("Invalid shortcuts"));  // English default
  EXPECT_EQ(MainText("sSpeedButton_Lang"), QStringLiteral("Deutsch"));
  EXPECT_EQ(MainText("sSpeedButton_Config"), QStringLiteral("Einstellungen"));
  // The first start runs at the default skin and detail level 1.
  EXPECT_TRUE(program.Skins().Active());
  EXPECT_EQ(program.DetailLevel().Current(), 1);
}

TEST_F(ProgramTest, ChooserClosedWithoutOkKeepsTheDesignTextsAndStoresNothing) {
  Program& program = Make();
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(opened_, std::vector<std::string>{"Form_Lang"});
  // With no language applied, the texts the window was designed with stay.
  EXPECT_EQ(MainText("sBitBtn_QuickClear"), QString::fromUtf8("Быстрая очиска"));
  EXPECT_EQ(ConfigValue("Main", "Lang"), "<missing>");
  EXPECT_EQ(MainText("sSpeedButton_Lang").toStdString(), app::kNoLanguageCaption);
  Enter("sBitBtn_QuickClear");
  // Without a language the help label stays empty on hover.
  EXPECT_EQ(MainText("sLabel_Help"), QString());
}

TEST_F(ProgramTest, StoredLanguageIsAppliedWithoutTheChooser) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  ASSERT_TRUE(program.Start());
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(MainText("sBitBtn_FullClear"), QStringLiteral("Alles aufraeumen"));
  EXPECT_EQ(MainText("sStatusBar_Panel2").right(5), QStringLiteral("     "));
}

TEST_F(ProgramTest, HoverHelpFollowsTheToolButtonsAndTheBackgroundEmptiesIt) {
  WriteConfig("[Main]\nLang=German\n");
  Make().Start();
  Enter("sBitBtn_FullClear");
  EXPECT_EQ(MainText("sLabel_Help"), QStringLiteral("Hilfe alles"));
  // The settings button is not a tool button: hovering it leaves the help as it is.
  Enter("sSpeedButton_Config");  // another control leaves the help as it is
  EXPECT_EQ(MainText("sLabel_Help"), QStringLiteral("Hilfe alles"));
  Enter("sBitBtn_QuickClear");
  EXPECT_EQ(MainText("sLabel_Help"), QStringLiteral("Hilfe schnell"));
  // The logo, and later the status bar, count as background and empty the help.
  Enter("Image_Logo");
  EXPECT_EQ(MainText("sLabel_Help"), QString());
  Enter("sBitBtn_QuickClear");
  Enter("sStatusBar");
  EXPECT_EQ(MainText("sLabel_Help"), QString());
}

TEST_F(ProgramTest, ASwitchOpensItsToolAloneAndEndsTheProgramWithIt) {
  WriteConfig("[Skin]\nName=default\nLevelDetail=2\n[Main]\nLang=German\n");
  const struct {
    const char* argument;
    const char* window;
  } kCases[] = {
      {"qc", "Form_QuickClear"}, {"fc", "Form_FullClear"}, {"pp", "Form_PP"}, {"el", "Form_EL"}};
  for (const auto& c : kCases) {
    opened_.clear();
    Program& program = Make({c.argument, "el"});
    // Start returns false when a switch ran its tool, and the program then counts as ended.
    EXPECT_FALSE(program.Start()) << c.argument;
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(opened_, std::vector<std::string>{c.window});
    EXPECT_FALSE(mainVisibleAtOpen_.back());
    EXPECT_FALSE(program.MainView()->isVisible());
    // Reset per case, so each run is a fresh program over the same Config.ini.
    program_.reset();
  }
  // The main window's closing step never ran: the stored level stays.
  EXPECT_EQ(ConfigValue("Skin", "LevelDetail"), "2");
}

TEST_F(ProgramTest, AnythingButTheFourSwitchesOpensNothing) {
  WriteConfig("[Main]\nLang=German\n");
  // Only the exact lower-case switches count: upper case, unknown, empty and dashed arguments open
  // nothing.
  for (const char* argument : {"FC", "x", "", "-qc"}) {
    opened_.clear();
    Program& program = Make({argument});
    EXPECT_TRUE(program.Start()) << argument;
    EXPECT_TRUE(opened_.empty()) << argument;
    program_.reset();
  }
}

TEST_F(ProgramTest, ToolButtonsOpenTheirToolsWhichLeaveTheProgramRunning) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  for (const char* button :
       {"sBitBtn_QuickClear", "sBitBtn_FullClear", "sBitBtn_PP", "sBitBtn_EL"}) {
    program.MainView()->findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }
  EXPECT_EQ(opened_,
            (std::vector<std::string>{"Form_QuickClear", "Form_FullClear", "Form_PP", "Form_EL"}));
  EXPECT_FALSE(program.Ended());
  EXPECT_TRUE(program.MainView()->isVisible());
}

TEST_F(ProgramTest, ClosingTheMainWindowStoresTheSkinAndTheDetailLevel) {
  // An unknown skin and level 7: the level falls back to 0, and closing writes back the default
  // skin and that 0.
  WriteConfig("[Skin]\nName=NoSuchSkin\nLevelDetail=7\n[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  EXPECT_EQ(program.DetailLevel().Current(), 0);  // 7 is not applied
  program.MainView()->close();
  gui::test::ProcessEvents();
  EXPECT_FALSE(program.MainView()->isVisible());
  EXPECT_EQ(ConfigValue("Skin", "Name"), "default");
  EXPECT_EQ(ConfigValue("Skin", "LevelDetail"), "0");
}

TEST_F(ProgramTest, RefusedWriteAtExitIsShownAndTheWindowStillCloses) {
  // A folder in the place of Config.ini: no write can replace it, not even root's.
  scratch_.MakeFile("app/Config.ini/keep");
  Program& program = Make();
  program.Start();
  QString error;
  // The error box's text is captured; runModal then rejects the box.
  scripts_["ErrorBox"] = [&](QDialog& box) { error = static_cast<QMessageBox&>(box).text(); };
  program.MainView()->close();
  gui::test::ProcessEvents();
  EXPECT_EQ(error, QStringLiteral("Unable to write to ") + QString::fromStdString(ConfigIni()));
  EXPECT_FALSE(program.MainView()->isVisible());
}

TEST_F(ProgramTest, WebMenuHelpAndLinksOpenTheirAddresses) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  QMenu* menu = program.MainView()->InternetMenu();
  // The triggers give the order of the caught addresses: a mail address, then a web one, then the
  // help page.
  menu->findChild<QAction*>(QStringLiteral("N2"))->trigger();
  menu->findChild<QAction*>(QStringLiteral("N1"))->trigger();
  program.MainView()->findChild<QToolButton*>(QStringLiteral("sSpeedButton_Help"))->click();
  ASSERT_TRUE(gui::test::WaitUntil([] { return gui::test::Addresses().urls.size() == 3; }));
  const QStringList& urls = gui::test::Addresses().urls;
  EXPECT_TRUE(urls[0].startsWith(QStringLiteral("mailto:"))) << urls[0].toStdString();
  // Decoded first, because the subject reaches the catcher percent-encoded.
  EXPECT_TRUE(QUrl::fromPercentEncoding(urls[0].toUtf8())
                  .endsWith(QStringLiteral("?Subject=Ostrel Disk Cleaner ") +
                            QString::fromStdString(app::BuildVersionStrings().productVersion)))
      << urls[0].toStdString();
  EXPECT_TRUE(urls[1].startsWith(QStringLiteral("http")));
  // Help opens the app folder's Help/index.html as a local file address.
  EXPECT_EQ(urls[2],
            QUrl::fromLocalFile(QString::fromStdString(AppDir() + "/Help/index.html")).toString());
}

TEST_F(ProgramTest, AboutWindowShowsTheLanguagesTextsWithTheEnglishFallback) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  QString licence, history, title, translator, translatorAddress, version;
  scripts_["Form_About"] = [&](QDialog& window) {
    licence = window.findChild<QPlainTextEdit*>(QStringLiteral("sMemo_License"))->toPlainText();
    history = window.findChild<QPlainTextEdit*>(QStringLiteral("sMemo_History"))->toPlainText();
    title = window.windowTitle();
    auto* link = window.findChild<LinkLabel*>(QStringLiteral("sWebLabel_Translator"));
    translator = link->Caption();
    translatorAddress = link->Address();
    version = window.findChild<QLabel*>(QStringLiteral("sLabel_Version"))->text();
    link->SetOpener(nullptr);
    window.findChild<QPushButton*>(QStringLiteral("sButton_Ok"))->click();
  };
  program.MainView()->findChild<QToolButton*>(QStringLiteral("sSpeedButton_About"))->click();
  EXPECT_EQ(opened_, std::vector<std::string>{"Form_About"});
  // German has no licence file, so the English one is shown, while German's own history is used.
  EXPECT_EQ(licence.trimmed(), QStringLiteral("The English licence."));
  EXPECT_EQ(history.trimmed(), QStringLiteral("Die Geschichte."));
  EXPECT_EQ(title, QStringLiteral("Ueber"));
  EXPECT_EQ(translator, QStringLiteral("Hans"));
  EXPECT_EQ(translatorAddress, QStringLiteral("https://example.org/hans"));
  EXPECT_TRUE(version.startsWith(QStringLiteral("version ")));

  // Without any licence file the page says so.
  std::remove((AppDir() + "/Langs/English.lic").c_str());
  program.OpenAbout();
  EXPECT_EQ(licence.trimmed(), QStringLiteral("File not found."));
}

TEST_F(ProgramTest, LanguageButtonOpensTheChooserWithTheCurrentLanguagePreselected) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  QString preselected;
  scripts_["Form_Lang"] = [&](QDialog& window) {
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("sListView_Lang"));
    if (!list->selectedItems().isEmpty()) preselected = list->selectedItems().first()->text(1);
    ChooseLanguage(window, QStringLiteral("English"));
  };
  program.MainView()->findChild<QToolButton*>(QStringLiteral("sSpeedButton_Lang"))->click();
  EXPECT_EQ(preselected, QStringLiteral("German"));
  EXPECT_EQ(ConfigValue("Main", "Lang"), "English");
  EXPECT_EQ(MainText("sBitBtn_QuickClear"), QStringLiteral("Fast clearing"));
  EXPECT_EQ(MainText("sSpeedButton_Lang"), QStringLiteral("English"));
}

QRect AvailableArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// The main window at the left edge put the tool windows partly off the screen, centred on it.
TEST_F(ProgramTest, ToolWindowsOpenInTheMiddleOfTheDesktopWhereverTheMainWindowIs) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  const QRect area = AvailableArea();
  std::map<std::string, QRect> frames;
  // The width the frame adds to the client area; it sets the tolerance of the centring checks.
  std::map<std::string, int> borders;  // the frame's width beyond the client area
  for (const char* tool : {"Form_QuickClear", "Form_FullClear", "Form_PP", "Form_EL"}) {
    scripts_[tool] = [&](QDialog& window) {
      frames[window.objectName().toStdString()] = window.frameGeometry();
      borders[window.objectName().toStdString()] = window.frameGeometry().width() - window.width();
    };
  }
  // Main window at the desktop's left edge, then near its right edge: each time the tools must be
  // centred on the desktop.
  for (const QPoint mainAt : {QPoint(area.left(), 100), QPoint(area.right() - 200, 100)}) {
    frames.clear();
    program.MainView()->move(mainAt);
    // Each tool is recorded by its script and then rejected by runModal.
    for (settings::ToolWindow tool : settings::kToolWindows) program.OpenTool(tool);
    ASSERT_EQ(frames.size(), 4u);
    for (const auto& [name, frame] : frames) {
      EXPECT_TRUE(area.contains(frame)) << name << " at " << frame.x() << "," << frame.y();
      // Centred, give or take the frame that the window gets only when it is shown.
      const int leftGap = frame.left() - area.left(), rightGap = area.right() - frame.right();
      const int topGap = frame.top() - area.top(), bottomGap = area.bottom() - frame.bottom();
      // Horizontal gaps may differ by the border plus 1. With a border of 0 a gap of 10 left and
      // 11 right passes, and 10 and 12 fails.
      EXPECT_LE(std::abs(leftGap - rightGap), borders[name] + 1) << name;
      // Vertical gaps may differ by twice the border plus 1.
      EXPECT_LE(std::abs(topGap - bottomGap), 2 * borders[name] + 1) << name;
    }
  }
}

// A window centred on a main window that hangs off the screen is moved onto it.
TEST_F(ProgramTest, TheLanguageChooserAndTheAboutWindowStayOnTheScreen) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  const QRect area = AvailableArea();
  std::map<std::string, QRect> frames;
  for (const char* window : {"Form_Lang", "Form_About", "Form_Config"}) {
    scripts_[window] = [&frames](QDialog& shown) {
      frames[shown.objectName().toStdString()] = shown.frameGeometry();
    };
  }
  // First hanging 500 px off the left edge, then 200 px above the top near the right edge.
  for (const QPoint mainAt : {QPoint(area.left() - 500, 100), QPoint(area.right() - 100, -200)}) {
    frames.clear();
    program.MainView()->move(mainAt);
    program.OpenLanguageChooser();
    program.OpenAbout();
    program.OpenSettings();
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& [name, frame] : frames) {
      EXPECT_TRUE(area.contains(frame)) << name << " at " << frame.x() << "," << frame.y();
    }
  }
}

// Enter after a click on a link closed nothing and opened the link once more.
TEST_F(ProgramTest, EnterInTheAboutWindowClosesItAfterALinkWasClicked) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  bool stillOpen = true;
  scripts_["Form_About"] = [&](QDialog& window) {
    auto* link = window.findChild<LinkLabel*>(QStringLiteral("sWebLabel3"));
    ASSERT_NE(link, nullptr);
    // Clicked 4 px in, at half height, so the click lands on the link's text.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
    // The click itself opens one address.
    ASSERT_TRUE(gui::test::WaitUntil([] { return gui::test::Addresses().urls.size() == 1; }));
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    gui::test::ProcessEvents();
    stillOpen = window.isVisible();
  };
  program.OpenAbout();
  EXPECT_FALSE(stillOpen);
  // Still one address: Return closed the window and did not open the link again.
  EXPECT_EQ(gui::test::Addresses().urls.size(), 1);
}

// Qt's own dialogs and buttons speak the chosen language, and switch with it.
TEST_F(ProgramTest, QtsOwnTextsFollowTheLanguage) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Skipped when Qt's German translations are not installed, because the check needs them.
  if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_de.qm"))) {
    GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
  }
  auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  EXPECT_EQ(lookIn(), QStringLiteral("Suchen in:"));
  EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
  scripts_["Form_Lang"] = [](QDialog& window) {
    ChooseLanguage(window, QStringLiteral("English"));
  };
  program.OpenLanguageChooser();
  EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
  scripts_["Form_Lang"] = [](QDialog& window) { ChooseLanguage(window, QStringLiteral("German")); };
  program.OpenLanguageChooser();
  EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
  // Destroying the program takes its translators away, so the untranslated text returns.
  program_.reset();  // the program's translations go with it
  EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
}

// At level 0 (no skin) the status bar's text touched the window's left edge.
TEST_F(ProgramTest, TheStatusBarTextKeepsItsMarginAtEveryDetailLevel) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  for (int level : {0, 1, 2, 0}) {
    program.DetailLevel().Apply(level);
    gui::test::ProcessEvents();
    auto* text = program.MainView()->findChild<QLabel*>(QStringLiteral("sStatusBar_Panel1"));
    ASSERT_NE(text, nullptr);
    // The left edge of the text inside the main window: the label's contents rect mapped across,
    // plus its indent when that is positive.
    const int left = text->mapTo(program.MainView(), text->contentsRect().topLeft()).x() +
                     std::max(text->indent(), 0);
    // At least 4 px from the window's left edge at every level.
    EXPECT_GE(left, 4) << "level " << level;
  }
}

// Laid out by its texts and the style in force: in English the main window has its designed
// size and its banner buttons their designed places at every level, level 0 included, and going
// from one level to another leaves no gap: the status bar stays at the bottom, across the window.
TEST_F(ProgramTest, TheMainWindowKeepsItsDesignAtEveryDetailLevel) {
  // The layout follows the texts, so the real English language file from the sources is copied in.
  scratch_.MakeFile("app/Langs/English.lng",
                    ::ostrel::test::ReadFile(::ostrel::test::SourceDir() + "/Langs/English.lng"));
  WriteConfig("[Main]\nLang=English\n");
  Program& program = Make();
  program.Start();
  QWidget* main = program.MainView();
  // Centred on the desktop at its size for its texts, give or take the frame that the window
  // gets only when it is shown.
  const QRect area = AvailableArea();
  const QRect frame = main->frameGeometry();
  const int border = frame.width() - main->width();
  EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), border + 1);
  EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())),
            2 * border + 1);
  const struct {
    const char* name;
    QRect designed;
  } kDesign[] = {
      {"sSpeedButton_Lang", {474, 20, 119, 23}}, {"sSpeedButton_Config", {474, 45, 119, 33}},
      {"sSpeedButton_About", {474, 80, 33, 33}}, {"sSpeedButton_Help", {509, 80, 33, 33}},
      {"sSpeedButton_Inet", {544, 80, 49, 33}},  {"sBitBtn_QuickClear", {8, 136, 369, 40}},
      {"sBitBtn_PP", {8, 274, 369, 40}}};
  // The order goes up and down and ends at 0, so every change between levels is checked for gaps.
  for (int level : {1, 0, 2, 1, 0}) {
    program.DetailLevel().Apply(level);
    gui::test::ProcessEvents();
    // The designed client size, 600 by 335, at every level.
    EXPECT_EQ(main->size(), QSize(600, 335)) << "level " << level;
    for (const auto& control : kDesign) {
      auto* widget = main->findChild<QWidget*>(QString::fromLatin1(control.name));
      ASSERT_NE(widget, nullptr) << control.name;
      EXPECT_EQ(widget->geometry(), control.designed) << control.name << " level " << level;
    }
    // The help beside the buttons, as high as their column.
    auto* help = main->findChild<QWidget*>(QStringLiteral("sLabel_Help"));
    EXPECT_EQ(help->geometry(), QRect(392, 136, 200, 178)) << "level " << level;
    auto* status = main->findChild<QWidget*>(QStringLiteral("sStatusBar"));
    // 316 + 19 = 335, the window's height, and 600 wide: the status bar sits at the bottom across
    // the whole window.
    EXPECT_EQ(status->geometry(), QRect(0, 316, 600, 19)) << "level " << level;
  }
}

TEST_F(ProgramTest, TheMessageWindowExistsHidden) {
  WriteConfig("[Main]\nLang=German\n");
  Program& program = Make();
  program.Start();
  ASSERT_NE(program.MessageView(), nullptr);
  EXPECT_FALSE(program.MessageView()->isVisible());
  // The message window's title as the program sets it.
  EXPECT_EQ(program.MessageView()->windowTitle(), QStringLiteral("Ostrel Utilites"));
}

}  // namespace
}  // namespace ostrel::gui
