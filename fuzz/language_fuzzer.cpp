// The language files and the text catalogue. Input: the bytes of a language file (UTF-8 or a
// Windows-1251 file of the Windows build), which also serves as its licence and history text.
// Checks: every window's run and the chooser read the file without fault; every text that
// reaches a window is valid UTF-8 (a file in the old code page is converted, never passed on
// raw); every text of the language used as a format fills safely.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "lang/about_texts.h"
#include "lang/apply_language.h"
#include "lang/catalogue.h"
#include "lang/language_chooser.h"
#include "lang/text_format.h"
#include "platform/code_page.h"

namespace {

void CheckText(std::string_view text) {
  OSTREL_FUZZ_CHECK(ostrel::platform::IsValidUtf8(text), text);
}

void CheckFormat(std::string_view format) {
  // The totals line fills two texts; any text of a language may be used as a format.
  const auto filled = ostrel::lang::FormatWithTexts(format, {"12", "3,5 Kb", "я"});
  if (filled) CheckText(*filled);
  ostrel::lang::FormatWithTexts(format, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ostrel::fuzz::MemoryFileSystem fs;
  fs.files["/langs/Fuzz.lng"] = bytes;
  fs.files["/langs/Fuzz.lic"] = bytes;
  fs.files["/langs/English.his"] = bytes;

  const auto rows = ostrel::lang::ListLanguages(fs, "/langs");
  OSTREL_FUZZ_CHECK(rows.size() == 1 && rows[0].stem == "Fuzz");
  CheckText(rows[0].displayName);
  CheckText(rows[0].translator);

  ostrel::lang::LanguageState state;
  state.langsFolder = "/langs";
  state.currentLang = "fuzz";  // found without regard to case, as on Windows
  for (const std::string_view windowKey : ostrel::lang::WindowKeys()) {
    const auto run = ostrel::lang::ApplyLanguage(fs, state, windowKey);
    for (const auto& assignment : run.texts) {
      CheckText(assignment.text);
      CheckFormat(assignment.text);
    }
    CheckText(run.languageButton);
  }
  CheckFormat(state.shared[ostrel::lang::SharedText::kTotalsFormat]);

  const auto about = ostrel::lang::BuildAboutTexts(fs, state, ostrel::lang::ProgramAboutFacts());
  CheckText(about.licence);
  CheckText(about.history);

  // The format filler on its own, with the whole input as the format.
  ostrel::lang::FormatWithTexts(bytes, {"a", "b"});
  return 0;
}
