#include "gui/file_rows_model.h"

#include "fsutil/size_format.h"

namespace ostrel::gui {
namespace {

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

FileRowsModel::FileRowsModel(const tools::FileRows& rows,
                             std::function<void(std::size_t, bool)> setChecked, QObject* parent)
    : QAbstractTableModel(parent),
      rows_(rows),
      setChecked_(std::move(setChecked)),
      titles_(kColumnCount),
      decimalSeparator_(fsutil::RegionalDecimalSeparator()) {}

void FileRowsModel::SetColumnTitle(int column, const QString& title) {
  if (column < 0 || column >= kColumnCount) return;
  titles_[column] = title;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void FileRowsModel::BeginAppend(std::size_t first, std::size_t count) {
  beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
}

void FileRowsModel::EndAppend() {
  endInsertRows();
}

int FileRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FileRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  const tools::FileRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    switch (index.column()) {
      case 0:
        return ToQString(row.name);
      case 1:
        return ToQString(row.Location());
      case 2:
        return ToQString(row.TypeName());
      case 3:
        return ToQString(fsutil::FormatFileSize(static_cast<double>(row.size), decimalSeparator_));
    }
  }
  if (role == Qt::CheckStateRole && setChecked_ && index.column() == 0) {
    return row.checked ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

bool FileRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !setChecked_ || !index.isValid() || index.column() != 0) {
    return false;
  }
  setChecked_(static_cast<std::size_t>(index.row()), value.value<Qt::CheckState>() == Qt::Checked);
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags FileRowsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (setChecked_ && index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant FileRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kColumnCount) {
    return titles_[section];
  }
  return {};
}

}  // namespace ostrel::gui
