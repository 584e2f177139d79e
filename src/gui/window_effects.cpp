#include "gui/window_effects.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QInputDialog>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include "gui/skin_manager.h"

namespace ostrel::gui {
namespace {

constexpr const char* kGlowProperty = "ostrelGlow";
constexpr const char* kFadingProperty = "ostrelFading";
constexpr qreal kMovingOpacity = 0.82;
constexpr int kBlendRestMilliseconds = 300;

bool IsOrdinaryWindow(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

}  // namespace

WindowEffects::WindowEffects(SkinManager& manager) : manager_(manager) {}

bool WindowEffects::On(int effect) const {
  return manager_.Active() && manager_.Effect(static_cast<SkinEffect>(effect));
}

bool WindowEffects::IsDialog(const QWidget* window) const {
  return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window) ||
         qobject_cast<const QInputDialog*>(window);
}

void WindowEffects::EffectsChanged() {
  if (!On(static_cast<int>(SkinEffect::kGlowing)) && glowing_) Glow(glowing_, false);
  if (!On(static_cast<int>(SkinEffect::kBlendOnMoving))) {
    for (auto it = blendTimers_.begin(); it != blendTimers_.end(); ++it) {
      it.value()->stop();
      it.key()->setWindowOpacity(1.0);
    }
  }
}

bool WindowEffects::eventFilter(QObject* watched, QEvent* event) {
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
  if (window->property(kFadingProperty).toBool()) return;
  window->setWindowOpacity(0.0);
  auto* animation = new QPropertyAnimation(window, "windowOpacity", window);
  animation->setDuration(kFadeMilliseconds);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setEasingCurve(QEasingCurve::OutCubic);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool WindowEffects::FadeOut(QWidget* window, std::function<void()> then) {
  if (!window || !window->isVisible()) return false;
  const SkinEffect effect = IsDialog(window) ? SkinEffect::kDialogHide : SkinEffect::kFormHide;
  if (!On(static_cast<int>(effect))) return false;
  if (window->property(kFadingProperty).toBool()) return true;  // already on its way out
  window->setProperty(kFadingProperty, true);
  auto* animation = new QPropertyAnimation(window, "windowOpacity", window);
  animation->setDuration(kFadeMilliseconds);
  animation->setStartValue(window->windowOpacity());
  animation->setEndValue(0.0);
  animation->setEasingCurve(QEasingCurve::InCubic);
  QPointer<QWidget> guard(window);
  connect(animation, &QPropertyAnimation::finished, window, [guard, then = std::move(then)] {
    if (!guard) return;
    guard->setProperty(kFadingProperty, false);
    then();
    // A window that stays (a refused close) must not stay invisible.
    if (guard) guard->setWindowOpacity(1.0);
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  return true;
}

void WindowEffects::Glow(QWidget* button, bool on) {
  if (on) {
    if (glowing_ && glowing_ != button) Glow(glowing_, false);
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
    if (button->property(kGlowProperty).toBool()) {
      button->setGraphicsEffect(nullptr);
      button->setProperty(kGlowProperty, false);
    }
    if (glowing_ == button) glowing_ = nullptr;
  }
}

void WindowEffects::Blend(QWidget* window) {
  QTimer*& timer = blendTimers_[window];
  if (!timer) {
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kBlendRestMilliseconds);
    QPointer<QWidget> guard(window);
    connect(timer, &QTimer::timeout, this, [guard] {
      if (guard) guard->setWindowOpacity(1.0);
    });
    connect(window, &QObject::destroyed, this, [this, window] {
      if (QTimer* gone = blendTimers_.take(window)) gone->deleteLater();
    });
  }
  if (window->windowOpacity() > kMovingOpacity) window->setWindowOpacity(kMovingOpacity);
  timer->start();
}

}  // namespace ostrel::gui
