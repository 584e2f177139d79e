// A link label: a caption drawn as a link in the palette's link colour that opens its address
// with the desktop's handler when clicked. A label without an address shows its caption as
// plain text. Enter is left to the window (its default button); Space opens a focused link.
#pragma once

#include <QLabel>
#include <functional>

namespace ostrel::gui {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  void SetAddress(const QString& address);
  const QString& Address() const { return address_; }

  // What a click does with the address (the program opens it through the shell service).
  void SetOpener(std::function<void(const QString&)> opener) { opener_ = std::move(opener); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();
  void Open();

  QString caption_;
  QString address_;
  std::function<void(const QString&)> opener_;
};

}  // namespace ostrel::gui
