/*
 * Builds a dialog that reads the facts of a file or folder once, through QFileInfo, while it is
 * being constructed. It lays them out as selectable labels under a head that holds the icon and
 * the bold name. Only the type name comes from the given shell. Nothing is read again afterwards,
 * so the window shows the item as it was when the window was made. The object name Form_Properties
 * is what the Qt shell checks to tell this window apart from others.
 */
#include "gui/properties_window.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "platform/shell.h"

namespace ostrel::gui {
namespace {

// Builds a nine-character mask in owner, group, other order, each as read, write, execute, with
// '-' for every missing bit; owner read and write plus group and other read gives "rw-r--r--".
QString PermissionText(QFileDevice::Permissions permissions) {
  const struct {
    QFileDevice::Permission bit;
    char letter;
  } kBits[] = {
      {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
      {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
      {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'},
  };
  QString text;
  for (const auto& bit : kBits)
    text += permissions.testFlag(bit.bit) ? QLatin1Char(bit.letter) : QLatin1Char('-');
  return text;
}

// Each value can be selected with the mouse for copying, and long text wraps onto more lines
// instead of widening the form.
QLabel* Value(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

// An invalid time, such as one the file system does not keep or that of a missing item, gives an
// empty text rather than a made-up date.
QString TimeText(const QDateTime& time) {
  return time.isValid() ? QLocale().toString(time, QLocale::LongFormat) : QString();
}

}  // namespace

// Pairs the rounded size in powers of 1024 with one decimal and the exact count in the locale's
// grouping: 1572864 becomes "1.5 MB (1,572,864 bytes)" in an English locale.
QString DescribeByteCount(qint64 bytes) {
  const QLocale locale;
  return QStringLiteral("%1 (%2 bytes)")
      .arg(locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat),
           locale.toString(bytes));
}

PropertiesWindow::PropertiesWindow(const QString& path, platform::Shell& shell, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Form_Properties"));
  const QFileInfo info(path);
  // A root such as "/" has an empty file name, so the whole path stands in as the title, as it
  // does for the name below.
  setWindowTitle(info.fileName().isEmpty() ? path : info.fileName());

  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
  head->addWidget(icon);
  auto* name = Value(info.fileName().isEmpty() ? path : info.fileName());
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  head->addWidget(name, 1);
  layout->addLayout(head);

  auto* form = new QFormLayout;
  form->addRow(tr("Type:"), Value(QString::fromStdString(shell.FileTypeName(path.toStdString()))));
  form->addRow(tr("Location:"), Value(info.absolutePath()));
  // Only files get a size row; folders show none.
  if (info.isFile()) form->addRow(tr("Size:"), Value(DescribeByteCount(info.size())));
  form->addRow(
      tr("Created:"),
      Value(TimeText(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime())));
  form->addRow(tr("Modified:"), Value(TimeText(info.lastModified())));
  form->addRow(tr("Accessed:"), Value(TimeText(info.lastRead())));
  form->addRow(tr("Owner:"), Value(info.owner() + QLatin1Char(':') + info.group()));
  form->addRow(tr("Permissions:"), Value(PermissionText(info.permissions())));
  // QFileInfo of a vanished path still fills the form with empty values; this row tells the reader
  // why.
  if (!info.exists()) form->addRow(QString(), Value(tr("The item no longer exists.")));
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button emits rejected, so closing this window always ends with the reject result.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

}  // namespace ostrel::gui
