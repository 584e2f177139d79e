// The catalogue as data: every window's table, the shared texts and the design texts agree.
#include "lang/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lang/design_texts.h"

namespace ostrel::lang {
namespace {

using Kind = CatalogueEntry::Kind;

std::string_view FormOf(std::string_view windowKey) {
  if (windowKey == kMainWindowKey) return kFormMain;
  if (windowKey == kConfigWindowKey) return kFormConfig;
  if (windowKey == kAboutWindowKey) return kFormAbout;
  if (windowKey == kQuickClearWindowKey) return kFormQuickClear;
  if (windowKey == kFullClearWindowKey) return kFormFullClear;
  if (windowKey == kEmptyFoldersWindowKey) return kFormEmptyFolders;
  return kFormInvalidShortcuts;
}

TEST(Catalogue, EachWindowHasItsTableOfTheRightLength) {
  struct Case {
    std::string_view key;
    std::size_t entries;
  };
  // Main: 17 "General" keys, 4 buttons, 4 help texts, settings button, 4 menu items and the
  // hints of 4 banner buttons, the 20 texts of a deletion pass's report, and the 8 of the
  // question before a pass, its Trash button and the indicators beside the statistic.
  const Case cases[] = {{"", 62},          {"Config", 40}, {"About", 11}, {"QuickClear", 10},
                        {"FullClear", 19}, {"PP", 7},      {"EL", 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(CatalogueFor(c.key).size(), c.entries) << "window key '" << c.key << "'";
  }
  EXPECT_EQ(WindowKeys().size(), 7u);
}

TEST(Catalogue, UnknownOrMiscasedKeysHaveNoTable) {
  for (std::string_view key : {"config", "pp", "Main", "General", "About ", "Lang"}) {
    EXPECT_TRUE(CatalogueFor(key).empty()) << key;
  }
}

TEST(Catalogue, SharedTextsHaveTheirNamesKeysAndDefaults) {
  struct Case {
    SharedText id;
    std::string_view name;
    TextKey key;
  };
  const Case cases[] = {
      {SharedText::kAccept, "Lang_Accept", {"General", "0", "Accept"}},
      {SharedText::kName, "Lang_Name", {"General", "3", "Name"}},
      {SharedText::kTest, "Lang_Test", {"General", "9", "Test"}},
      {SharedText::kLocalDisk, "Lang_LocalDisk", {"General", "12", "Local disk"}},
      {SharedText::kRemovableDisk, "Lang_RemovableDisk", {"General", "13", "Removable disk"}},
      {SharedText::kUpdateList, "Lang_UpdateList", {"General", "17", "Update list"}},
      {SharedText::kHelpEL,
       "Lang_HelpEL",
       {"Main", "7", "Correction of errors in the menu start-up and on a desktop."}},
      {SharedText::kEditIgnoreNote,
       "Lang_EditIgnoreNote",
       {"Config", "8", "Now you can edit the list of exceptions."}},
      {SharedText::kTotalsFormat,
       "Lang_TotalsFormat",
       {"QuickClear", "1", "Total files: %s. Total size: %s"}},
      {SharedText::kCheckImpossible,
       "Lang_CheckImpossible",
       {"ErrorLink", "2", "Verification is impossible. Check your utilities."}},
      {SharedText::kPassTrashed,
       "Lang_PassTrashed",
       {"Pass", "1", "Moved %s files and folders to the Trash, %s"}},
      {SharedText::kReasonFailed, "Lang_ReasonFailed", {"Pass", "18", "Refused by the system"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SharedTextName(c.id), c.name);
    EXPECT_EQ(SharedTextKey(c.id), c.key) << c.name;
  }
}

// Every shared text is stored by exactly one run, and that run is the one that reads it.
TEST(Catalogue, EverySharedTextIsStoredByOneRun) {
  std::set<int> stored;
  for (std::string_view key : WindowKeys()) {
    for (const CatalogueEntry& entry : CatalogueFor(key)) {
      if (entry.kind != Kind::kKeyToShared) continue;
      EXPECT_TRUE(stored.insert(static_cast<int>(entry.shared)).second)
          << SharedTextName(entry.shared) << " stored twice";
      EXPECT_EQ(entry.key, SharedTextKey(entry.shared));
    }
  }
  EXPECT_EQ(stored.size(), kSharedTextCount);
}

TEST(Catalogue, RunsStoreTheSharedTextsOfTheirOwnWindow) {
  auto storedBy = [](std::string_view windowKey) {
    std::set<std::string_view> names;
    for (const CatalogueEntry& entry : CatalogueFor(windowKey)) {
      if (entry.kind == Kind::kKeyToShared) names.insert(SharedTextName(entry.shared));
    }
    return names;
  };
  EXPECT_EQ(storedBy("Config"),
            (std::set<std::string_view>{"Lang_EditIgnoreNote", "Lang_NothingToClear"}));
  EXPECT_EQ(storedBy("QuickClear"), std::set<std::string_view>{"Lang_TotalsFormat"});
  EXPECT_EQ(storedBy("EL"), (std::set<std::string_view>{"Lang_NoErrors", "Lang_CheckImpossible"}));
  EXPECT_TRUE(storedBy("About").empty());
  EXPECT_TRUE(storedBy("FullClear").empty());
  EXPECT_TRUE(storedBy("PP").empty());
  EXPECT_EQ(storedBy("").size(), 49u);
}

TEST(Catalogue, NoRunSetsOneControlTwice) {
  for (std::string_view key : WindowKeys()) {
    std::set<std::tuple<std::string_view, int, int>> targets;
    for (const CatalogueEntry& entry : CatalogueFor(key)) {
      if (entry.kind == Kind::kKeyToShared) continue;
      auto target = std::make_tuple(entry.control.control, static_cast<int>(entry.control.part),
                                    entry.control.index);
      EXPECT_TRUE(targets.insert(target).second) << key << ": " << entry.control.control;
    }
  }
}

// The window layer starts from the design texts and then applies the catalogue: every control
// that a run sets must be one the window is built with.
TEST(Catalogue, EveryControlThatARunSetsHasADesignText) {
  for (std::string_view key : WindowKeys()) {
    std::string_view form = FormOf(key);
    for (const CatalogueEntry& entry : CatalogueFor(key)) {
      if (entry.kind == Kind::kKeyToShared) continue;
      bool found = false;
      for (const DesignText& text : DesignTextsOf(form)) found |= text.target == entry.control;
      EXPECT_TRUE(found) << form << " has no design text for " << entry.control.control << " #"
                         << entry.control.index;
    }
  }
}

TEST(Catalogue, SpotChecksOfTheTables) {
  auto entryAt = [](std::string_view key, std::size_t index) { return CatalogueFor(key)[index]; };
  // The settings window's title comes from the main section; its OK button shows Lang_Accept.
  EXPECT_EQ(entryAt("Config", 0).key, (TextKey{"Main", "8", "Config"}));
  EXPECT_EQ(entryAt("Config", 0).control, Caption("Form_Config"));
  EXPECT_EQ(entryAt("Config", 1).kind, Kind::kSharedToControl);
  EXPECT_EQ(entryAt("Config", 1).shared, SharedText::kAccept);
  // The translator's link on the about page.
  EXPECT_EQ(entryAt("About", 5).key, (TextKey{"FILE", "AUTHOR", "???"}));
  EXPECT_EQ(entryAt("About", 6).key, (TextKey{"FILE", "URL", ""}));
  EXPECT_EQ(entryAt("About", 6).control, Link("sWebLabel_Translator"));
  // Category 8 of full clear is item 8 of the check list.
  EXPECT_EQ(entryAt("FullClear", 9).key, (TextKey{"FullClear", "8", "Backup files"}));
  EXPECT_EQ(entryAt("FullClear", 9).control, Item("sCheckListBox_Ext", 7));
  // The last menu item of the main window.
  EXPECT_EQ(entryAt("", 29).key, (TextKey{"Main", "13", "Download skins"}));
  EXPECT_EQ(entryAt("", 29).control, Caption("N5"));
  // The about button's hint is the about window's title key.
  EXPECT_EQ(entryAt("", 30).key, (TextKey{"Main", "14", "About"}));
  EXPECT_EQ(entryAt("", 30).control, Hint("sSpeedButton_About"));
}

TEST(Catalogue, AllTextKeysListsEveryKeyOnce) {
  std::vector<TextKey> keys = AllTextKeys();
  // "General" 17, "Main" 17, "Config" 34, "About" 8, "QuickClear" 2, "FullClear" 9,
  // "ErrorLink" 2, "Pass" 28 ("Main" "14" names both the about window and its button: listed
  // once).
  EXPECT_EQ(keys.size(), 117u);
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const TextKey& key : keys) {
    EXPECT_NE(key.section, kFileSection);
    EXPECT_TRUE(seen.insert({key.section, key.key}).second) << key.section << " " << key.key;
  }
}

TEST(DesignTexts, WindowsKeepTheirRussianDesign) {
  EXPECT_EQ(DesignTextOf(kFormMain, Caption("sBitBtn_FullClear")), "Полная очистка жёсткого диска");
  EXPECT_EQ(DesignTextOf(kFormMain, Caption("sSpeedButton_Config")), "Настройки");
  EXPECT_EQ(DesignTextOf(kFormConfig, Caption("Form_Config")), "Настройки программы");
  EXPECT_EQ(DesignTextOf(kFormConfig, Item("sRadioGroup_StyleTable", 1)), "Список");
  EXPECT_EQ(DesignTextOf(kFormQuickClear, Caption("sBitBtn_Delete")), "Очистить");
  EXPECT_EQ(DesignTextOf(kFormFullClear, Item("sCheckListBox_Ext", 7)), "Файлы архива");
  EXPECT_EQ(DesignTextOf(kFormInvalidShortcuts, Column("sListView_EL", 2)), "Конечное место");
  EXPECT_EQ(DesignTextOf(kFormLanguage, Caption(kFormLanguage)), "Language");
  EXPECT_EQ(DesignTextOf(kFormMessage, Caption(kFormMessage)), "Ostrel Utilites");
  for (std::string_view form :
       {kFormMain, kFormQuickClear, kFormFullClear, kFormEmptyFolders, kFormInvalidShortcuts}) {
    EXPECT_EQ(DesignTextOf(form, Caption(form)), "Ostrel Disk Cleaner") << form;
  }
  EXPECT_TRUE(DesignTextsOf("Form_Nothing").empty());
  EXPECT_EQ(DesignedForms().size(), 9u);
}

}  // namespace
}  // namespace ostrel::lang
