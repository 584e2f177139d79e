// What every result list's Qt model shares: it reads the rows that the tool's logic holds as
// plain data (no item object per row), follows the logic's row notifications, and keeps the
// column titles that the language gives. Each tool's model adds its columns.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>

namespace ostrel::gui {

class ResultRowsModel : public QAbstractTableModel {
 public:
  explicit ResultRowsModel(int columns, QObject* parent = nullptr)
      : QAbstractTableModel(parent), titles_(columns) {}

  void SetColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= titles_.size()) return;
    titles_[column] = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  }

  // The logic's notifications.
  void BeginAppend(std::size_t first, std::size_t count) {
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
  }
  void EndAppend() { endInsertRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titles_.size()) {
      return titles_[section];
    }
    return {};
  }

 private:
  QStringList titles_;
};

}  // namespace ostrel::gui
