/*
 * Keeps one statement's rows in memory for a grid. open() stores the SQL and parameters and loads
 * them, and refresh() reruns them only while the set is active. Every load, close or filter change
 * rebuilds the visible-row list, puts the current row back on the first visible row, and emits
 * reset and currentRowChanged.
 */
#include "db/dataset.h"

#include "db/dberror.h"

namespace db {

DataSet::DataSet(Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection) {}

void DataSet::open(const QString& sql, const Params& params) {
    sql_ = sql;
    params_ = params;
    active_ = true;
    load();
}

void DataSet::refresh() {
    if (active_)
        load();
}

void DataSet::load() {
    // The old rows go before the new ones come, so a reload never holds two copies. Nothing
    // reads the list in between: the fetch runs no events. A failed fetch leaves it empty.
    rows_ = RowSet();
    visible_.clear();
    visible_.shrink_to_fit();
    filtered_ = false;
    try {
        rows_ = connection_.query(sql_, params_);
    } catch (...) {
        applyFilter();
        throw;
    }
    applyFilter();
}

void DataSet::close() {
    rows_ = RowSet();
    active_ = false;
    applyFilter();
}

void DataSet::setFilter(Filter filter, Aplicacao quando) {
    filter_ = std::move(filter);
    if (quando == Agora)
        applyFilter();
}

void DataSet::applyFilter() {
    visible_.clear();
    // An empty std::function means no filter, and every row shows.
    filtered_ = bool(filter_);
    if (filtered_) {
        for (int r = 0; r < rows_.rowCount(); ++r)
            if (filter_(rows_, r))
                visible_.push_back(r);
    }
    visible_.shrink_to_fit();
    current_ = isEmpty() ? -1 : 0;
    Q_EMIT reset();
    Q_EMIT currentRowChanged(current_);
}

QVariant DataSet::value(int row, const QString& column) const {
    return rows_.value(sourceRow(row), rows_.requireColumn(column));
}

void DataSet::setCurrentRow(int row) {
    // -1 is accepted and clears the selection. Setting the row that is already current emits
    // nothing.
    if (row < -1 || row >= rowCount() || row == current_)
        return;
    current_ = row;
    Q_EMIT currentRowChanged(current_);
}

Field DataSet::field(const QString& name) const {
    const int col = rows_.requireColumn(name);
    if (current_ < 0)
        throw DbError(QStringLiteral("Não há registro selecionado."));
    return Field(rows_, sourceRow(current_), col);
}

bool DataSet::locatePrefix(const QString& column, const QString& prefix, Qt::CaseSensitivity cs) {
    const int col = rows_.requireColumn(column);
    for (int r = 0; r < rowCount(); ++r) {
        // Walks visible rows only. With visible_ {2,5}, r=1 reads source row 5.
        if (rows_.text(sourceRow(r), col).startsWith(prefix, cs)) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

}  // namespace db
