// The skin manager: which skin draws the program's windows and how richly.
//
// The skins are the internal skin "default", carried inside the program, and those of the
// skins folder: every sub-folder that holds "Options.dat" (named after the folder) and every
// file "<name>.asz" (named after the file). Both hold the same text format (skin_file.h).
//
// Inactive, the windows show the platform's own style and palette. Active, they show the
// current skin: Qt's Fusion style with the skin's palette and style sheet. The effects (fading
// windows in and out, glowing buttons under the pointer, blending a window while it moves) are
// switched one by one; WindowEffects carries them out.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "gui/skin_file.h"

class QApplication;
class QWidget;

namespace ostrel::gui {

class WindowEffects;

enum class SkinEffect {
  kDialogShow,       // standard dialogs (message boxes, folder dialogs) fade in
  kDialogHide,       // ... and out
  kFormShow,         // the program's windows fade in
  kFormHide,         // ... and out
  kGlowing,          // buttons glow under the pointer
  kBlendOnMoving,    // a window turns translucent while it is moved
  kExtendedBorders,  // windows carry a soft shadow border (needs a compositor)
};
inline constexpr int kSkinEffectCount = 7;

class SkinManager : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kInternalSkinName = "default";

  explicit SkinManager(QApplication& app, QObject* parent = nullptr);
  ~SkinManager() override;

  void SetSkinsFolder(const QString& folder);
  const QString& SkinsFolder() const { return skinsFolder_; }

  // The internal skin and the skins of the folder, each name once, sorted without regard to
  // case (names that differ in case only keep a stable order).
  QStringList SkinNames() const;

  const QString& SkinName() const { return skinName_; }
  // Makes `name` the current skin (names compare exactly). A name that names no skin, or a
  // skin whose file cannot be read, falls back to the internal skin and its name.
  void SetSkinName(const QString& name);

  bool Active() const { return active_; }
  void SetActive(bool active);

  bool Effect(SkinEffect effect) const { return effects_[static_cast<int>(effect)]; }
  void SetEffect(SkinEffect effect, bool on);

  // The current skin (the loaded one even while inactive).
  const SkinDefinition& Skin() const { return skin_; }
  // A colour for the program's own drawings: the skin's while active, else `fallback`.
  QColor Colour(const QString& name, const QColor& fallback) const;

  // Fades `window` out when the effect for its kind is on, then runs `then`; returns false
  // (and runs nothing) when there is no fade, so the caller goes on at once.
  bool FadeOut(QWidget* window, std::function<void()> then);

 Q_SIGNALS:
  // The look changed: skin, activity or effects. Windows that paint with skin colours repaint.
  void AppearanceChanged();

 private:
  bool LoadSkin(const QString& name, SkinDefinition& skin) const;
  void Apply();

  QApplication& app_;
  QString platformStyle_;
  QString skinsFolder_;
  QString skinName_;
  SkinDefinition skin_;
  bool active_ = false;
  std::array<bool, kSkinEffectCount> effects_{};
  std::unique_ptr<WindowEffects> windowEffects_;
};

}  // namespace ostrel::gui
