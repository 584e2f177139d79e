// The result list of Quick clear and Full clear as a Qt model: it reads the rows that the tool's
// logic holds as plain data (no item object per row), so a list of a million rows costs the
// window only what it paints. The window forwards the logic's row notifications here.
#pragma once

#include <functional>
#include <string>

#include "gui/result_rows_model.h"

#include "tools/file_row_list.h"

namespace ostrel::gui {

class FileRowsModel : public ResultRowsModel {
 public:
  // Columns: name, location, type, size.
  static constexpr int kColumnCount = 4;

  // `rows` is the logic's list and outlives the model. With `setChecked`, the first column
  // carries a check box whose changes go there.
  explicit FileRowsModel(const tools::FileRows& rows,
                         std::function<void(std::size_t row, bool checked)> setChecked = {},
                         QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const tools::FileRows& rows_;
  std::function<void(std::size_t, bool)> setChecked_;
  std::string decimalSeparator_;
};

}  // namespace ostrel::gui
