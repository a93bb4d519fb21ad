/*
 * Adapts a DataSet to Qt's table model. Rows come from the data set and columns from the
 * ColumnSpec list, and every cell, alignment and colour is looked up on each call, with nothing
 * cached. The constructor's two connections keep views in step: a data-set reset becomes a model
 * reset, and a change of current row repaints the vertical header, whose label marks that row.
 */
#include "db/datasetmodel.h"

namespace db {

DataSetModel::DataSetModel(DataSet& data, QList<ColumnSpec> columns, QObject* parent)
    : QAbstractTableModel(parent), data_(data), columns_(std::move(columns)) {
    // Nothing happens between begin and end, so views simply drop their state and ask rowCount and
    // data again.
    connect(&data_, &DataSet::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Only the header is repainted because only the marker moved. With no rows the range would be
    // 0 to -1, so the guard skips the signal.
    connect(&data_, &DataSet::currentRowChanged, this, [this] {
        if (data_.rowCount() > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, data_.rowCount() - 1);
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children, so a valid parent gets no rows or
    // columns.
    return parent.isValid() ? 0 : data_.rowCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    // A row at or past the data set's count gives an empty value instead of being read.
    if (!index.isValid() || index.row() >= data_.rowCount())
        return {};
    const ColumnSpec& c = columns_.at(index.column());
    switch (role) {
        case Qt::DisplayRole: {
            // The field is found by name on every call. A field the data set lacks shows as an
            // empty cell.
            const int col = data_.columnIndex(c.field);
            if (col < 0)
                return {};
            // A formatter gets the raw value. Without one, the data set's own text is shown.
            if (c.format)
                return c.format(data_.value(index.row(), col));
            return data_.text(index.row(), col);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(c.alignment);
        case Qt::BackgroundRole:
            // The background depends only on the row. The foreground callback also gets the data
            // set, so it can colour by the row's values. Either one returns nullopt to keep the
            // default colour.
            if (rowBackground_)
                if (auto colour = rowBackground_(index.row()))
                    return *colour;
            return {};
        case Qt::ForegroundRole:
            if (rowColour_)
                if (auto colour = rowColour_(data_, index.row()))
                    return *colour;
            return {};
        default:
            return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_.value(section).title;
    // Titles line up with their cells (right-aligned over money and codes).
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_.value(section).alignment);
    // The row indicator marks the current row, and only it, whatever the number of rows.
    if (o == Qt::Vertical && role == Qt::DisplayRole)
        return section == data_.currentRow() ? QStringLiteral("\u25B8") : QString();
    return QAbstractTableModel::headerData(section, o, role);
}

}  // namespace db
