/*
 * Tests MainWindow over an in-memory file system, a recording skin manager, a DetailLevel and a
 * LanguageState, all held by the fixture and passed through MainWindowContext. A test builds a
 * window with Make, calls Create to read Config.ini and apply the skin, detail level and language,
 * then checks texts, buttons and skin calls. Close writes the settings back. The cases cover a
 * first start, stored settings and their fallbacks, the status bar and web links, hover help,
 * command-line switches, and refused writes, which come back as messages.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include "app/recording_skin_manager.h"
#include "lang/catalogue.h"
#include "settings/config_store.h"
#include "settings/memory_file_system.h"
#include "support/native_line_ends.h"
#include "support/native_path.h"

namespace ostrel::app {
namespace {

using test::NativePath;
using test::SlashPath;

constexpr char kConfig[] = "/app/Config.ini";

// The program's folders, all "/app" in the platform's form.
settings::ProgramFolders AppFolders() {
  // The first three folders are "/app" in native form; the other three stay empty.
  return {NativePath("/app"), NativePath("/app"), NativePath("/app"), {}, {}, {}};
}

// What the main window reports of a refused write: the message, with the path written with "/".
std::optional<std::string> Slashed(const std::optional<std::string>& error) {
  // No error passes through unchanged. Otherwise the message has its separators turned to "/", so
  // one expectation serves every platform.
  if (!error) return error;
  return SlashPath(*error);
}

// A German language file with CRLF line ends. It holds a display name, the quick-clear caption and
// four hover-help texts in Main; keys it lacks keep their English text.
const char kGermanFile[] =
    "[FILE]\r\nNAME=Deutsch\r\n"
    "[Main]\r\n0=Schnell\r\n4=Hilfe schnell\r\n5=Hilfe voll\r\n6=Hilfe leer\r\n7=Hilfe links\r\n";

class MainWindowTest : public ::testing::Test {
 protected:
  // Creates "/app", the folder that every test's files go into.
  MainWindowTest() { fs.AddFolder("/app"); }

  // Each window shares the fixture's file system, skins, detail level and language state, and gets
  // "(c) Test" and "2.0" as its version strings.
  MainWindow Make(Arguments arguments = {}) {
    return MainWindow(MainWindowContext{
        fs, skins, detail, language, AppFolders(), std::move(arguments), {"(c) Test", "2.0"}});
  }
  // Finds the text the last applied language gave to a control's caption, or null if that control
  // got none.
  const std::string* MainText(const MainWindow& window, std::string_view control) {
    for (const lang::TextAssignment& text : window.Texts()) {
      if (text.target == lang::Caption(control)) return &text.text;
    }
    return nullptr;
  }

  test::MemoryFileSystem fs;
  test::RecordingSkinManager skins;
  DetailLevel detail{skins};
  lang::LanguageState language;
};

TEST_F(MainWindowTest, FirstStartInAnEmptyFolder) {
  MainWindow window = Make();
  EXPECT_TRUE(window.Create());  // the chooser comes first
  EXPECT_EQ(SlashPath(window.AppDir()), "/app");
#ifdef _WIN32
  EXPECT_EQ(SlashPath(window.HelpFile()), "/app/Help.chm");
#else
  EXPECT_EQ(SlashPath(window.HelpFile()), "/app/Help/index.html");
#endif
  // With no Config.ini, the skins folder and the "default" skin are set, then detail level 1:
  // skinned on, every effect off.
  EXPECT_EQ(skins.calls, (std::vector<std::string>{"Folder /app/Skins", "Name default", "Active on",
                                                   "DialogShow off", "DialogHide off",
                                                   "FormShow off", "FormHide off", "Glowing off",
                                                   "BlendOnMoving off", "ExtendedBorders off"}));
  EXPECT_EQ(detail.Current(), 1);
  EXPECT_TRUE(window.Texts().empty());  // design texts stay until a language is applied
  EXPECT_EQ(window.LanguageButton(), kNoLanguageCaption);  // never a blank, unseen button
  EXPECT_TRUE(fs.files.empty());                           // reading writes nothing

  // The language file appears only after Create, so the chooser lists exactly this one row.
  fs.Add("/app/Langs/Deutsch.lng", kGermanFile);
  const lang::LanguageChooser chooser = window.OpenLanguageChooser();
  ASSERT_EQ(chooser.Rows().size(), 1u);
  EXPECT_EQ(window.AcceptLanguage(chooser, 0), std::nullopt);
  EXPECT_EQ(language.currentLang, "Deutsch");
  ASSERT_NE(MainText(window, "sBitBtn_QuickClear"), nullptr);
  EXPECT_EQ(*MainText(window, "sBitBtn_QuickClear"), "Schnell");
  EXPECT_EQ(window.LanguageButton(), "Deutsch");

  EXPECT_EQ(window.Close(), std::nullopt);
  // Close writes the chosen language, the skin and the detail level with the platform's line ends.
  EXPECT_EQ(
      fs.files[kConfig],
      test::WithNativeLineEnds("[Main]\nLang=Deutsch\n\n[Skin]\nName=default\nLevelDetail=1\n"));
}

TEST_F(MainWindowTest, LaterStartAppliesTheStoredSettings) {
  // "0x2" is read as hexadecimal, giving level 2. "Vista" is installed in the recording manager,
  // so it is kept.
  fs.Add(kConfig, "[Skin]\r\nName=Vista\r\nLevelDetail=0x2\r\n[Main]\r\nLang=Deutsch\r\n");
  fs.Add("/app/Langs/Deutsch.lng", kGermanFile);
  MainWindow window = Make();
  EXPECT_FALSE(window.Create());
  EXPECT_EQ(skins.name, "Vista");
  EXPECT_EQ(detail.Current(), 2);
  EXPECT_EQ(language.currentLang, "Deutsch");
  EXPECT_EQ(SlashPath(language.langsFolder), "/app/Langs");
  ASSERT_NE(MainText(window, "sBitBtn_QuickClear"), nullptr);
  EXPECT_EQ(*MainText(window, "sBitBtn_QuickClear"), "Schnell");
  // The German file has no full-clear caption, so that button keeps its English text.
  EXPECT_EQ(*MainText(window, "sBitBtn_FullClear"), "Full clearing of a hard disk");
  EXPECT_EQ(window.LanguageButton(), "Deutsch");
}

TEST_F(MainWindowTest, StoredLanguageWithoutItsFileGivesEnglishAndTheStoredName) {
  // No Klingon file exists, so the texts stay English, while the button still shows the stored
  // name.
  fs.Add(kConfig, "[Main]\nLang=Klingon\n");
  MainWindow window = Make();
  EXPECT_FALSE(window.Create());
  EXPECT_EQ(*MainText(window, "sBitBtn_QuickClear"), "Fast clearing");
  EXPECT_EQ(window.LanguageButton(), "Klingon");
}

TEST_F(MainWindowTest, DetailLevelAtStartAndAtExit) {
  struct Case {
    const char* stored;
    std::int32_t applied;  // CurrentDetailLevel after start, written at exit
    bool skinManagerTouched;
  };
  // Hexadecimal and "$" forms parse. Unreadable or empty values fall back to level 1, which is
  // applied. Numbers outside 0 to 2 are passed on, ignored by DetailLevel, which stays at 0 with
  // no settings call, and 0 is then written at exit.
  const Case cases[] = {
      {"0", 0, true},   {"2", 2, true}, {"0x2", 2, true}, {"$1", 1, true},  {"two", 1, true},
      {"yes", 1, true}, {"", 1, true},  {"7", 0, false},  {"-1", 0, false}, {"3", 0, false},
  };
  for (const Case& c : cases) {
    fs.files.clear();
    fs.Add(kConfig, std::string("[Skin]\nLevelDetail=") + c.stored + "\n");
    skins.calls.clear();
    DetailLevel freshDetail(skins);
    MainWindow window(MainWindowContext{fs, skins, freshDetail, language, AppFolders(), {}, {}});
    window.Create();
    EXPECT_EQ(freshDetail.Current(), c.applied) << c.stored;
    // 10 calls are the folder, the name and one level's eight settings; 2 means only the folder
    // and name were set.
    EXPECT_EQ(skins.calls.size(), c.skinManagerTouched ? 10u : 2u) << c.stored;
    window.Close();
    EXPECT_EQ(settings::ConfigStore(NativePath(kConfig), fs).LevelDetail(), c.applied) << c.stored;
  }
}

// The recording manager turns an uninstalled skin into "default", and Close stores that fallback
// rather than "Gone".
TEST_F(MainWindowTest, UnknownSkinFallsBackAndTheFallbackIsStored) {
  fs.Add(kConfig, "[Skin]\nName=Gone\n[Main]\nLang=English\n");
  MainWindow window = Make();
  window.Create();
  EXPECT_EQ(skins.name, "default");
  window.Close();
  EXPECT_EQ(settings::ConfigStore(NativePath(kConfig), fs).SkinName("?"), "default");
}

TEST_F(MainWindowTest, StatusBarAndMailLink) {
  MainWindow window = Make();
  window.Create();
  EXPECT_EQ(window.StatusLegalCopyright(), "(c) Test");
  // The version is shown with five trailing spaces after it.
  EXPECT_EQ(window.StatusVersion(), "2.0     ");
  const std::string mail = window.WebAddress(WebMenuEntry::kMail);
  EXPECT_EQ(mail.rfind("mailto:", 0), 0u);
  // The mail link's subject names the program followed by the version string.
  EXPECT_EQ(mail.substr(mail.find('?')), "?Subject=Ostrel Disk Cleaner 2.0");
  EXPECT_FALSE(window.WebAddress(WebMenuEntry::kWebSite).empty());
  EXPECT_FALSE(window.WebAddress(WebMenuEntry::kDownload).empty());
  EXPECT_FALSE(window.WebAddress(WebMenuEntry::kSkins).empty());
}

TEST_F(MainWindowTest, MissingVersionInformation) {
  // Both strings set to kValueNotAvailable are shown as given, and the version is still padded.
  const VersionStrings none{std::string(kValueNotAvailable), std::string(kValueNotAvailable)};
  MainWindow window(MainWindowContext{fs, skins, detail, language, AppFolders(), {}, none});
  window.Create();
  EXPECT_EQ(window.StatusLegalCopyright(), "Value Not Available");
  EXPECT_EQ(window.StatusVersion(), "Value Not Available     ");
}

// The help button's guide is looked up when it is pressed, so it follows a change of language.
TEST_F(MainWindowTest, HelpFileFollowsTheCurrentLanguage) {
  fs.Add(kConfig, "[Main]\nLang=Deutsch\n");
  fs.Add("/app/Langs/Deutsch.lng", kGermanFile);
  fs.Add("/app/Langs/Suomi.lng", "[FILE]\nNAME=Suomi\n");
  fs.Add("/app/Help/index.html", "");
  fs.Add("/app/Help/Deutsch/index.html", "");
  fs.Add("/app/Help/English/index.html", "");
  MainWindow window = Make();
  window.Create();
  EXPECT_EQ(SlashPath(window.HelpFile()), "/app/Help/Deutsch/index.html");
  const lang::LanguageChooser chooser = window.OpenLanguageChooser();
  int finnish = -1;
  for (std::size_t row = 0; row < chooser.Rows().size(); ++row) {
    if (chooser.Rows()[row].stem == "Suomi") finnish = static_cast<int>(row);
  }
  ASSERT_GE(finnish, 0);
  // There is no Help/Suomi guide, so after the switch the help file falls back to the English
  // guide.
  window.AcceptLanguage(chooser, finnish);
  EXPECT_EQ(SlashPath(window.HelpFile()), "/app/Help/English/index.html");
}

TEST_F(MainWindowTest, HoverHelp) {
  fs.Add(kConfig, "[Main]\nLang=Deutsch\n");
  fs.Add("/app/Langs/Deutsch.lng", kGermanFile);
  MainWindow window = Make();
  window.Create();
  struct Step {
    HoverTarget target;
    const char* label;
  };
  // kOther keeps the previous label, while kBackground clears it.
  const Step steps[] = {
      {HoverTarget::kQuickClearButton, "Hilfe schnell"},
      {HoverTarget::kOther, "Hilfe schnell"},  // e.g. the settings button
      {HoverTarget::kFullClearButton, "Hilfe voll"},
      {HoverTarget::kEmptyFoldersButton, "Hilfe leer"},
      {HoverTarget::kInvalidShortcutsButton, "Hilfe links"},
      {HoverTarget::kBackground, ""},
  };
  for (const Step& step : steps) {
    window.PointerEntered(step.target);
    EXPECT_EQ(window.HelpLabel(), step.label);
  }
}

// Without a language there is no hover text, even over a tool button.
TEST_F(MainWindowTest, HoverHelpIsEmptyBeforeAnyLanguage) {
  MainWindow window = Make();
  window.Create();
  window.PointerEntered(HoverTarget::kFullClearButton);
  EXPECT_EQ(window.HelpLabel(), "");
}

TEST_F(MainWindowTest, SwitchOpensItsToolAndEndsTheProgram) {
  // Only the first argument counts: "fc" opens full clear, only that tool ends the program, and
  // "FC" opens nothing.
  MainWindow window = Make({"fc", "qc"});
  window.Create();
  EXPECT_EQ(window.ToolToOpenAtShow(), settings::ToolWindow::kFullClear);
  EXPECT_TRUE(window.ToolEndsProgram(settings::ToolWindow::kFullClear));
  EXPECT_FALSE(window.ToolEndsProgram(settings::ToolWindow::kQuickClear));
  EXPECT_EQ(Make({"FC"}).ToolToOpenAtShow(), std::nullopt);
}

TEST_F(MainWindowTest, RefusedWriteAtExitIsReportedAndStopsTheStep) {
  fs.Add(kConfig, "[Skin]\nName=Vista\nLevelDetail=2\n");
  MainWindow window = Make();
  window.Create();
  // Writes are refused only after Create has read the settings. Close then returns the message,
  // and the stored file keeps its old content and LF line ends.
  fs.refuseWrites = true;
  EXPECT_EQ(Slashed(window.Close()), "Unable to write to /app/Config.ini");
  EXPECT_EQ(fs.files[kConfig], "[Skin]\nName=Vista\nLevelDetail=2\n");
}

TEST_F(MainWindowTest, RefusedLanguageWriteKeepsTheChoiceForTheRun) {
  fs.Add("/app/Langs/Deutsch.lng", kGermanFile);
  MainWindow window = Make();
  EXPECT_TRUE(window.Create());
  fs.refuseWrites = true;
  // The refusal is returned as a message, yet the language stays applied for this run.
  EXPECT_EQ(Slashed(window.AcceptLanguage(window.OpenLanguageChooser(), 0)),
            "Unable to write to /app/Config.ini");
  EXPECT_EQ(language.currentLang, "Deutsch");
  EXPECT_EQ(*MainText(window, "sBitBtn_QuickClear"), "Schnell");
}

TEST_F(MainWindowTest, WindowRunsRefreshTheLanguageButton) {
  fs.Add(kConfig, "[Main]\nLang=Deutsch\n");
  MainWindow window = Make();
  window.Create();
  EXPECT_EQ(window.LanguageButton(), "Deutsch");
  // At Create the file was missing, so the main texts are English. The rewritten file changes the
  // display name, and applying the language for another window rereads it and refreshes the
  // button, but not the main window's texts.
  fs.Add("/app/Langs/Deutsch.lng", "[FILE]\r\nNAME=Deutsch (neu)\r\n[Main]\r\n0=Schnell\r\n");
  const lang::LanguageRun run = window.ApplyLanguageFor(lang::kEmptyFoldersWindowKey);
  EXPECT_EQ(run.languageButton, "Deutsch (neu)");
  EXPECT_EQ(window.LanguageButton(), "Deutsch (neu)");
  EXPECT_EQ(*MainText(window, "sBitBtn_QuickClear"), "Fast clearing");  // main texts untouched
}

}  // namespace
}  // namespace ostrel::app
