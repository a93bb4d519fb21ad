#pragma once

#include <QObject>
#include <functional>
#include <stdexcept>
#include <vector>

#include "db/connection.h"
#include "db/rowset.h"

namespace db {

class DataSet;

// The current row of a data set, read by column name: `cds.field("ID").asInt()`.
class Field {
  public:
    Field(const RowSet& rows, int row, int col) : rows_(rows), row_(row), col_(col) {}
    bool isNull() const { return rows_.isNull(row_, col_); }
    QVariant value() const { return rows_.value(row_, col_); }
    QString asString() const { return rows_.text(row_, col_); }
    qint64 asInt() const { return rows_.integer(row_, col_); }
    double asDouble() const { return rows_.number(row_, col_); }
    Numeric asNumeric() const { return rows_.numeric(row_, col_); }
    QDate asDate() const { return rows_.date(row_, col_); }

  private:
    const RowSet& rows_;
    int row_;
    int col_;
};

// The in-memory list that grids show: the rows of the last statement it ran, a current row, an
// optional row filter, and refresh (the same statement with the same parameters, run again).
// Row numbers are those of the visible rows, after the filter.
class DataSet : public QObject {
    Q_OBJECT
  public:
    using Filter = std::function<bool(const RowSet&, int row)>;

    explicit DataSet(Connection& connection, QObject* parent = nullptr);

    // Runs the statement and keeps it for refresh(); the first row becomes current.
    void open(const QString& sql, const Params& params = {});
    void refresh();
    void close();

    enum Aplicacao { Agora, NaProximaCarga };
    // The row condition; applied now, or by the next open or refresh (which is about to run,
    // so the rows are walked once).
    void setFilter(Filter filter, Aplicacao quando = Agora);
    void clearFilter() { setFilter({}); }

    int rowCount() const { return filtered_ ? int(visible_.size()) : rows_.rowCount(); }
    bool isEmpty() const { return rowCount() == 0; }
    int columnIndex(const QString& name) const { return rows_.columnIndex(name); }
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int col) const { return rows_.value(sourceRow(row), col); }
    QString text(int row, int col) const { return rows_.text(sourceRow(row), col); }
    const RowSet& rows() const { return rows_; }
    // The row of rows() that visible row `row` shows; std::out_of_range past the visible rows.
    int sourceRow(int row) const {
        if (filtered_)
            return visible_.at(size_t(row));
        if (row < 0 || row >= rows_.rowCount())
            throw std::out_of_range("DataSet::sourceRow");
        return row;
    }

    // -1 when the list is empty.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // The current row's field; throws DbError when there is no current row or no such column.
    Field field(const QString& name) const;

    // The first visible row whose column starts with `prefix` (as stored: blanks count) becomes
    // current. False, and the current row stays, when none does. An empty prefix finds row 0.
    bool locatePrefix(const QString& column, const QString& prefix,
                      Qt::CaseSensitivity cs = Qt::CaseSensitive);

  Q_SIGNALS:
    void reset();  // rows replaced (open, refresh, filter, close)
    void currentRowChanged(int row);

  private:
    void load();
    void applyFilter();

    Connection& connection_;
    QString sql_;
    Params params_;
    RowSet rows_;
    Filter filter_;
    // With a filter, the rows it lets through; without one every row shows and this stays empty.
    bool filtered_ = false;
    std::vector<int> visible_;
    int current_ = -1;
    bool active_ = false;
};

}  // namespace db
