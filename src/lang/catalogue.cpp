/*
 * Holds the fixed text catalogue: one constexpr array of entries per window. Each entry names a
 * section, a key and a default text, and says whether the text goes to a control, into a shared
 * slot, or from a shared slot to a control. kSharedTextSources gives, by SharedText value, each
 * shared text's name and file key. Stored entries take their key from that table, so a shared text
 * is always read under the same key. CatalogueFor picks a window's array by its key, and
 * AllTextKeys lists every distinct key that is read from a language file.
 */
#include "lang/catalogue.h"

#include <algorithm>
#include <array>

#include "lang/design_texts.h"

namespace ostrel::lang {
namespace {

using Kind = CatalogueEntry::Kind;
using S = SharedText;

// The shared field is filled with kAccept only because the entry needs a value there.
// ApplyLanguage never reads it for kKeyToControl, so it has no effect.
constexpr CatalogueEntry ToControl(std::string_view section, std::string_view key,
                                   std::string_view defaultText, ControlRef control) {
  return {Kind::kKeyToControl, {section, key, defaultText}, S::kAccept, control};
}

// A Shown entry carries an empty key; the text comes from the state, which an earlier Stored entry
// of some run must have filled.
constexpr CatalogueEntry Shown(SharedText shared, ControlRef control) {
  return {Kind::kSharedToControl, {}, shared, control};
}

// Pairs a shared text's name with the section, key and default it is read under; there is one row
// per enumerator.
struct SharedTextSource {
  std::string_view name;
  // Section, key and default text, in the same order ToControl builds them.
  TextKey key;
};

// In the order of the SharedText enumeration.
constexpr std::array<SharedTextSource, kSharedTextCount> kSharedTextSources{{
    {"Lang_Accept", {"General", "0", "Accept"}},
    {"Lang_Cancel", {"General", "1", "Cancel"}},
    {"Lang_Name", {"General", "3", "Name"}},
    {"Lang_Location", {"General", "4", "Location"}},
    {"Lang_Type", {"General", "5", "Type"}},
    {"Lang_Size", {"General", "6", "Size"}},
    {"Lang_Delete", {"General", "7", "Delete"}},
    {"Lang_Removal", {"General", "8", "Removal"}},
    {"Lang_Test", {"General", "9", "Test"}},
    {"Lang_Stop", {"General", "10", "Stop"}},
    {"Lang_Exit", {"General", "11", "Exit"}},
    {"Lang_LocalDisk", {"General", "12", "Local disk"}},
    {"Lang_RemovableDisk", {"General", "13", "Removable disk"}},
    {"Lang_Folder", {"General", "14", "Folder"}},
    {"Lang_PlaceLink", {"General", "15", "Place link"}},
    {"Lang_FinalPlace", {"General", "16", "Final place"}},
    {"Lang_UpdateList", {"General", "17", "Update list"}},
    {"Lang_HelpQuickClear", {"Main", "4", "Fast search allows to clear system folders."}},
    {"Lang_HelpFullClear", {"Main", "5", "Search of unnecessary files in all chosen disks."}},
    {"Lang_HelpPP", {"Main", "6", "Search and removal of empty folders."}},
    {"Lang_HelpEL", {"Main", "7", "Correction of errors in the menu start-up and on a desktop."}},
    {"Lang_EditIgnoreNote", {"Config", "8", "Now you can edit the list of exceptions."}},
    {"Lang_TotalsFormat", {"QuickClear", "1", "Total files: %s. Total size: %s"}},
    {"Lang_NoErrors", {"ErrorLink", "1", "No errors were detected"}},
    {"Lang_CheckImpossible",
     {"ErrorLink", "2", "Verification is impossible. Check your utilities."}},
    {"Lang_PassDeleted", {"Pass", "0", "Deleted %s files and folders, %s"}},
    {"Lang_PassTrashed", {"Pass", "1", "Moved %s files and folders to the Trash, %s"}},
    {"Lang_PassKept", {"Pass", "2", "%s kept"}},
    {"Lang_KeptButton", {"Pass", "3", "Kept: %s..."}},
    {"Lang_KeptTitle", {"Pass", "4", "What was kept, and why"}},
    {"Lang_KeptEntry", {"Pass", "5", "File or folder"}},
    {"Lang_KeptReason", {"Pass", "6", "Reason"}},
    {"Lang_Undo", {"Pass", "7", "Undo"}},
    {"Lang_UndoDone", {"Pass", "8", "Put back %s files and folders, %s"}},
    {"Lang_UndoLeft", {"Pass", "9", "%s left in the Trash"}},
    {"Lang_ReasonInUse", {"Pass", "10", "In use"}},
    {"Lang_ReasonReadOnly", {"Pass", "11", "Read-only"}},
    {"Lang_ReasonOtherUser", {"Pass", "12", "Another user's"}},
    {"Lang_ReasonProtectedPlace", {"Pass", "13", "Protected place"}},
    {"Lang_ReasonChanged", {"Pass", "14", "Changed since the scan"}},
    {"Lang_ReasonGone", {"Pass", "15", "No longer there"}},
    {"Lang_ReasonNoTrash", {"Pass", "16", "No Trash on its drive"}},
    {"Lang_ReasonInTheWay", {"Pass", "17", "Another entry has its name"}},
    {"Lang_ReasonFailed", {"Pass", "18", "Refused by the system"}},
    {"Lang_NothingToClear",
     {"Config", "33",
      "Nothing to clear here on this system: there is no such folder. Browsers keep their history "
      "and cookies in their own profiles."}},
    {"Lang_ReasonUsedByProgram", {"Pass", "19", "In use by a running program"}},
    {"Lang_AskDeleteFiles", {"Pass", "20", "Delete %s files (%s) permanently?"}},
    {"Lang_AskTrashFiles", {"Pass", "21", "Move %s files (%s) to the Trash?"}},
    {"Lang_AskDeleteFolders", {"Pass", "22", "Remove %s empty folders permanently?"}},
    {"Lang_AskTrashFolders", {"Pass", "23", "Move %s empty folders to the Trash?"}},
    {"Lang_DoNotAskAgain", {"Pass", "24", "Do not ask again"}},
    {"Lang_MoveToTrash", {"Pass", "25", "Move to Trash"}},
    {"Lang_AgeLimitOn", {"Pass", "26", "Only files older than %s days"}},
    {"Lang_TrashOn", {"Pass", "27", "Trash on"}},
}};

// The key is looked up by the enumerator's value, so the rows of kSharedTextSources must follow
// the enumeration. For example, Stored(S::kCancel) reads "General" "1" with the default "Cancel".
// The control stays empty.
constexpr CatalogueEntry Stored(SharedText shared) {
  return {Kind::kKeyToShared, kSharedTextSources[static_cast<std::size_t>(shared)].key, shared, {}};
}

// The run without window key: the shared texts of "General", then the main window.
constexpr CatalogueEntry kMainRun[] = {
    Stored(S::kAccept),
    Stored(S::kCancel),
    Stored(S::kName),
    Stored(S::kLocation),
    Stored(S::kType),
    Stored(S::kSize),
    Stored(S::kDelete),
    Stored(S::kRemoval),
    Stored(S::kTest),
    Stored(S::kStop),
    Stored(S::kExit),
    Stored(S::kLocalDisk),
    Stored(S::kRemovableDisk),
    Stored(S::kFolder),
    Stored(S::kPlaceLink),
    Stored(S::kFinalPlace),
    Stored(S::kUpdateList),
    ToControl("Main", "0", "Fast clearing", Caption("sBitBtn_QuickClear")),
    ToControl("Main", "1", "Full clearing of a hard disk", Caption("sBitBtn_FullClear")),
    ToControl("Main", "2", "Search of empty folders", Caption("sBitBtn_PP")),
    ToControl("Main", "3", "Invalid shortcuts", Caption("sBitBtn_EL")),
    Stored(S::kHelpQuickClear),
    Stored(S::kHelpFullClear),
    Stored(S::kHelpPP),
    Stored(S::kHelpEL),
    ToControl("Main", "8", "Config", Caption("sSpeedButton_Config")),
    ToControl("Main", "10", "Official site", Caption("N1")),
    ToControl("Main", "11", "Write to the author", Caption("N2")),
    ToControl("Main", "12", "Download last version of the program", Caption("N4")),
    ToControl("Main", "13", "Download skins", Caption("N5")),
    // The banner's icon-only buttons say what they do when the pointer rests on them, and to a
    // screen reader.
    ToControl("Main", "14", "About", Hint("sSpeedButton_About")),
    ToControl("Main", "15", "Help", Hint("sSpeedButton_Help")),
    ToControl("Main", "16", "On the web", Hint("sSpeedButton_Inet")),
    ToControl("Main", "17", "Language", Hint("sSpeedButton_Lang")),
    // What a deletion pass did, as the four tool windows report it (each may be open already
    // when the language changes, and reads these when its next pass ends).
    Stored(S::kPassDeleted),
    Stored(S::kPassTrashed),
    Stored(S::kPassKept),
    Stored(S::kKeptButton),
    Stored(S::kKeptTitle),
    Stored(S::kKeptEntry),
    Stored(S::kKeptReason),
    Stored(S::kUndo),
    Stored(S::kUndoDone),
    Stored(S::kUndoLeft),
    Stored(S::kReasonInUse),
    Stored(S::kReasonReadOnly),
    Stored(S::kReasonOtherUser),
    Stored(S::kReasonProtectedPlace),
    Stored(S::kReasonChanged),
    Stored(S::kReasonGone),
    Stored(S::kReasonNoTrash),
    Stored(S::kReasonInTheWay),
    Stored(S::kReasonFailed),
    Stored(S::kReasonUsedByProgram),
    Stored(S::kAskDeleteFiles),
    Stored(S::kAskTrashFiles),
    Stored(S::kAskDeleteFolders),
    Stored(S::kAskTrashFolders),
    Stored(S::kDoNotAskAgain),
    Stored(S::kMoveToTrash),
    Stored(S::kAgeLimitOn),
    Stored(S::kTrashOn),
};

// Apart from kEditIgnoreNote and kNothingToClear, this run stores no shared texts. Its Accept and
// Cancel captions use texts from the main run. Several captions reuse "Main" keys, so one file
// entry names both a main-window button and the matching tab.
constexpr CatalogueEntry kConfigRun[] = {
    ToControl("Main", "8", "Config", Caption("Form_Config")),
    Shown(S::kAccept, Caption("sBitBtn_Ok")),
    Shown(S::kCancel, Caption("sBitBtn_Cancel")),
    ToControl("Main", "0", "Fast clearing", Caption("sTabSheet_QC")),
    ToControl("Config", "0", "Clear a temporary folder of the user", Caption("sCheckBox_TempDir")),
    ToControl("Config", "1", "Clear temporary folder Windows", Caption("sCheckBox_WindowsTempDir")),
    ToControl("Config", "2", "Delete temporary files of a browser", Caption("sCheckBox_Cache")),
    ToControl("Config", "3", "Clear history of visiting of sites", Caption("sCheckBox_History")),
    ToControl("Config", "4", "Delete cookies", Caption("sCheckBox_Cookies")),
    ToControl("Config", "5", "Clear history of documents", Caption("sCheckBox_Recent")),
    ToControl("Main", "1", "Full clearing of a hard disk", Caption("sTabSheet_FC")),
    ToControl("Config", "6", "The list of exceptions", Caption("sGroupBox_IgnorList")),
    ToControl("Config", "7", "Edit", Caption("sSpeedButton_EditListIgnor")),
    Stored(S::kEditIgnoreNote),
    ToControl("Config", "9", "Add to list", Caption("sSpeedButton_AddToIgnorList")),
    ToControl("Config", "10", "Select a folder to add to the list of exceptions.",
              Caption("sPathDialog_AddToIgnorList")),
    ToControl("Main", "3", "Invalid shortcuts", Caption("sTabSheet_EL")),
    ToControl("Config", "11", "Search invalid shortcuts conducted in selected locations",
              Caption("sGroupBox_SearchingLocation")),
    ToControl("Config", "12", "Start menu current user", Caption("sCheckBox_ProgramsCurrentUser")),
    ToControl("Config", "13", "Desktop of the current user",
              Caption("sCheckBox_DesktopCurrentUser")),
    ToControl("Config", "14", "Common Start menu", Caption("sCheckBox_ProgramsAllUsers")),
    ToControl("Config", "15", "Common Desktop", Caption("sCheckBox_DesktopAllUsers")),
    ToControl("Config", "16", "Appearance", Caption("sTabSheet_Skin")),
    ToControl("Config", "17", "Skin", Caption("sGroupBox_Skin")),
    ToControl("Config", "18", "Level of detail", Caption("sGroupBox_DetailLevel")),
    ToControl("Config", "19", "Visualization disable", Caption("sSpeedButton_DetailLevel0")),
    ToControl("Config", "20", "Average quality", Caption("sSpeedButton_DetailLevel1")),
    ToControl("Config", "21", "Best quality", Caption("sSpeedButton_DetailLevel2")),
    ToControl("Config", "23", kStyleTableDesignCaption, Caption("sRadioGroup_StyleTable")),
    ToControl("Config", "24", kStyleTableDesignTable, Item("sRadioGroup_StyleTable", 0)),
    ToControl("Config", "25", kStyleTableDesignList, Item("sRadioGroup_StyleTable", 1)),
    ToControl("Config", "22", "Default", Caption("sSpeedButton_Default")),
    ToControl("Config", "26", "Empty the trash", Caption("sCheckBox_Trash")),
    ToControl("Config", "27", "Move to the Trash instead of deleting",
              Caption("sCheckBox_UseTrash")),
    ToControl("Config", "28",
              "For all four tools: what is cleared goes to the Trash and can be restored from it",
              Hint("sCheckBox_UseTrash")),
    ToControl("Config", "29", "Only files older than (days):", Caption("sLabel_QCMinAge")),
    ToControl("Config", "30", "no limit", Caption("sSpinEdit_QCMinAge")),
    ToControl("Config", "31", "Only files older than (days):", Caption("sLabel_FCMinAge")),
    ToControl("Config", "32", "no limit", Caption("sSpinEdit_FCMinAge")),
    // The hint of a Quick clear location that has no folder on this system.
    Stored(S::kNothingToClear),
};

constexpr CatalogueEntry kAboutRun[] = {
    ToControl("Main", "14", "About", Caption("Form_About")),
    ToControl("About", "0", "Author of the project:", Caption("sLabel_Author")),
    ToControl("About", "1", "Programming:", Caption("sLabel_Proger")),
    ToControl("About", "2", "Site:", Caption("sLabel_Site")),
    ToControl("About", "3", "Translator:", Caption("sLabel_Translator")),
    ToControl("FILE", "AUTHOR", "???", Caption("sWebLabel_Translator")),
    ToControl("FILE", "URL", "", Link("sWebLabel_Translator")),
    ToControl("About", "4", "About", Caption("sTabSheet_About")),
    ToControl("About", "5", "Licence", Caption("sTabSheet_License")),
    ToControl("About", "6", "History", Caption("sTabSheet_History")),
    ToControl("About", "7", "Financial help", Caption("sTabSheet_Dotate")),
};

// The totals format is stored before the Shown entries. The four list columns, indices 0 to 3,
// reuse the shared Name, Location, Type and Size texts.
constexpr CatalogueEntry kQuickClearRun[] = {
    ToControl("Main", "0", "Fast clearing", Caption("sLabelFX_Info")),
    ToControl("QuickClear", "0", "Analysis", Caption("sLabelFX_Analizing")),
    Stored(S::kTotalsFormat),
    Shown(S::kDelete, Caption("sBitBtn_Delete")),
    Shown(S::kCancel, Caption("sButton_AnalizingCancel")),
    Shown(S::kRemoval, Caption("sLabelFX_Delete")),
    Shown(S::kName, Column("sListView_QC", 0)),
    Shown(S::kLocation, Column("sListView_QC", 1)),
    Shown(S::kType, Column("sListView_QC", 2)),
    Shown(S::kSize, Column("sListView_QC", 3)),
};

// The eight extension groups fill items 0 to 7 of the check list in order. The actions and columns
// all come from shared texts stored by the main run.
constexpr CatalogueEntry kFullClearRun[] = {
    ToControl("Main", "1", "Full clearing of a hard disk", Caption("sLabelFX_Info")),
    ToControl("FullClear", "0", "Install the recommended settings",
              Caption("sBitBtn_SetDefaultExt")),
    ToControl("FullClear", "1", "Temporary files", Item("sCheckListBox_Ext", 0)),
    ToControl("FullClear", "2", "Old Files", Item("sCheckListBox_Ext", 1)),
    ToControl("FullClear", "3", "Log file", Item("sCheckListBox_Ext", 2)),
    ToControl("FullClear", "4", "Files recovery scandisk", Item("sCheckListBox_Ext", 3)),
    ToControl("FullClear", "5", "Files error", Item("sCheckListBox_Ext", 4)),
    ToControl("FullClear", "6", "Index files", Item("sCheckListBox_Ext", 5)),
    ToControl("FullClear", "7", "Intermediate files", Item("sCheckListBox_Ext", 6)),
    ToControl("FullClear", "8", "Backup files", Item("sCheckListBox_Ext", 7)),
    Shown(S::kRemoval, Caption("sLabelFX_Delete")),
    Shown(S::kTest, Caption("Action_Start")),
    Shown(S::kStop, Caption("Action_Stop")),
    Shown(S::kDelete, Caption("Action_Delete")),
    Shown(S::kExit, Caption("sBitBtn_Quit")),
    Shown(S::kName, Column("sListView_FC", 0)),
    Shown(S::kLocation, Column("sListView_FC", 1)),
    Shown(S::kType, Column("sListView_FC", 2)),
    Shown(S::kSize, Column("sListView_FC", 3)),
};

// Apart from the header, this run reads nothing from the file itself: its captions and its single
// column are shared texts.
constexpr CatalogueEntry kEmptyFoldersRun[] = {
    ToControl("Main", "2", "Search of empty folders", Caption("sLabelFX_Info")),
    Shown(S::kRemoval, Caption("sLabelFX_Delete")),
    Shown(S::kTest, Caption("Action_Start")),
    Shown(S::kStop, Caption("Action_Stop")),
    Shown(S::kDelete, Caption("Action_Delete")),
    Shown(S::kExit, Caption("sBitBtn_Quit")),
    Shown(S::kFolder, Column("sListView_PP", 0)),
};

// The two result messages are stored again each time this run happens, after its Shown entries, so
// they follow the language at the window's last opening.
constexpr CatalogueEntry kInvalidShortcutsRun[] = {
    ToControl("Main", "3", "Invalid shortcuts", Caption("sLabelFX_Info")),
    Shown(S::kRemoval, Caption("sLabelFX_Delete")),
    Shown(S::kUpdateList, Caption("Action_Update")),
    Shown(S::kDelete, Caption("Action_Delete")),
    Shown(S::kExit, Caption("sBitBtn_Quit")),
    Shown(S::kFolder, Column("sListView_EL", 0)),
    Shown(S::kPlaceLink, Column("sListView_EL", 1)),
    Shown(S::kFinalPlace, Column("sListView_EL", 2)),
    Stored(S::kNoErrors),
    Stored(S::kCheckImpossible),
};

struct WindowRun {
  std::string_view key;
  // The span points into a static constexpr array, so any span CatalogueFor returns stays valid
  // for the whole run of the program.
  std::span<const CatalogueEntry> entries;
};

// Lookup is linear and takes the first matching key; apart from that, the order here only sets the
// order of AllTextKeys.
constexpr WindowRun kRuns[] = {
    {kMainWindowKey, kMainRun},
    {kConfigWindowKey, kConfigRun},
    {kAboutWindowKey, kAboutRun},
    {kQuickClearWindowKey, kQuickClearRun},
    {kFullClearWindowKey, kFullClearRun},
    {kEmptyFoldersWindowKey, kEmptyFoldersRun},
    {kInvalidShortcutsWindowKey, kInvalidShortcutsRun},
};

// Lists the same keys as kRuns, in the same order, as a separate array; the two must be kept in
// step by hand.
constexpr std::string_view kWindowKeys[] = {
    kMainWindowKey,
    kConfigWindowKey,
    kAboutWindowKey,
    kQuickClearWindowKey,
    kFullClearWindowKey,
    kEmptyFoldersWindowKey,
    kInvalidShortcutsWindowKey,
};

}  // namespace

// Indexed by the enumerator's value, which must be below kSharedTextCount.
std::string_view SharedTextName(SharedText id) {
  return kSharedTextSources[static_cast<std::size_t>(id)].name;
}

TextKey SharedTextKey(SharedText id) {
  return kSharedTextSources[static_cast<std::size_t>(id)].key;
}

std::span<const CatalogueEntry> CatalogueFor(std::string_view windowKey) {
  for (const WindowRun& run : kRuns) {
    if (run.key == windowKey) return run.entries;
  }
  // An unknown key gives an empty span, so ApplyLanguage then only reads the language button
  // caption.
  return {};
}

std::span<const std::string_view> WindowKeys() {
  return kWindowKeys;
}

// Collects keys in first-seen order while walking the runs in kRuns order. A key used by several
// windows, such as "Main" "0" with the same default "Fast clearing", appears once.
std::vector<TextKey> AllTextKeys() {
  std::vector<TextKey> keys;
  for (const WindowRun& run : kRuns) {
    for (const CatalogueEntry& entry : run.entries) {
      // Shown entries read nothing from the file; their empty key is left out.
      if (entry.kind == CatalogueEntry::Kind::kSharedToControl) continue;
      // Keys of the file's own section are not counted as text keys and are left out.
      if (entry.key.section == kFileSection) continue;
      // The duplicate check compares whole TextKeys using TextKey's equality, with a linear search
      // for each entry.
      if (std::find(keys.begin(), keys.end(), entry.key) == keys.end()) keys.push_back(entry.key);
    }
  }
  return keys;
}

}  // namespace ostrel::lang
