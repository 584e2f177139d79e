// The settings window's logic over a memory file system: the Trash and age-limit settings it
// loads, writes on OK (in their place in the fixed order, the limits kept in range) and leaves
// alone on any other close.
#include "app/settings_window_logic.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "app/recording_skin_manager.h"
#include "fsutil/fakes.h"
#include "platform/ini_document.h"
#include "settings/memory_file_system.h"
#include "support/native_path.h"

namespace ostrel::app {
namespace {

using test::NativePath;

// Config() looks this exact key up in the memory file system's file map, so it has to match where
// the logic writes Config.ini under the "/app" settings folder that Make passes.
constexpr char kConfig[] = "/app/Config.ini";

// Each test gets a fresh memory file system with only "/app" in it; skins and detail outlive every
// logic a test makes.
class SettingsWindowLogicTest : public ::testing::Test {
 protected:
  // Creates the settings folder that Make names, so the writes made on OK have a folder to go
  // into.
  SettingsWindowLogicTest() { fs.AddFolder("/app"); }

  // Each call builds a new logic over the fixture's shared file system, so a second logic reads
  // what an earlier one wrote; the ProgramFolders get "/app" three times and three empty members.
  SettingsWindowLogic Make() {
    return SettingsWindowLogic(
        fs, specialFolders,
        settings::ProgramFolders{
            NativePath("/app"), NativePath("/app"), NativePath("/app"), {}, {}, {}},
        skins, detail);
  }
  // Gives an empty string while no Config.ini exists yet, as on a fresh fixture before any OK.
  std::string Config() const {
    auto found = fs.files.find(kConfig);
    return found == fs.files.end() ? std::string() : found->second;
  }
  // Parses the current file on every call; "<missing>" as the default makes an absent key fail an
  // expectation differently from a key with an empty value.
  std::string Value(const char* section, const char* key) const {
    return platform::IniDocument(Config()).ReadString(section, key, "<missing>");
  }

  test::MemoryFileSystem fs;
  fsutil::test::FakeSpecialFolders specialFolders;
  test::RecordingSkinManager skins;
  // Built from skins, which works only because skins is declared above it and members are
  // initialized in declaration order.
  DetailLevel detail{skins};
};

// An empty file loads as everything off with no age limits; "UseTrash=2" still loads as on.
TEST_F(SettingsWindowLogicTest, LoadsTheTrashAndAgeLimitSettings) {
  const struct {
    const char* stored;
    bool useTrash;
    bool trashLocation;
    std::int32_t quickClearAge;
    std::int32_t fullClearAge;
  } kCases[] = {
      {"", false, false, 0, 0},
      {"[Main]\nUseTrash=1\n[QC]\nTrash=1\nMinAgeDays=30\n[FC]\nMinAgeDays=7\n", true, true, 30, 7},
      {"[Main]\nUseTrash=2\n[QC]\nTrash=0\nMinAgeDays=36500\n[FC]\nMinAgeDays=0\n", true, false,
       36500, 0},
      // Out of range by hand: below 0 is no limit, beyond a hundred years is a hundred years.
      {"[Main]\nUseTrash=0\n[QC]\nMinAgeDays=-5\n[FC]\nMinAgeDays=99999\n", false, false, 0, 36500},
  };
  for (const auto& c : kCases) {
    // Each case stores its own text before a new logic is made, so its expectations come from that
    // text alone.
    fs.Add(kConfig, c.stored);
    SettingsWindowLogic logic = Make();
    // Loaded is read only after Create has read the file.
    logic.Create();
    const SettingsChoices& loaded = logic.Loaded();
    EXPECT_EQ(loaded.useTrash, c.useTrash) << c.stored;
    EXPECT_EQ(loaded.quickClear.trash, c.trashLocation) << c.stored;
    EXPECT_EQ(loaded.quickClearMinAgeDays, c.quickClearAge) << c.stored;
    EXPECT_EQ(loaded.fullClearMinAgeDays, c.fullClearAge) << c.stored;
  }
}

// No Config.ini exists here, so OK writes the file from nothing.
TEST_F(SettingsWindowLogicTest, OkWritesTheNewSettingsInTheirPlaceInTheOrder) {
  SettingsWindowLogic logic = Make();
  logic.Create();
  SettingsChoices choices = logic.Loaded();
  choices.useTrash = true;
  choices.quickClear.trash = true;
  choices.quickClearMinAgeDays = 14;
  choices.fullClearMinAgeDays = 60;
  // std::nullopt from Close means no error was reported.
  ASSERT_EQ(logic.Close(true, choices), std::nullopt);
  EXPECT_EQ(Value("Main", "UseTrash"), "1");
  EXPECT_EQ(Value("QC", "Trash"), "1");
  EXPECT_EQ(Value("QC", "MinAgeDays"), "14");
  EXPECT_EQ(Value("FC", "MinAgeDays"), "60");
  // Written into an empty file, the keys stand in the order they were written.
  const std::string text = Config();
  // Each key is searched from where the previous one was found, so the text must hold them in this
  // order; "[FC]" between the two MinAgeDays keys tells the Quick clear limit (14) from the Full
  // clear one (60).
  const char* kOrder[] = {
      "LevelDetail=",    "StyleTable=",   "UseTrash=", "TempDir=",      "Recent=",
      "Trash=1",         "MinAgeDays=14", "[FC]",      "MinAgeDays=60", "ProgramsCurrentUser=",
      "DesktopAllUsers="};
  std::size_t last = 0;
  for (const char* key : kOrder) {
    const std::size_t at = text.find(key, last);
    ASSERT_NE(at, std::string::npos) << key << " after " << last << " in\n" << text;
    last = at;
  }
  // OK writes ignore.ini beside Config.ini; the Cancel test checks that it is absent otherwise.
  EXPECT_TRUE(fs.FileExists(NativePath("/app/ignore.ini")));

  // Turned off again, the flags are written as 0, not left out.
  choices.useTrash = false;
  choices.quickClear.trash = false;
  choices.quickClearMinAgeDays = 0;
  // The new logic reads the file the first one wrote, so the zeros replace stored ones;
  // fullClearMinAgeDays keeps 60.
  SettingsWindowLogic again = Make();
  again.Create();
  ASSERT_EQ(again.Close(true, choices), std::nullopt);
  EXPECT_EQ(Value("Main", "UseTrash"), "0");
  EXPECT_EQ(Value("QC", "Trash"), "0");
  EXPECT_EQ(Value("QC", "MinAgeDays"), "0");
}

// Both limits get the same chosen value; -1 is stored as 0 and 36501 as 36500, with INT_MIN and
// INT_MAX testing the extremes.
TEST_F(SettingsWindowLogicTest, OkKeepsTheAgeLimitsWithinZeroToAHundredYears) {
  const struct {
    std::int32_t chosen;
    const char* stored;
  } kCases[] = {{INT_MIN, "0"},   {-1, "0"},        {0, "0"},          {1, "1"},
                {36500, "36500"}, {36501, "36500"}, {INT_MAX, "36500"}};
  for (const auto& c : kCases) {
    // A new logic per case reads the file the previous case wrote; the stored values are then
    // overwritten.
    SettingsWindowLogic logic = Make();
    logic.Create();
    SettingsChoices choices = logic.Loaded();
    choices.quickClearMinAgeDays = c.chosen;
    choices.fullClearMinAgeDays = c.chosen;
    ASSERT_EQ(logic.Close(true, choices), std::nullopt);
    EXPECT_EQ(Value("QC", "MinAgeDays"), c.stored) << c.chosen;
    EXPECT_EQ(Value("FC", "MinAgeDays"), c.stored) << c.chosen;
  }
}

// The stored text has no [FC] section; after a non-OK close it must stay byte for byte the same.
TEST_F(SettingsWindowLogicTest, CancelWritesNothing) {
  const std::string stored = "[Main]\nUseTrash=0\n[QC]\nTrash=0\nMinAgeDays=3\n";
  fs.Add(kConfig, stored);
  SettingsWindowLogic logic = Make();
  logic.Create();
  SettingsChoices choices = logic.Loaded();
  choices.useTrash = true;
  choices.quickClear.trash = true;
  choices.quickClearMinAgeDays = 10;
  choices.fullClearMinAgeDays = 10;
  // false is the non-OK close; every choice changed above has to be dropped.
  EXPECT_EQ(logic.Close(false, choices), std::nullopt);
  EXPECT_EQ(Config(), stored);
  EXPECT_FALSE(fs.FileExists(NativePath("/app/ignore.ini")));
}

// Which Quick clear locations the window offers: those the system keeps a folder for, each
// naming what it clears (whether or not the folder exists yet); the others say why not.
TEST_F(SettingsWindowLogicTest, OffersTheQuickClearLocationsThatHaveFolders) {
  // Passed to QuickClearOffers and expected as the hint of every location not offered.
  constexpr char kWhy[] = "Nothing to clear here.";
  const std::map<std::string, std::string> kDesktop = {
      {"Cache", NativePath("/h/.cache")},
      {"Recent", NativePath("/h/.local/share/RecentDocuments")},
      {"Recent File List", NativePath("/h/.local/share/recently-used.xbel")},
      {"Trash", NativePath("/h/.local/share/Trash")}};
  // Adds History and Cookies and drops Trash; "/h/Cookies/" already ends in a separator, and its
  // expected hint still has only one.
  std::map<std::string, std::string> withBrowserFolders = kDesktop;
  withBrowserFolders["History"] = NativePath("/h/History");
  withBrowserFolders["Cookies"] = NativePath("/h/Cookies/");
  withBrowserFolders.erase("Trash");
  // Hints by index: 0 temporary folder, 1 system temporary folder, 2 Cache, 3 History, 4 Cookies,
  // 5 Recent with the recent file list on a second line, 6 Trash with its files/ and info/
  // folders.
  const struct {
    const char* what;
    std::map<std::string, std::string> values;
    std::string systemTemp;
    // In the order of the "QC" keys; empty: not offered.
    std::vector<std::string> hints;
  } kCases[] = {
      {"no history and cookies folders (the XDG desktop)",
       kDesktop,
       NativePath("/var/tmp"),
       {NativePath("/t/"), NativePath("/var/tmp/"), NativePath("/h/.cache/"), "", "",
        NativePath("/h/.local/share/RecentDocuments/\n/h/.local/share/recently-used.xbel"),
        NativePath("/h/.local/share/Trash/files/\n/h/.local/share/Trash/info/")}},
      {"history and cookies folders, no trash and no system temporary folder",
       withBrowserFolders,
       "",
       {NativePath("/t/"), "", NativePath("/h/.cache/"), NativePath("/h/History/"),
        NativePath("/h/Cookies/"),
        NativePath("/h/.local/share/RecentDocuments/\n/h/.local/share/recently-used.xbel"), ""}},
      {"nothing but the temporary folder", {}, "", {NativePath("/t/"), "", "", "", "", "", ""}},
  };
  for (const auto& c : kCases) {
    specialFolders.userValues = c.values;
    // The temporary folder is "/t" in every case, so location 0 is always offered.
    specialFolders.temp = NativePath("/t");
    specialFolders.systemTemp = c.systemTemp;
    SettingsWindowLogic logic = Make();
    logic.Create();
    const std::vector<QuickClearOffer> offers = logic.QuickClearOffers(kWhy);
    // Always seven offers, however many folders are known.
    ASSERT_EQ(offers.size(), 7u) << c.what;
    for (std::size_t i = 0; i < offers.size(); ++i) {
      const bool offered = !c.hints[i].empty();
      EXPECT_EQ(offers[i].available, offered) << c.what << ", location " << i;
      EXPECT_EQ(offers[i].hint, offered ? c.hints[i] : kWhy) << c.what << ", location " << i;
    }
  }
}

}  // namespace
}  // namespace ostrel::app
