/*
 * Builds LanguageFile objects from disk. OpenLanguage finds the language's file by name without
 * regard to case, and Open reads that file and converts its text before parsing.
 */
#include "lang/language_file.h"

#include "lang/language_files.h"

namespace ostrel::lang {

LanguageFile LanguageFile::Open(platform::FileSystem& fs, const std::string& path) {
  std::optional<std::string> text = ReadLanguageText(fs, path);
  if (!text) return LanguageFile();
  return LanguageFile(*text);
}

LanguageFile LanguageFile::OpenLanguage(platform::FileSystem& fs, std::string_view langsFolder,
                                        std::string_view name) {
  // Without this check, an empty name would look up a file named just ".lng".
  if (name.empty()) return LanguageFile();
  std::optional<std::string> path =
      FindFileIgnoringCase(fs, langsFolder, std::string(name) + std::string(kLanguageExtension));
  if (!path) return LanguageFile();
  return Open(fs, *path);
}

}  // namespace ostrel::lang
