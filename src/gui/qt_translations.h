// Qt's own translations for the program's language: Qt's dialogs (the folder dialog) and its
// standard buttons speak the language of the windows. They come from Qt's translations folder
// (qtbase_<locale>.qm, Debian's qt6-translations-l10n); without the file Qt stays English.
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>
#include <string_view>

namespace ostrel::gui {

class QtTranslations {
 public:
  QtTranslations() = default;
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;
  ~QtTranslations();

  // Puts the translations of `locale` ("de") in place of those used before; an empty locale,
  // or one whose file is missing, leaves Qt's texts English. Returns whether a file was loaded.
  bool Use(std::string_view locale);

  // The locale whose translations are installed; empty when none are.
  const QString& Locale() const { return locale_; }

 private:
  void Remove();

  std::unique_ptr<QTranslator> translator_;
  QString locale_;
};

}  // namespace ostrel::gui
