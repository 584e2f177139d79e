// The effects of the skin manager's best detail level, carried out for every window of the
// application through one event filter: windows fade in when shown and out when the program's
// windows close, buttons glow while the pointer is over them, and a window that the user moves
// turns translucent until it rests.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;
class QWidget;

namespace ostrel::gui {

class SkinManager;

class WindowEffects : public QObject {
  Q_OBJECT

 public:
  explicit WindowEffects(SkinManager& manager);

  // The manager's settings changed: effects that were switched off end at once.
  void EffectsChanged();

  // See SkinManager::FadeOut.
  bool FadeOut(QWidget* window, std::function<void()> then);

  static constexpr int kFadeMilliseconds = 140;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool On(int effect) const;
  bool IsDialog(const QWidget* window) const;
  void FadeIn(QWidget* window);
  void Glow(QWidget* button, bool on);
  void Blend(QWidget* window);

  SkinManager& manager_;
  QPointer<QWidget> glowing_;
  QHash<QWidget*, QTimer*> blendTimers_;
};

}  // namespace ostrel::gui
