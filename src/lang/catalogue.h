// The text catalogue: for every window that takes its texts from the language file, the keys it
// reads, in the order read, with the English default of each and what the text is put on. The
// table-style group of the settings window defaults to its design texts instead (design_texts.h).
// The data lives here once; ApplyLanguage walks it, the windows only apply what it yields.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "lang/control_ref.h"
#include "lang/shared_texts.h"

namespace ostrel::lang {

// The window keys of ApplyLanguage. The main window's run has the empty key.
inline constexpr std::string_view kMainWindowKey = "";
inline constexpr std::string_view kConfigWindowKey = "Config";
inline constexpr std::string_view kAboutWindowKey = "About";
inline constexpr std::string_view kQuickClearWindowKey = "QuickClear";
inline constexpr std::string_view kFullClearWindowKey = "FullClear";
inline constexpr std::string_view kEmptyFoldersWindowKey = "PP";
inline constexpr std::string_view kInvalidShortcutsWindowKey = "EL";

// A value of the language file with the text taken when the file, the section or the key is
// missing.
struct TextKey {
  std::string_view section;
  std::string_view key;
  std::string_view defaultText;

  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct CatalogueEntry {
  enum class Kind {
    kKeyToControl,     // read `key`, show it on `control`
    kKeyToShared,      // read `key`, store it as the shared text `shared`
    kSharedToControl,  // show the shared text `shared` (as it stands) on `control`
  };
  Kind kind = Kind::kKeyToControl;
  TextKey key;
  SharedText shared = SharedText::kAccept;
  ControlRef control;
};

// The entries of the run with `windowKey` (compared exactly, with case), in order. Empty for a
// key that names no window: such a run sets only the language button.
std::span<const CatalogueEntry> CatalogueFor(std::string_view windowKey);

// The empty key and the six window keys.
std::span<const std::string_view> WindowKeys();

// Where each shared text comes from in the language file.
TextKey SharedTextKey(SharedText id);

// Every key of the text sections ("General", "Main", "Config", "About", "QuickClear", "Pass",
// "FullClear", "ErrorLink") that some run reads, each once, in catalogue order. A complete
// language file has all of them, and the "FILE" keys below.
std::vector<TextKey> AllTextKeys();

// The section that describes a language and its keys.
inline constexpr std::string_view kFileSection = "FILE";
inline constexpr std::string_view kFileName = "NAME";
inline constexpr std::string_view kFileAuthor = "AUTHOR";
inline constexpr std::string_view kFileFlag = "FLAG";
inline constexpr std::string_view kFileUrl = "URL";

// The caption of the main window's language button, which every run refreshes.
inline constexpr ControlRef kLanguageButton{"sSpeedButton_Lang", ControlPart::kCaption, 0};

}  // namespace ostrel::lang
