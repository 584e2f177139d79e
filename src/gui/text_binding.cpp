/*
 * Puts language texts on a window's controls, which are found by object name. ApplyText finds the
 * control, either the window itself or any descendant, and passes the text to a caption, column,
 * item, link or hint setter. Each setter tries the control types it knows and returns false for
 * any other. After a batch, NameUnlabelledControls gives focusable controls that show no text a
 * screen-reader name taken from a buddy label, group, tab page or window. Such names are marked
 * with a property, so the next language replaces them, while names set by hints stay.
 */
#include "gui/text_binding.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/link_label.h"

namespace ostrel::gui {
namespace {

QObject* FindControl(QWidget* window, const QString& name) {
  // The window matches its own name first, because findChild searches only its descendants.
  if (window->objectName() == name) return window;
  return window->findChild<QObject*>(name);
}

// A page of a tab widget: its title is the tab's text.
bool SetTabTitle(QWidget* page, const QString& text) {
  // A QTabWidget keeps its pages inside a QStackedWidget, so a page's parent is the stack and the
  // stack's parent is the tab widget.
  auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  if (!tabs) return false;
  const int index = tabs->indexOf(page);
  if (index < 0) return false;
  tabs->setTabText(index, text);
  return true;
}

bool SetCaption(QObject* control, QWidget* window, const QString& text) {
  // The checks run in order and the first matching type wins.
  if (control == window) {
    window->setWindowTitle(text);
    return true;
  }
  if (auto* link = qobject_cast<LinkLabel*>(control)) {
    link->SetCaption(text);
    return true;
  }
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
    return true;
  }
  if (auto* action = qobject_cast<QAction*>(control)) {
    action->setText(text);
    return true;
  }
  if (auto* menu = qobject_cast<QMenu*>(control)) {
    menu->setTitle(text);
    return true;
  }
  if (auto* editor = qobject_cast<QPlainTextEdit*>(control)) {
    editor->setPlainText(text);
    return true;
  }
  // A spin box's caption is what it shows at its lowest value ("no limit").
  if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    spin->setSpecialValueText(text);
    return true;
  }
  // An object that already carries the dialog title property keeps the text there, to be shown
  // when its dialog opens.
  if (control->property(kDialogTitleProperty).isValid()) {
    control->setProperty(kDialogTitleProperty, text);
    return true;
  }
  if (auto* widget = qobject_cast<QWidget*>(control)) {
    if (SetTabTitle(widget, text)) return true;
    // A separate top-level widget takes the text as its window title; any other widget is left
    // unchanged.
    if (widget->isWindow()) {
      widget->setWindowTitle(text);
      return true;
    }
  }
  return false;
}

bool SetColumn(QObject* control, int index, const QString& text) {
  auto* tree = qobject_cast<QTreeWidget*>(control);
  // A column index outside the tree's columns changes nothing and returns false.
  if (!tree || index < 0 || index >= tree->columnCount()) return false;
  tree->headerItem()->setText(index, text);
  return true;
}

bool SetItem(QObject* control, int index, const QString& text) {
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    if (index < 0 || index >= list->count()) return false;
    list->item(index)->setText(text);  // keeps the item's check mark
    return true;
  }
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    // Radio buttons are indexed in the order findChildren returns them, searching the group
    // recursively.
    const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
    if (index < 0 || index >= items.size()) return false;
    items[index]->setText(text);
    return true;
  }
  return false;
}

bool SetHint(QObject* control, const QString& text) {
  auto* widget = qobject_cast<QWidget*>(control);
  if (!widget) return false;
  widget->setToolTip(text);
  // A button with a text of its own keeps it as its name; the hint describes it.
  auto* button = qobject_cast<QAbstractButton*>(widget);
  // A "Stop" button with the hint "Stop the scan" keeps "Stop" as its accessible name and gets the
  // hint as its description. A button without text is named by the hint instead.
  if (button && !button->text().isEmpty()) {
    widget->setAccessibleDescription(text);
  } else {
    widget->setAccessibleName(text);
  }
  return true;
}

// The title of the tab page `widget` lies on, or empty.
QString PageTitle(const QWidget* widget) {
  // The walk starts with the widget itself and climbs until it reaches a widget with no parent.
  for (const QWidget* w = widget; w != nullptr && w->parentWidget() != nullptr;
       w = w->parentWidget()) {
    auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
    auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0) {
      return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w)));
    }
  }
  return {};
}

// What a control without a text of its own (a list, a memo, a page control) is called: the
// group it lies in, else its tab page, else its window. A name given this way is marked, so it
// follows the next language's texts.
constexpr const char* kDerivedNameProperty = "derivedAccessibleName";

QString ContextName(const QWidget* widget) {
  // A label that names the control (its buddy) comes first.
  for (const QLabel* label : widget->window()->findChildren<QLabel*>()) {
    if (label->buddy() == widget && !label->text().isEmpty()) {
      // The mnemonic marker is removed, so "&Folder:" becomes "Folder:".
      return QString(label->text()).replace(QLatin1Char('&'), QString());
    }
  }
  for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* group = qobject_cast<const QGroupBox*>(w); group && !group->title().isEmpty()) {
      return group->title();
    }
  }
  if (QString page = PageTitle(widget); !page.isEmpty()) return page;
  return widget->window()->windowTitle();
}

bool ShowsItsOwnText(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return !button->text().isEmpty();
  }
  if (auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
  return false;
}

void NameUnlabelledControls(QWidget* window) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // Controls that Tab cannot reach, and buttons or labels with a text of their own, are skipped.
    if (!(widget->focusPolicy() & Qt::TabFocus) || ShowsItsOwnText(widget)) continue;
    const bool derived = widget->property(kDerivedNameProperty).toBool();
    // A name set by a hint has no mark and is kept. Marked names are worked out again after each
    // language, so they follow the new titles.
    if (!widget->accessibleName().isEmpty() && !derived) continue;  // named by its texts
    widget->setAccessibleName(ContextName(widget));
    widget->setProperty(kDerivedNameProperty, true);
  }
}

bool SetLink(QObject* control, const QString& text) {
  auto* link = qobject_cast<LinkLabel*>(control);
  if (!link) return false;
  link->SetAddress(text);
  return true;
}

}  // namespace

bool ApplyText(QWidget* window, const lang::ControlRef& target, std::string_view text) {
  QObject* control = FindControl(
      window,
      QString::fromUtf8(target.control.data(), static_cast<qsizetype>(target.control.size())));
  if (!control) return false;
  // Both the control name and the text are read as UTF-8.
  const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  switch (target.part) {
    case lang::ControlPart::kCaption:
      return SetCaption(control, window, value);
    case lang::ControlPart::kColumn:
      return SetColumn(control, target.index, value);
    case lang::ControlPart::kItem:
      return SetItem(control, target.index, value);
    case lang::ControlPart::kLink:
      return SetLink(control, value);
    case lang::ControlPart::kHint:
      return SetHint(control, value);
  }
  return false;
}

void ApplyTexts(QWidget* window, std::span<const lang::TextAssignment> texts) {
  for (const lang::TextAssignment& assignment : texts) {
    ApplyText(window, assignment.target, assignment.text);
  }
  // Naming runs after all the texts are set, so group, tab and window titles are already in the
  // new language.
  NameUnlabelledControls(window);
}

void ApplyDesignTexts(QWidget* window, std::string_view form) {
  for (const lang::DesignText& design : lang::DesignTextsOf(form)) {
    ApplyText(window, design.target, design.text);
  }
  NameUnlabelledControls(window);
}

}  // namespace ostrel::gui
