// The settings window over a scratch program folder: what it shows, its previews, and what OK,
// Cancel and the close box write or take back.
#include "gui/settings_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <map>

#include "fsutil/fakes.h"
#include "gui/program.h"
#include "gui_test_support.h"
#include "platform/ini_document.h"
#include "support/build_paths.h"
#include "support/scratch_folder.h"

namespace ostrel::gui {
namespace {

using ::ostrel::test::ScratchFolder;

// One skin text serves twice, as the single-file skin Teal and as the folder skin Other;
// ShowsTheStoredSettingsOnTheFirstPage expects the list to read default, Other and Teal.
constexpr char kSkin[] = "[Colors]\nWindow=#203040\n[Style]\nQWidget { color: @Window; }\n";

// Each test writes its own Config.ini, starts a Program over the scratch folder and then drives
// every modal window the program opens through scripts_, keyed by the window's objectName.
class SettingsWindowTest : public ::testing::Test {
 protected:
  SettingsWindowTest() {
    // Key 8 of the Config section is the text that
    // EditingTheExclusionListShowsTheNoteOnceAndAddsChosenFolders expects in the note shown before
    // the exclusion list becomes editable.
    scratch_.MakeFile("app/Langs/English.lng",
                      "[FILE]\nNAME=English\n[Config]\n8=You may edit now.\n");
    scratch_.MakeFile("app/Skins/Teal.asz", kSkin);
    scratch_.MakeFile("app/Skins/Other/Options.dat", kSkin);
  }
  // The Program is destroyed first, and only then are the remaining top-level windows closed.
  ~SettingsWindowTest() override {
    program_.reset();
    gui::test::CloseAllWindows();
  }

  // The app folder is also the data and settings folder, so Config.ini and ignore.ini are both
  // read and written under app.
  std::string AppDir() const { return scratch_ / "app"; }
  std::string ConfigIni() const { return scratch_ / "app/Config.ini"; }
  std::string ConfigText() const { return ::ostrel::test::ReadFile(ConfigIni()); }
  // Rereads the file on every call, so it sees only what the program has written so far. An absent
  // key comes back as "<missing>" rather than an empty string.
  std::string Value(const char* section, const char* key) const {
    return platform::IniDocument(ConfigText()).ReadString(section, key, "<missing>");
  }

  // The configuration must be on disk before Start, because the program reads it as it starts.
  Program& Start(const std::string& config) {
    scratch_.MakeFile("app/Config.ini", config);
    ProgramSetup setup;
    setup.folders.appDir = AppDir();
    setup.folders.dataDir = AppDir();
    setup.folders.settingsDir = AppDir();
    setup.useFileManager = false;
    // The machine's special folders as the tests set them, none of them the real ones.
    auto specialFolders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    // These paths come back as checkbox hints in the locations test. History, Cookies and Recent
    // get no value, so their boxes are shown disabled.
    specialFolders->temp = scratch_ / "temp";
    specialFolders->systemTemp = scratch_ / "var/tmp";
    specialFolders->userValues = {{"Cache", scratch_ / "cache"}, {"Trash", scratch_ / "Trash"}};
    setup.specialFolders = std::move(specialFolders);
    // Stands in for the modal loop. The hook records the name, shows the window, runs its script
    // if one exists, and rejects the window if it is still visible afterwards. A window with no
    // script is therefore left as by Cancel, and the return value is whatever result the window
    // ended with.
    setup.runModal = [this](QDialog& window) {
      opened_.push_back(window.objectName().toStdString());
      window.show();
      gui::test::ProcessEvents();
      auto script = scripts_.find(window.objectName().toStdString());
      if (script != scripts_.end()) script->second(window);
      if (window.isVisible()) window.done(QDialog::Rejected);
      gui::test::ProcessEvents();
      return window.result();
    };
    // Program needs a QApplication, but QCoreApplication::instance returns the base type, so the
    // cast relies on the test binary having created a QApplication.
    program_ = std::make_unique<Program>(*static_cast<QApplication*>(QCoreApplication::instance()),
                                         std::move(setup));
    program_->Start();
    return *program_;
  }

  template <typename T>
  static T* Find(QDialog& window, const char* name) {
    // A missing child is reported with its name as a non-fatal failure, and the null pointer is
    // returned to the caller.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // setCurrentItem alone does not emit itemClicked, so the signal is emitted by hand to reach
  // whatever the window connects to a click. The ASSERT leaves this helper early unless exactly
  // one row matches.
  static void ClickSkin(QDialog& window, const QString& name) {
    auto* list = Find<QListWidget>(window, "sListBox_Skin");
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items.first());
    Q_EMIT list->itemClicked(items.first());
  }
  static void Press(QDialog& window, const char* button) {
    Find<QAbstractButton>(window, button)->click();
  }

  ScratchFolder scratch_;
  // Set by Start. Tests that start several programs in turn reset it between them.
  std::unique_ptr<Program> program_;
  // Holds the name of every window passed to runModal, in the order it was opened, across the
  // whole test.
  std::vector<std::string> opened_;
  // Scripts stay in place after they run, so a window opened again runs the same script again.
  std::map<std::string, std::function<void(QDialog&)>> scripts_;
};

// Teal at level 1 in English, with nothing stored for the QC and EL pages.
constexpr char kStored[] = "[Skin]\nName=Teal\nLevelDetail=1\n[Main]\nLang=English\n";

TEST_F(SettingsWindowTest, ShowsTheStoredSettingsOnTheFirstPage) {
  // The stored lines end in CRLF, but the memo is expected to hold them joined by a plain newline,
  // with no trailing line break.
  scratch_.MakeFile("app/ignore.ini", "/home/*/keep\r\n/srv/data\r\n");
  // WindowsTempDir and ProgramsAllUsers are not stored, yet their boxes are expected checked.
  // StyleTable=1 selects the second radio item, and LevelDetail=2 checks the level 2 button.
  Program& program = Start(
      "[Skin]\nName=Teal\nLevelDetail=2\n[Main]\nLang=English\nStyleTable=1\n"
      "[QC]\nTempDir=0\nCookies=1\n[EL]\nDesktopAllUsers=0\n");
  std::map<std::string, bool> checks;
  QStringList skins;
  QString selectedSkin, ignoreText, title;
  bool level2 = false, listStyle = false, readOnly = false;
  int page = -1;
  scripts_["Form_Config"] = [&](QDialog& window) {
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
      checks[box->objectName().toStdString()] = box->isChecked();
    }
    auto* list = Find<QListWidget>(window, "sListBox_Skin");
    for (int i = 0; i < list->count(); ++i) skins << list->item(i)->text();
    if (!list->selectedItems().isEmpty()) selectedSkin = list->selectedItems().first()->text();
    level2 = Find<QToolButton>(window, "sSpeedButton_DetailLevel2")->isChecked();
    listStyle = Find<QRadioButton>(window, "sRadioGroup_StyleTable_Item1")->isChecked();
    ignoreText = Find<QPlainTextEdit>(window, "sMemo_IgnorList")->toPlainText();
    readOnly = Find<QPlainTextEdit>(window, "sMemo_IgnorList")->isReadOnly();
    page = Find<QTabWidget>(window, "sPageControl_Options")->currentIndex();
    title = window.windowTitle();
  };
  program.OpenSettings();
  EXPECT_EQ(opened_, std::vector<std::string>{"Form_Config"});
  // The window opens on page 0 even though other pages exist.
  EXPECT_EQ(page, 0);
  EXPECT_EQ(title, QStringLiteral("Config"));
  EXPECT_EQ(skins, (QStringList{"default", "Other", "Teal"}));
  EXPECT_EQ(selectedSkin, QStringLiteral("Teal"));
  EXPECT_TRUE(level2);
  EXPECT_TRUE(listStyle);
  EXPECT_FALSE(checks["sCheckBox_TempDir"]);
  EXPECT_TRUE(checks["sCheckBox_WindowsTempDir"]);
  EXPECT_TRUE(checks["sCheckBox_Cookies"]);
  EXPECT_FALSE(checks["sCheckBox_DesktopAllUsers"]);
  EXPECT_TRUE(checks["sCheckBox_ProgramsAllUsers"]);
  EXPECT_EQ(ignoreText, QStringLiteral("/home/*/keep\n/srv/data"));
  EXPECT_TRUE(readOnly);
}

// Each pass previews level 2 and the skin Other, then leaves by one of three routes. Afterwards
// the level, the skin and the file must all be as before, and no ignore.ini may appear.
TEST_F(SettingsWindowTest, PreviewsAreTakenBackWithoutOkAndNothingIsWritten) {
  Program& program = Start(kStored);
  const std::string before = ConfigText();
  for (const char* leave : {"cancel", "close box", "escape"}) {
    // The lambda is replaced on each pass, and it captures leave by reference, which is valid for
    // that pass's OpenSettings call.
    scripts_["Form_Config"] = [&](QDialog& window) {
      Press(window, "sSpeedButton_DetailLevel2");
      // A preview applies at once, before OK: level 2 switches on the glowing effect.
      EXPECT_TRUE(program.Skins().Effect(SkinEffect::kGlowing));
      EXPECT_EQ(program.DetailLevel().Current(), 2);
      ClickSkin(window, QStringLiteral("Other"));
      EXPECT_EQ(program.Skins().SkinName(), QStringLiteral("Other"));
      Find<QCheckBox>(window, "sCheckBox_Cookies")->setChecked(true);
      if (std::string(leave) == "cancel") Press(window, "sBitBtn_Cancel");
      if (std::string(leave) == "close box") window.close();
      if (std::string(leave) == "escape") window.reject();
    };
    program.OpenSettings();
    EXPECT_EQ(program.DetailLevel().Current(), 1) << leave;
    // Returning to level 1 keeps skinning on.
    EXPECT_TRUE(program.Skins().Active());
    EXPECT_FALSE(program.Skins().Effect(SkinEffect::kGlowing));
    EXPECT_EQ(program.Skins().SkinName(), QStringLiteral("Teal")) << leave;
    EXPECT_EQ(ConfigText(), before) << leave;
    EXPECT_FALSE(::ostrel::test::Exists(scratch_ / "app/ignore.ini"));
  }
}

// On OK every key is written to the file, and the previewed skin stays in use, although its name
// is not stored yet.
TEST_F(SettingsWindowTest, OkWritesEverySettingInOrderAndKeepsThePreviewedSkin) {
  Program& program = Start(kStored);
  scripts_["Form_Config"] = [&](QDialog& window) {
    ClickSkin(window, QStringLiteral("Other"));
    Press(window, "sSpeedButton_DetailLevel0");
    Find<QCheckBox>(window, "sCheckBox_History")->setChecked(false);
    Find<QCheckBox>(window, "sCheckBox_DesktopCurrentUser")->setChecked(false);
    Find<QRadioButton>(window, "sRadioGroup_StyleTable_Item1")->setChecked(true);
    Press(window, "sBitBtn_Ok");
  };
  program.OpenSettings();
  EXPECT_EQ(program.Skins().SkinName(), QStringLiteral("Other"));
  // Level 0 switches skinning off while the skin name is kept.
  EXPECT_FALSE(program.Skins().Active());
  EXPECT_EQ(Value("Skin", "Name"), "Teal");  // the skin name is stored at exit only
  EXPECT_EQ(Value("Skin", "LevelDetail"), "0");
  EXPECT_EQ(Value("Main", "StyleTable"), "1");
  EXPECT_EQ(Value("QC", "History"), "0");
  // Neither key was in kStored, and neither box was touched. Cookies comes out 0 and
  // ProgramsCurrentUser 1, straight from how the boxes were shown.
  EXPECT_EQ(Value("QC", "Cookies"), "0");
  EXPECT_EQ(Value("EL", "DesktopCurrentUser"), "0");
  EXPECT_EQ(Value("EL", "ProgramsCurrentUser"), "1");
  // The keys in the order written.
  const std::string text = ConfigText();
  const char* kOrder[] = {"TempDir=",
                          "WindowsTempDir=",
                          "Cache=",
                          "History=",
                          "Cookies=",
                          "Recent=",
                          "ProgramsCurrentUser=",
                          "ProgramsAllUsers=",
                          "DesktopCurrentUser=",
                          "DesktopAllUsers="};
  // find returns the first occurrence, and TempDir= also matches inside WindowsTempDir=. The check
  // therefore passes only if the plain TempDir= line comes first. last starts at 0, and the
  // sections written ahead of these keys put the first one past position 0.
  std::size_t last = 0;
  for (const char* key : kOrder) {
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
  // ignore.ini is made even for an empty list.
  EXPECT_TRUE(::ostrel::test::Exists(scratch_ / "app/ignore.ini"));
  // An empty list still gives an existing file of zero bytes, not a missing one.
  EXPECT_EQ(::ostrel::test::ReadFile(scratch_ / "app/ignore.ini"), "");
}

// The Trash choices and the age limits: shown as stored, written on OK; 0 reads "no limit".
TEST_F(SettingsWindowTest, TrashAndAgeLimitControlsShowAndWriteTheirSettings) {
  // QC and FC each keep their own MinAgeDays. The test sets both to different values, so a swapped
  // spin box would show up.
  Program& program = Start(
      "[Skin]\nName=Teal\nLevelDetail=1\n[Main]\nLang=English\nUseTrash=1\n"
      "[QC]\nTrash=1\nMinAgeDays=0\n[FC]\nMinAgeDays=45\n");
  bool useTrash = false, trash = false;
  int qcAge = -1, fcAge = -1;
  QString qcShown, hint;
  scripts_["Form_Config"] = [&](QDialog& window) {
    useTrash = Find<QCheckBox>(window, "sCheckBox_UseTrash")->isChecked();
    trash = Find<QCheckBox>(window, "sCheckBox_Trash")->isChecked();
    auto* qc = Find<QSpinBox>(window, "sSpinEdit_QCMinAge");
    auto* fc = Find<QSpinBox>(window, "sSpinEdit_FCMinAge");
    qcAge = qc->value();
    fcAge = fc->value();
    // text() is read rather than value(), because at 0 the box shows the words no limit instead of
    // a number.
    qcShown = qc->text();
    hint = Find<QCheckBox>(window, "sCheckBox_UseTrash")->toolTip();
    Find<QCheckBox>(window, "sCheckBox_UseTrash")->setChecked(false);
    Find<QCheckBox>(window, "sCheckBox_Trash")->setChecked(false);
    qc->setValue(7);
    // Setting FC to 0 checks that zero is written as 0 and not dropped as "no limit".
    fc->setValue(0);
    Press(window, "sBitBtn_Ok");
  };
  program.OpenSettings();
  EXPECT_TRUE(useTrash);
  EXPECT_TRUE(trash);
  EXPECT_EQ(qcAge, 0);
  EXPECT_EQ(fcAge, 45);
  EXPECT_EQ(qcShown, QStringLiteral("no limit"));
  EXPECT_FALSE(hint.isEmpty());
  EXPECT_EQ(Value("Main", "UseTrash"), "0");
  EXPECT_EQ(Value("QC", "Trash"), "0");
  EXPECT_EQ(Value("QC", "MinAgeDays"), "7");
  EXPECT_EQ(Value("FC", "MinAgeDays"), "0");
}

// A location this machine keeps no folder for (here the history and cookies, as on Linux) is
// shown disabled with the reason as its hint, and keeps its setting; every other one names in
// its hint the folders it clears.
TEST_F(SettingsWindowTest, LocationsWithoutAFolderAreDisabledWithTheReasonAndKeepTheirSetting) {
  // History=1 is stored although this machine has no history folder. After OK it must still read
  // 1: the disabled box keeps the stored value rather than writing an unchecked one.
  Program& program =
      Start("[Skin]\nName=Teal\nLevelDetail=1\n[Main]\nLang=English\n[QC]\nHistory=1\nCookies=0\n");
  std::map<std::string, std::pair<bool, QString>> shown;
  scripts_["Form_Config"] = [&](QDialog& window) {
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
      shown[box->objectName().toStdString()] = {box->isEnabled(), box->toolTip()};
    }
    Press(window, "sBitBtn_Ok");
  };
  program.OpenSettings();
  const QString why = QStringLiteral(
      "Nothing to clear here on this system: there is no such folder. Browsers keep their "
      "history and cookies in their own profiles.");
  // Hints name folders with a trailing slash. Trash lists its files and info folders on two lines.
  auto path = [this](const char* relative) {
    return QString::fromStdString(scratch_ / relative) + QLatin1Char('/');
  };
  const std::map<std::string, std::pair<bool, QString>> expected = {
      {"sCheckBox_TempDir", {true, path("temp")}},
      {"sCheckBox_WindowsTempDir", {true, path("var/tmp")}},
      {"sCheckBox_Cache", {true, path("cache")}},
      {"sCheckBox_History", {false, why}},
      {"sCheckBox_Cookies", {false, why}},
      {"sCheckBox_Recent", {false, why}},
      {"sCheckBox_Trash", {true, path("Trash/files") + QLatin1Char('\n') + path("Trash/info")}}};
  // The loop checks only the listed boxes. UseTrash is checked separately, since it is not a
  // location and stays enabled.
  for (const auto& [name, state] : expected) {
    EXPECT_EQ(shown[name].first, state.first) << name;
    EXPECT_EQ(shown[name].second, state.second) << name;
  }
  EXPECT_TRUE(shown["sCheckBox_UseTrash"].first);
  EXPECT_EQ(Value("QC", "History"), "1");
  EXPECT_EQ(Value("QC", "Cookies"), "0");
}

// Default resets only the first page, giving skin default, level 1 and StyleTable 0. The QC Cache
// value stored as 0 survives the OK.
TEST_F(SettingsWindowTest, DefaultButtonThenOk) {
  Program& program = Start(
      "[Skin]\nName=Teal\nLevelDetail=0\n[Main]\nLang=English\nStyleTable=1\n[QC]\nCache=0\n");
  QString selected;
  scripts_["Form_Config"] = [&](QDialog& window) {
    Press(window, "sSpeedButton_Default");
    auto* list = Find<QListWidget>(window, "sListBox_Skin");
    selected = list->selectedItems().isEmpty() ? QString() : list->selectedItems().first()->text();
    EXPECT_TRUE(Find<QToolButton>(window, "sSpeedButton_DetailLevel1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window, "sRadioGroup_StyleTable_Item0")->isChecked());
    Press(window, "sBitBtn_Ok");
  };
  program.OpenSettings();
  EXPECT_EQ(selected, QStringLiteral("default"));
  EXPECT_EQ(program.Skins().SkinName(), QStringLiteral("default"));
  EXPECT_EQ(program.DetailLevel().Current(), 1);
  EXPECT_EQ(Value("Skin", "LevelDetail"), "1");
  EXPECT_EQ(Value("Main", "StyleTable"), "0");
  EXPECT_EQ(Value("QC", "Cache"), "0");  // the other pages are left as they are
}

TEST_F(SettingsWindowTest, AnInvalidStoredLevelPressesLevelZeroAndCancelAppliesNothing) {
  // Level 7 is outside 0 to 2. It is read as 0 while skinning stays on, which differs from a
  // chosen level 0 (OkWritesEverySettingInOrderAndKeepsThePreviewedSkin, where Active becomes
  // false).
  Program& program = Start("[Skin]\nName=Teal\nLevelDetail=7\n[Main]\nLang=English\n");
  ASSERT_EQ(program.DetailLevel().Current(), 0);
  ASSERT_TRUE(program.Skins().Active());  // the design settings: skinning on
  bool level0 = false;
  // The script closes nothing, so runModal rejects the window, and that Cancel must leave both the
  // level and skinning as they were at start.
  scripts_["Form_Config"] = [&](QDialog& window) {
    level0 = Find<QToolButton>(window, "sSpeedButton_DetailLevel0")->isChecked();
  };
  program.OpenSettings();
  EXPECT_TRUE(level0);
  EXPECT_EQ(program.DetailLevel().Current(), 0);
  EXPECT_TRUE(program.Skins().Active());
}

TEST_F(SettingsWindowTest, ASkinNameDifferingInCaseOnlySelectsNoRow) {
  Program& program = Start(kStored);
  // The file exists only while SetSkinName runs and is removed before the window opens. The list
  // then holds default, Other and Teal, and the exact-case match finds no row for teal.
  scratch_.MakeFile("app/Skins/teal.asz", kSkin);
  program.Skins().SetSkinName(QStringLiteral("teal"));
  ASSERT_EQ(program.Skins().SkinName(), QStringLiteral("teal"));
  std::remove((scratch_ / "app/Skins/teal.asz").c_str());
  int selectedCount = -1;
  int rows = 0;
  scripts_["Form_Config"] = [&](QDialog& window) {
    auto* list = Find<QListWidget>(window, "sListBox_Skin");
    selectedCount = static_cast<int>(list->selectedItems().size());
    rows = list->count();
  };
  program.OpenSettings();
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(selectedCount, 0);
}

TEST_F(SettingsWindowTest, EditingTheExclusionListShowsTheNoteOnceAndAddsChosenFolders) {
  Program& program = Start(kStored);
  // The folder is created on disk so the file dialog can open it.
  const std::string chosen = scratch_.MakeFolder("keep/this");
  std::vector<QString> notes;
  scripts_["EditIgnoreNote"] = [&](QDialog& box) {
    notes.push_back(static_cast<QMessageBox&>(box).text());
  };
  scripts_["sPathDialog_AddToIgnorList"] = [&](QDialog& dialog) {
    // The user opens the folder and confirms it.
    static_cast<QFileDialog&>(dialog).setDirectory(QString::fromStdString(chosen));
    dialog.accept();
  };
  scripts_["Form_Config"] = [&](QDialog& window) {
    auto* editor = Find<QPlainTextEdit>(window, "sMemo_IgnorList");
    auto* edit = Find<QToolButton>(window, "sSpeedButton_EditListIgnor");
    auto* add = Find<QToolButton>(window, "sSpeedButton_AddToIgnorList");
    // Page 1 holds the exclusion list. The add button stays hidden until the edit button has been
    // pressed.
    Find<QTabWidget>(window, "sPageControl_Options")->setCurrentIndex(1);
    EXPECT_FALSE(add->isVisible());
    edit->click();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(editor->isReadOnly());
    editor->setPlainText(QStringLiteral("/first"));
    // The chosen folder is appended after the text typed in the memo, not in place of it.
    add->click();
    Press(window, "sBitBtn_Ok");
  };
  program.OpenSettings();
  // Exactly one note appears, so the note is shown once per edit, with the text from the language
  // file.
  EXPECT_EQ(notes, std::vector<QString>{QStringLiteral("You may edit now.")});
  // Each entry ends in CRLF, including the last.
  EXPECT_EQ(::ostrel::test::ReadFile(scratch_ / "app/ignore.ini"), "/first\r\n" + chosen + "\r\n");
}

// Level 0 draws the desktop's own tabs, which need more room than the skin's: the window widens
// for them, and goes back to its width with the skin (it stayed wider, with a gap).
TEST_F(SettingsWindowTest, TheWidthFollowsTheTabsOfEachPreviewedLevel) {
  scratch_.MakeFile("app/Langs/German.lng",
                    ::ostrel::test::ReadFile(::ostrel::test::SourceDir() + "/Langs/German.lng"));
  Program& program = Start("[Skin]\nName=default\nLevelDetail=1\n[Main]\nLang=German\n");
  scripts_["Form_Config"] = [&](QDialog& window) {
    auto* pages = Find<QTabWidget>(window, "sPageControl_Options");
    auto* ok = Find<QPushButton>(window, "sBitBtn_Ok");
    // The tabs fit when the bar's preferred width is no more than the tab widget's width.
    auto tabsFit = [pages] { return pages->tabBar()->sizeHint().width() <= pages->width(); };
    const int width = window.width();
    const QRect pagesAtOne = pages->geometry();
    const QRect okAtOne = ok->geometry();
    EXPECT_TRUE(tabsFit());
    Press(window, "sSpeedButton_DetailLevel0");
    gui::test::ProcessEvents();
    EXPECT_TRUE(tabsFit());
    EXPECT_GT(window.width(), width);
    // The tab widget's right edge moves by exactly the width the window gained, so all the extra
    // room goes to the pages.
    EXPECT_EQ(pages->geometry().right(), pagesAtOne.right() + window.width() - width);
    // Both skinned levels must restore the window width and the exact geometry of the pages and
    // the OK button measured at level 1.
    for (const char* level : {"sSpeedButton_DetailLevel1", "sSpeedButton_DetailLevel2"}) {
      Press(window, level);
      gui::test::ProcessEvents();
      EXPECT_TRUE(tabsFit()) << level;
      EXPECT_EQ(window.width(), width) << level;
      EXPECT_EQ(pages->geometry(), pagesAtOne) << level;
      EXPECT_EQ(ok->geometry(), okAtOne) << level;
    }
  };
  program.OpenSettings();
  EXPECT_EQ(opened_, std::vector<std::string>{"Form_Config"});
}

// Laid out by its texts: in English the window has its designed size; in every shipped
// language it is at least that large, and it stays in the middle of the main window as a
// preview of another level changes its width.
TEST_F(SettingsWindowTest, TheWindowHasItsDesignedSizeAtLeastAndStaysCentred) {
  // A fresh program is started for each language, with that shipped language file copied in first.
  for (const char* lang : {"English", "German", "Russian", "French", "Spanish"}) {
    scratch_.MakeFile(
        std::string("app/Langs/") + lang + ".lng",
        ::ostrel::test::ReadFile(::ostrel::test::SourceDir() + "/Langs/" + lang + ".lng"));
    Program& program =
        Start(std::string("[Skin]\nName=default\nLevelDetail=1\n[Main]\nLang=") + lang + "\n");
    scripts_["Form_Config"] = [&](QDialog& window) {
      if (std::string(lang) == "English") {
        // 394 by 321 is the designed size, and it is checked exactly only for English. Other
        // languages may only grow it.
        EXPECT_EQ(window.size(), QSize(394, 321));
      }
      EXPECT_GE(window.width(), 394) << lang;
      EXPECT_GE(window.height(), 321) << lang;
      const int middle = window.geometry().center().x();
      Press(window, "sSpeedButton_DetailLevel0");
      gui::test::ProcessEvents();
      // Rounding may put the centre one pixel off when the width changes by an odd amount, so a
      // difference of 1 is allowed.
      EXPECT_LE(std::abs(window.geometry().center().x() - middle), 1) << lang;
      Press(window, "sSpeedButton_DetailLevel1");
      gui::test::ProcessEvents();
      EXPECT_LE(std::abs(window.geometry().center().x() - middle), 1) << lang;
    };
    program.OpenSettings();
    // The Program is destroyed before the next language's files and Config.ini are written.
    program_.reset();
  }
}

// Qt's folder dialog speaks the program's language and shows its columns whole.
TEST_F(SettingsWindowTest, TheFolderDialogSpeaksTheLanguageAndShowsEveryColumn) {
  // Without Qt's German catalogue the dialog would stay in English, so the test skips instead of
  // failing.
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                         QStringLiteral("/qtbase_de.qm"))) {
    GTEST_SKIP() << "Qt's translations are not installed (qt6-translations-l10n)";
  }
  // The language file has no texts of its own. The dialog's German words must come from Qt's
  // catalogue, chosen for Lang=German.
  scratch_.MakeFile("app/Langs/German.lng", "[FILE]\nNAME=Deutsch\n");
  Program& program = Start("[Skin]\nName=default\nLevelDetail=1\n[Main]\nLang=German\n");
  QString lookIn, cancel;
  int columnsRight = -1, viewWidth = 0, dateWidth = 0, dateNeeds = 0;
  scripts_["sPathDialog_AddToIgnorList"] = [&](QDialog& dialog) {
    lookIn = Find<QLabel>(dialog, "lookInLabel")->text();
    cancel = Find<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->text();
    auto* view = Find<QTreeView>(dialog, "treeView");
    QHeaderView* header = view->header();
    // The header's last visual section can differ from the last logical column, so it is mapped
    // back to a logical index before it is measured.
    const int last = header->logicalIndex(header->count() - 1);
    // The right edge of the last column must lie within the viewport, meaning no column is cut off
    // on the right.
    columnsRight = header->sectionViewportPosition(last) + header->sectionSize(last);
    viewWidth = view->viewport()->width();
    dateWidth = header->sectionSize(last);
    // The sample has two-digit day, month, hour and minute, and the date column must be wider than
    // its short-format text.
    dateNeeds = view->fontMetrics().horizontalAdvance(QLocale::system().toString(
        QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat));
  };
  // No script closes the file dialog or this window, so runModal rejects both after they have been
  // measured.
  scripts_["Form_Config"] = [&](QDialog& window) {
    Find<QTabWidget>(window, "sPageControl_Options")->setCurrentIndex(1);
    Find<QToolButton>(window, "sSpeedButton_EditListIgnor")->click();
    Find<QToolButton>(window, "sSpeedButton_AddToIgnorList")->click();
  };
  program.OpenSettings();
  EXPECT_EQ(lookIn, QStringLiteral("Suchen in:"));
  EXPECT_EQ(cancel.remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
  EXPECT_GT(columnsRight, 0);
  EXPECT_LE(columnsRight, viewWidth);
  EXPECT_GT(dateWidth, dateNeeds);
}

// OK fails to write, and the failure is shown in an error box while the window stays open. A
// Cancel afterwards still takes back the level previewed before the failed OK.
TEST_F(SettingsWindowTest, ARefusedWriteKeepsTheWindowOpenAndALaterCancelTakesBack) {
  Program& program = Start(kStored);
  std::vector<QString> errors;
  bool stayedOpen = false;
  scripts_["ErrorBox"] = [&](QDialog& box) {
    errors.push_back(static_cast<QMessageBox&>(box).text());
  };
  scripts_["Form_Config"] = [&](QDialog& window) {
    Press(window, "sSpeedButton_DetailLevel2");
    // A folder in the place of Config.ini: no write can replace it, not even root's.
    std::remove(ConfigIni().c_str());
    scratch_.MakeFile("app/Config.ini/keep");
    Press(window, "sBitBtn_Ok");
    stayedOpen = window.isVisible();
    Press(window, "sBitBtn_Cancel");
  };
  program.OpenSettings();
  // A single failed OK must produce exactly one error box, with the full path in its text.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], QStringLiteral("Unable to write to ") + QString::fromStdString(ConfigIni()));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(program.DetailLevel().Current(), 1);
  EXPECT_FALSE(program.Skins().Effect(SkinEffect::kGlowing));
}

}  // namespace
}  // namespace ostrel::gui
