/*
 * Keeps at most one Qt translator installed in the application. Use swaps it for the translator of
 * a new locale. Remove, which the destructor also runs, takes the translator out of the
 * application before freeing it.
 */
#include "gui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ostrel::gui {

QtTranslations::~QtTranslations() {
  Remove();
}

void QtTranslations::Remove() {
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  locale_.clear();
}

bool QtTranslations::Use(std::string_view locale) {
  const QString wanted = QString::fromUtf8(locale.data(), static_cast<qsizetype>(locale.size()));
  // Asking again for the locale already installed changes nothing and reports success.
  if (translator_ && wanted == locale_) return true;
  Remove();
  if (wanted.isEmpty()) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + wanted,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  locale_ = wanted;
  return true;
}

}  // namespace ostrel::gui
