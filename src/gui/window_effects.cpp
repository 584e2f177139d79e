/*
 * Carries out the skin's window effects through a single event filter that watches widgets. Show
 * fades ordinary windows in. Enter, Leave, Hide and EnabledChange move one glow between buttons.
 * Moves reported by the window system dim a window until a rest timer restores it. Each effect is
 * checked with the skin manager when its event arrives, and EffectsChanged ends glow and blending
 * at once. FadeOut is called from outside and runs a callback after the fade; a widget property
 * marks a window that is fading out, so neither FadeIn nor a second FadeOut disturbs it.
 */
#include "gui/window_effects.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "gui/skin_manager.h"

namespace ostrel::gui {
namespace {

// Widget properties: the glow mark tells which drop shadows this class installed; the fading mark
// is set while FadeOut runs.
constexpr const char* kGlowProperty = "ostrelGlow";
constexpr const char* kFadingProperty = "ostrelFading";
constexpr qreal kMovingOpacity = 0.82;
constexpr int kBlendRestMilliseconds = 300;

// Platforms that cannot make a window translucent (Wayland, the offscreen platform) complain at
// every step; the fades keep their timing there but leave the opacity alone.
bool OpacitySupported() {
  // Worked out on first use only, because the platform name does not change while the program
  // runs.
  static const bool supported = [] {
    const QString platform = QGuiApplication::platformName();
    return !platform.startsWith(QLatin1String("wayland")) &&
           platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  }();
  return supported;
}

void SetOpacity(QWidget* window, qreal opacity) {
  if (OpacitySupported()) window->setWindowOpacity(opacity);
}

// An animation of the window's opacity from `from` to `to`.
QVariantAnimation* Fade(QWidget* window, qreal from, qreal to, QEasingCurve::Type curve) {
  // The animation is parented to the window so it goes with it; every caller starts it with
  // DeleteWhenStopped.
  auto* animation = new QVariantAnimation(window);
  animation->setDuration(WindowEffects::kFadeMilliseconds);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setEasingCurve(curve);
  // The window is the connection's context, so no opacity step reaches a window that has been
  // destroyed.
  QObject::connect(animation, &QVariantAnimation::valueChanged, window,
                   [window](const QVariant& value) { SetOpacity(window, value.toReal()); });
  return animation;
}

bool IsOrdinaryWindow(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  const Qt::WindowType type = widget->windowType();
  // Only these four window types count; popups, tooltips and other top-level types get no fade or
  // blend.
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

}  // namespace

WindowEffects::WindowEffects(SkinManager& manager) : manager_(manager) {}

bool WindowEffects::On(int effect) const {
  // Both the manager being active and the single effect being on are required; the int is
  // converted back to SkinEffect here.
  return manager_.Active() && manager_.Effect(static_cast<SkinEffect>(effect));
}

bool WindowEffects::IsDialog(const QWidget* window) const {
  // These three standard dialog classes choose the kDialogShow and kDialogHide effects; any other
  // window uses the form effects.
  return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window) ||
         qobject_cast<const QInputDialog*>(window);
}

void WindowEffects::EffectsChanged() {
  if (!On(static_cast<int>(SkinEffect::kGlowing)) && glowing_) Glow(glowing_, false);
  if (!On(static_cast<int>(SkinEffect::kBlendOnMoving))) {
    // Every window that has a blend timer gets its timer stopped and full opacity back; the timers
    // stay in the hash for reuse.
    for (auto it = blendTimers_.begin(); it != blendTimers_.end(); ++it) {
      it.value()->stop();
      SetOpacity(it.key(), 1.0);
    }
  }
}

bool WindowEffects::eventFilter(QObject* watched, QEvent* event) {
  // Non-widgets pass through. The filter always returns false, so it never swallows an event.
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Show:
      if (IsOrdinaryWindow(widget) &&
          On(static_cast<int>(IsDialog(widget) ? SkinEffect::kDialogShow
                                               : SkinEffect::kFormShow))) {
        FadeIn(widget);
      }
      break;
    case QEvent::Enter:
      if (qobject_cast<QAbstractButton*>(widget) && widget->isEnabled() &&
          On(static_cast<int>(SkinEffect::kGlowing))) {
        Glow(widget, true);
      }
      break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::EnabledChange:
      // Any leave, hide or enable change of the glowing button removes its glow. Enter gives no
      // glow to a disabled button.
      if (widget == glowing_) Glow(widget, false);
      break;
    case QEvent::Move:
      // Only moves that the window system reports (the user drags the frame) blend.
      if (event->spontaneous() && IsOrdinaryWindow(widget) && widget->isVisible() &&
          On(static_cast<int>(SkinEffect::kBlendOnMoving))) {
        Blend(widget);
      }
      break;
    default:
      break;
  }
  return false;
}

void WindowEffects::FadeIn(QWidget* window) {
  // A window that is already fading out is never faded back in.
  if (window->property(kFadingProperty).toBool()) return;
  // Setting 0 before the animation starts keeps the window from showing one frame at full opacity.
  SetOpacity(window, 0.0);
  Fade(window, 0.0, 1.0, QEasingCurve::OutCubic)->start(QAbstractAnimation::DeleteWhenStopped);
}

bool WindowEffects::FadeOut(QWidget* window, std::function<void()> then) {
  // A false return means nothing will fade and `then` is not called here.
  if (!window || !window->isVisible()) return false;
  const SkinEffect effect = IsDialog(window) ? SkinEffect::kDialogHide : SkinEffect::kFormHide;
  if (!On(static_cast<int>(effect))) return false;
  // A repeated call returns true but drops its own `then`; only the first call's callback runs.
  if (window->property(kFadingProperty).toBool()) return true;  // already on its way out
  window->setProperty(kFadingProperty, true);
  // The fade starts from the current opacity, so a window dimmed by Blend fades from 0.82 rather
  // than 1.
  QVariantAnimation* animation = Fade(window, window->windowOpacity(), 0.0, QEasingCurve::InCubic);
  QPointer<QWidget> guard(window);
  connect(animation, &QVariantAnimation::finished, window, [guard, then = std::move(then)] {
    if (!guard) return;
    // The mark is cleared before `then` runs, so the callback may show or fade the window again.
    guard->setProperty(kFadingProperty, false);
    then();
    // A window that stays (a refused close) must not stay invisible.
    if (guard) SetOpacity(guard, 1.0);
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  return true;
}

void WindowEffects::Glow(QWidget* button, bool on) {
  if (on) {
    // Only one button glows at a time: a new glow first removes the old one.
    if (glowing_ && glowing_ != button) Glow(glowing_, false);
    // A button with its own graphics effect keeps it, and glowing_ is not set for it.
    if (button->graphicsEffect()) return;  // someone else's effect stays
    auto* glow = new QGraphicsDropShadowEffect;
    glow->setOffset(0, 0);
    glow->setBlurRadius(16);
    glow->setColor(
        manager_.Colour(QStringLiteral("Glow"), button->palette().color(QPalette::Highlight)));
    button->setGraphicsEffect(glow);
    button->setProperty(kGlowProperty, true);
    glowing_ = button;
  } else {
    // Removes only an effect this class installed, which the glow mark shows.
    if (button->property(kGlowProperty).toBool()) {
      button->setGraphicsEffect(nullptr);
      button->setProperty(kGlowProperty, false);
    }
    if (glowing_ == button) glowing_ = nullptr;
  }
}

void WindowEffects::Blend(QWidget* window) {
  // A reference into the hash: a window seen for the first time gets a null slot, which is filled
  // just below.
  QTimer*& timer = blendTimers_[window];
  if (!timer) {
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kBlendRestMilliseconds);
    QPointer<QWidget> guard(window);
    connect(timer, &QTimer::timeout, this, [guard] {
      if (guard) SetOpacity(guard, 1.0);
    });
    // When the window is destroyed, its entry leaves the hash and the timer is deleted later; the
    // raw pointer is only used as a key.
    connect(window, &QObject::destroyed, this, [this, window] {
      if (QTimer* gone = blendTimers_.take(window)) gone->deleteLater();
    });
  }
  // Only lowers opacity: a window already below 0.82 keeps its opacity.
  if (window->windowOpacity() > kMovingOpacity) SetOpacity(window, kMovingOpacity);
  // Each move restarts the single-shot timer, so full opacity returns 300 ms after the last move.
  timer->start();
}

}  // namespace ostrel::gui
