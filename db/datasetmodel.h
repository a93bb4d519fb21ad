#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <optional>

#include "db/dataset.h"

namespace db {

// Shows a DataSet in a grid: one column per field given, with its title, alignment and
// display text. Follows the data set's resets.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct ColumnSpec {
        QString field;
        QString title;
        int chars = 0;  // width in characters, for the grid; 0: as the title needs
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Display text of a value; default: the text of the value as stored.
        std::function<QString(const QVariant&)> format = {};
        // The widest text the column can show (a figure at its column's bounds, as displayed):
        // the grid never makes the column narrower than it, nor than its title.
        QString widest = {};
    };
    using RowColour = std::function<std::optional<QColor>(const DataSet&, int row)>;
    using RowBackground = std::function<std::optional<QColor>(int row)>;

    DataSetModel(DataSet& data, QList<ColumnSpec> columns, QObject* parent = nullptr);

    void setRowColour(RowColour colour) { rowColour_ = std::move(colour); }
    void setRowBackground(RowBackground background) { rowBackground_ = std::move(background); }
    DataSet& dataSet() const { return data_; }
    const ColumnSpec& columnSpec(int column) const { return columns_.at(column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    DataSet& data_;
    QList<ColumnSpec> columns_;
    RowColour rowColour_;
    RowBackground rowBackground_;
};

}  // namespace db
