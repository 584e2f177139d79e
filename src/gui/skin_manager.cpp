/*
 * Keeps the application's current skin and applies it to the QApplication. LoadSkin resolves a
 * name to a SkinDefinition from the built-in resource, a folder holding Options.dat, or a packed
 * .asz file in the skins folder; Apply installs a SkinStyle, palette and style sheet, or restores
 * the platform style when skinning is off. SetSkinName, SetActive and SetEffect change state, then
 * tell the WindowEffects filter and emit AppearanceChanged. While the skins folder is empty,
 * SkinNames lists and SetSkinName loads only the built-in skin.
 */
#include "gui/skin_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QStyleFactory>

#include "gui/resources.h"
#include "gui/skin_style.h"
#include "gui/window_effects.h"

namespace ostrel::gui {
namespace {

constexpr const char* kOptionsFile = "Options.dat";
constexpr const char* kPackedSuffix = "asz";
constexpr const char* kInternalSkinResource = ":/ostrel/skins/default.skin";

// False only when the file cannot be opened; the whole content is decoded as UTF-8, which also
// serves ":" resource paths.
bool ReadUtf8(const QString& path, QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  text = QString::fromUtf8(file.readAll());
  return true;
}

}  // namespace

// The platform style is recorded before any SkinStyle is installed, so Apply can bring it back
// when skinning is turned off.
SkinManager::SkinManager(QApplication& app, QObject* parent)
    : QObject(parent),
      app_(app),
      platformStyle_(app.style() ? app.style()->name() : QString()),
      skinName_(QString::fromLatin1(kInternalSkinName)),
      active_(true),
      windowEffects_(std::make_unique<WindowEffects>(*this)) {
  InitResources();
  // The result is ignored: should the built-in skin fail, skin_ stays default and Apply sets an
  // unchanged standard palette and an empty style sheet.
  LoadSkin(skinName_, skin_);
  // Removed again in the destructor, whose body runs before windowEffects_ is destroyed.
  app_.installEventFilter(windowEffects_.get());
  Apply();
}

SkinManager::~SkinManager() {
  app_.removeEventFilter(windowEffects_.get());
}

void SkinManager::SetSkinsFolder(const QString& folder) {
  skinsFolder_ = folder;
}

QStringList SkinManager::SkinNames() const {
  QStringList names{QString::fromLatin1(kInternalSkinName)};
  if (!skinsFolder_.isEmpty()) {
    const QDir folder(skinsFolder_);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
      QString name;
      // A folder counts only with an Options.dat file inside; a file counts by its .asz suffix in
      // any case, named by its stem; a folder X and a file X.asz give one entry.
      if (entry.isDir()) {
        if (QFileInfo(QDir(entry.filePath()).filePath(QString::fromLatin1(kOptionsFile)))
                .isFile()) {
          name = entry.fileName();
        }
      } else if (entry.suffix().compare(QLatin1String(kPackedSuffix), Qt::CaseInsensitive) == 0) {
        name = entry.completeBaseName();
      }
      if (!name.isEmpty() && !names.contains(name)) names << name;
    }
  }
  // Sorted without case, ties broken with case, so "Skin" always comes before "skin".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
  });
  return names;
}

bool SkinManager::LoadSkin(const QString& name, SkinDefinition& skin) const {
  QString text;
  if (name == QLatin1String(kInternalSkinName)) {
    return ReadUtf8(QString::fromLatin1(kInternalSkinResource), text) &&
           ParseSkin(text, QStringLiteral(":/ostrel/skins"), skin);
  }
  // Names with '/' or that are "." or ".." are refused, so only direct entries of the skins folder
  // are looked up.
  if (skinsFolder_.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
      name == QLatin1String(".") || name == QLatin1String("..")) {
    return false;
  }
  const QDir folder(skinsFolder_);
  const QString skinFolder = folder.filePath(name);
  // The folder form is tried first, so it wins over a packed file of the same name.
  if (ReadUtf8(QDir(skinFolder).filePath(QString::fromLatin1(kOptionsFile)), text)) {
    return ParseSkin(text, skinFolder, skin);
  }
  // The file names a skin by its stem; the extension is matched without regard to case.
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
    if (entry.completeBaseName() == name &&
        entry.suffix().compare(QLatin1String(kPackedSuffix), Qt::CaseInsensitive) == 0) {
      // For a packed skin, @Folder stands for the skins folder itself.
      return ReadUtf8(entry.filePath(), text) && ParseSkin(text, skinsFolder_, skin);
    }
  }
  return false;
}

// An unknown or unreadable name falls back to the built-in skin, and SkinName then reports the
// built-in name, not the requested one.
void SkinManager::SetSkinName(const QString& name) {
  SkinDefinition skin;
  if (LoadSkin(name, skin)) {
    skinName_ = name;
  } else {
    skinName_ = QString::fromLatin1(kInternalSkinName);
    LoadSkin(skinName_, skin);
  }
  skin_ = skin;
  Apply();
}

void SkinManager::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  Apply();
}

void SkinManager::SetEffect(SkinEffect effect, bool on) {
  bool& slot = effects_[static_cast<int>(effect)];
  if (slot == on) return;
  slot = on;
  windowEffects_->EffectsChanged();
  Q_EMIT AppearanceChanged();
}

QColor SkinManager::Colour(const QString& name, const QColor& fallback) const {
  // While inactive, every drawing gets its fallback colour.
  return active_ ? skin_.Colour(name, fallback) : fallback;
}

bool SkinManager::FadeOut(QWidget* window, std::function<void()> then) {
  return windowEffects_->FadeOut(window, std::move(then));
}

void SkinManager::Apply() {
  if (active_) {
    // An already installed SkinStyle is reused, so switching skins does not replace the style.
    auto* style = qobject_cast<SkinStyle*>(app_.style());
    if (style == nullptr) {
      style = new SkinStyle;
      app_.setStyle(style);  // the application owns it
    }
    // Built from the style's standard palette rather than the current one, so roles a previous
    // skin set do not carry over.
    const QPalette palette = skin_.Palette(style->standardPalette());
    // A skin that names no control border gets the text colour: always readable on its page.
    style->SetControlBorder(
        skin_.Colour(QStringLiteral("ControlBorder"), palette.color(QPalette::WindowText)));
    app_.setPalette(palette);
    app_.setStyleSheet(skin_.styleSheet);
  } else {
    app_.setStyleSheet(QString());
    // The style is recreated only when it differs from the recorded one; if the factory returns
    // null, the current style stays.
    if (!platformStyle_.isEmpty() &&
        app_.style()->name().compare(platformStyle_, Qt::CaseInsensitive) != 0) {
      if (QStyle* own = QStyleFactory::create(platformStyle_)) app_.setStyle(own);
    }
    // An empty palette resolves to the platform theme's own.
    app_.setPalette(QPalette());
  }
  // Both branches notify the effects and listeners, including the construction-time call.
  windowEffects_->EffectsChanged();
  Q_EMIT AppearanceChanged();
}

}  // namespace ostrel::gui
