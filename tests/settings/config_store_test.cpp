/*
 * Tests ConfigStore over a MemoryFileSystem. An absent Config.ini gives every default, and reading
 * it writes no file. Stored text values are converted, including hex, nonzero and malformed
 * values. Every Write method round-trips, and the exact layout written is checked. A write creates
 * the settings folder, and a refused write throws platform::IniWriteError and leaves the file
 * untouched. Paths are named with '/' and passed through NativePath.
 */
#include "settings/config_store.h"

#include <gtest/gtest.h>

#include "settings/memory_file_system.h"
#include "support/native_line_ends.h"
#include "support/native_path.h"

namespace ostrel::settings {
namespace {

using test::NativePath;
using test::SlashPath;

constexpr char kConfig[] = "/app/Config.ini";

class ConfigStoreTest : public ::testing::Test {
 protected:
  ConfigStoreTest() { fs.AddFolder("/app"); }
  // Each call builds a new ConfigStore, so the round-trip test reads through a second object.
  ConfigStore Open() { return ConfigStore(NativePath(kConfig), fs); }

  test::MemoryFileSystem fs;
};

TEST_F(ConfigStoreTest, MissingFileGivesEveryDefault) {
  const ConfigStore config = Open();
  EXPECT_EQ(config.SkinName(), "default");
  // The argument is returned in place of "default" when no skin name is stored.
  EXPECT_EQ(config.SkinName("current"), "current");
  EXPECT_EQ(config.LevelDetail(), 1);
  EXPECT_EQ(config.Lang(), "");
  EXPECT_EQ(config.StyleTable(), 0);
  EXPECT_FALSE(config.UseTrash());
  // A default-constructed QuickClearLocations equals the defaults read from an absent file:
  // cookies off and the other five locations checked on.
  EXPECT_EQ(config.QuickClear(), QuickClearLocations{});
  const QuickClearLocations qc = config.QuickClear();
  EXPECT_TRUE(qc.tempDir && qc.windowsTempDir && qc.cache && qc.history && qc.recent);
  EXPECT_FALSE(qc.cookies);
  // The order of fields matches the [FC] keys in the layout test: tmp, old, log, sdk, err, idx,
  // prm, arh.
  EXPECT_EQ(config.FullClear(),
            (FullClearCategories{true, true, true, true, true, false, false, false}));
  const ShortcutLocations el = config.Shortcuts();
  EXPECT_TRUE(el.programsCurrentUser && el.desktopCurrentUser && el.programsAllUsers &&
              el.desktopAllUsers);
  // Reading with every value missing must create no file.
  EXPECT_TRUE(fs.files.empty());
}

TEST_F(ConfigStoreTest, StoredValuesAndTheirConversions) {
  // Section names "[skin]" and "[MAIN]" differ in case from the "[Skin]" and "[Main]" that are
  // written, and the lines end in CR LF; both forms must still be read.
  fs.Add(kConfig,
         "[skin]\r\nname=Vista\r\nLevelDetail=0x2\r\n[MAIN]\r\nLang=Russian\r\nStyleTable=1\r\n"
         "[QC]\r\nTempDir=0\r\nCookies=5\r\nCache=yes\r\nHistory=\r\n"
         "[FC]\r\ntmp=0\r\nIDX=1\r\narh=$1\r\n"
         "[EL]\r\nDesktopAllUsers=0\r\n");
  const ConfigStore config = Open();
  EXPECT_EQ(config.SkinName(), "Vista");
  // "0x2" is read as the number 2.
  EXPECT_EQ(config.LevelDetail(), 2);
  EXPECT_EQ(config.Lang(), "Russian");
  EXPECT_EQ(config.StyleTable(), 1);
  const QuickClearLocations qc = config.QuickClear();
  EXPECT_FALSE(qc.tempDir);
  EXPECT_TRUE(qc.cookies);  // "5" is true
  EXPECT_TRUE(qc.cache);    // "yes" gives the default
  EXPECT_TRUE(qc.history);  // empty gives the default
  // tmp=0 gives false, and IDX=1 is found despite the key's case. arh=$1 gives true although arh
  // defaults to false, so "$1" is read as a nonzero number.
  EXPECT_EQ(config.FullClear(),
            (FullClearCategories{false, true, true, true, true, true, false, true}));
  EXPECT_FALSE(config.Shortcuts().desktopAllUsers);
  EXPECT_TRUE(config.Shortcuts().programsAllUsers);
}

TEST_F(ConfigStoreTest, LevelDetailInLettersGivesTheDefault) {
  fs.Add(kConfig, "[Skin]\nLevelDetail=two\n");
  // "two" is not a number, so the default of 1 is used.
  EXPECT_EQ(Open().LevelDetail(), 1);
}

TEST_F(ConfigStoreTest, RoundTripOfEveryKey) {
  QuickClearLocations qc;
  qc.tempDir = false;
  qc.cookies = true;
  qc.recent = false;
  // The values alternate, so two swapped categories would show up in the comparison.
  const FullClearCategories fc = {false, true, false, true, false, true, false, true};
  ShortcutLocations el;
  el.desktopCurrentUser = false;
  el.programsAllUsers = false;
  {
    // The writing object goes out of scope before the file is reopened below.
    ConfigStore config = Open();
    config.WriteSkinName("Blue Glass");
    config.WriteLevelDetail(2);
    config.WriteLang("Deutsch");
    config.WriteStyleTable(1);
    config.WriteUseTrash(true);
    config.WriteQuickClear(qc);
    config.WriteFullClear(fc);
    config.WriteShortcuts(el);
  }
  const ConfigStore config = Open();
  EXPECT_EQ(config.SkinName(), "Blue Glass");
  EXPECT_EQ(config.LevelDetail(), 2);
  EXPECT_EQ(config.Lang(), "Deutsch");
  EXPECT_EQ(config.StyleTable(), 1);
  EXPECT_TRUE(config.UseTrash());
  EXPECT_EQ(config.QuickClear(), qc);
  EXPECT_EQ(config.FullClear(), fc);
  EXPECT_EQ(config.Shortcuts(), el);
}

TEST_F(ConfigStoreTest, KeysAreWrittenInTheirOrder) {
  ConfigStore config = Open();
  config.WriteLevelDetail(1);
  config.WriteStyleTable(0);
  config.WriteQuickClear({});
  config.WriteShortcuts({});
  config.WriteFullClear(kDefaultFullClearCategories);
  // Sections appear in the order of the Write calls, and keys follow a fixed order within each
  // section. A blank line separates sections, with none after the last one, and WithNativeLineEnds
  // adjusts the expected line ends.
  EXPECT_EQ(
      fs.files[kConfig],
      test::WithNativeLineEnds(
          "[Skin]\nLevelDetail=1\n\n[Main]\nStyleTable=0\n\n"
          "[QC]\nTempDir=1\nWindowsTempDir=1\nCache=1\nHistory=1\nCookies=0\nRecent=1\nTrash=0\n\n"
          "[EL]\nProgramsCurrentUser=1\nProgramsAllUsers=1\nDesktopCurrentUser=1\n"
          "DesktopAllUsers=1\n\n"
          "[FC]\ntmp=1\nold=1\nlog=1\nsdk=1\nerr=1\nidx=0\nprm=0\narh=0\n"));
}

TEST_F(ConfigStoreTest, WriteCreatesTheSettingsFolder) {
  // Neither /home/u/.config nor the folder below it exists, so the write itself must create them.
  ConfigStore config(NativePath("/home/u/.config/Ostrel Labs/Config.ini"), fs);
  config.WriteLang("English");
  EXPECT_TRUE(fs.FolderExists("/home/u/.config/Ostrel Labs"));
  EXPECT_EQ(fs.files["/home/u/.config/Ostrel Labs/Config.ini"],
            test::WithNativeLineEnds("[Main]\nLang=English\n"));
}

TEST_F(ConfigStoreTest, RefusedWriteStopsTheStepWithTheError) {
  fs.Add(kConfig, "[QC]\nTempDir=0\n");
  ConfigStore config = Open();
  // Writes are refused only after Open, so the file was read normally.
  fs.refuseWrites = true;
  try {
    config.WriteQuickClear({});
    FAIL() << "no exception";
  } catch (const platform::IniWriteError& error) {
    // The message names the native path, and SlashPath turns it back into '/' form so the expected
    // text is the same on every platform.
    EXPECT_EQ(SlashPath(error.what()), "Unable to write to /app/Config.ini");
  }
  EXPECT_EQ(fs.files[kConfig], "[QC]\nTempDir=0\n");
  // The file is unchanged and no replace went through, so the failed write left nothing partly
  // written.
  EXPECT_EQ(fs.replaces, 0);
}

}  // namespace
}  // namespace ostrel::settings
