/*
 * Shows tools::FileRows in four columns: name, location, type name and formatted size. The first
 * column has a check box only when a setChecked callback is given. Toggling it passes the row
 * index and the new state to the callback, then reports that the cell changed.
 */
#include "gui/file_rows_model.h"

#include "fsutil/size_format.h"
#include "gui/qt_text.h"

namespace ostrel::gui {
FileRowsModel::FileRowsModel(const tools::FileRows& rows,
                             std::function<void(std::size_t, bool)> setChecked, QObject* parent)
    : ResultRowsModel(kColumnCount, parent),
      rows_(rows),
      setChecked_(std::move(setChecked)),
      decimalSeparator_(fsutil::RegionalDecimalSeparator()) {}

int FileRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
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
        // A size of 2048 shows as "2 Kb", and 0 shows as "0 b".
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
  // The model does not change the row itself; the callback has to update the rows for the new
  // state to show.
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

}  // namespace ostrel::gui
