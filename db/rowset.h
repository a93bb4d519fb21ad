#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "db/numeric.h"

namespace db {

// One column of a result, as the statement described it.
struct Column {
    QString name;       // alias as the database reports it (upper case unless quoted)
    unsigned type = 0;  // SQL_* code without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// A fetched result: the rows are kept in the database's own message layout, fetched straight into
// blocks of memory, and decoded only when a value is asked for. That keeps a ledger of a hundred
// thousand rows in a few tens of megabytes and the fetch close to the raw interface's speed.
// Copies share the rows.
class RowSet {
  public:
    RowSet();

    int columnCount() const;
    const Column& column(int index) const;
    // Case-insensitive; -1 when the result has no such column.
    int columnIndex(const QString& name) const;
    // As columnIndex, but throws DbError naming the missing column.
    int requireColumn(const QString& name) const;

    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }

    bool isNull(int row, int col) const;
    // NUMERIC comes back as Numeric, integers as qlonglong, DATE as QDate, text as QString
    // (CHAR with its trailing blanks), NULL as an invalid QVariant.
    QVariant value(int row, int col) const;
    QString text(int row, int col) const;
    qint64 integer(int row, int col) const;
    double number(int row, int col) const;
    Numeric numeric(int row, int col) const;
    QDate date(int row, int col) const;
    // A binary blob's bytes, whole (empty for NULL).
    QByteArray bytes(int row, int col) const;

    // Used by the connection while fetching.
    struct Data;
    explicit RowSet(std::shared_ptr<Data> data);

  private:
    const char* rowData(int row) const;
    // Integer and NUMERIC columns read in place, without a QVariant; false for other types.
    bool scaledInteger(int row, int col, Numeric* out) const;
    std::shared_ptr<const Data> d_;
};

struct RowSet::Data {
    Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();

    std::vector<Column> columns;
    unsigned rowLength = 0;
    int rowCount = 0;
    bool trimChar = false;        // CHAR values without their trailing blanks
    std::vector<QVariant> blobs;  // blob columns hold an index into this list

    // Rows live in fixed-size blocks: growing never moves a row, and dropping a list gives its
    // blocks back to the system.
    static constexpr size_t kBlockBytes = 256 * 1024;
    unsigned rowsPerBlock = 1;
    std::vector<char*> blocks;

    char* appendRow();
    const char* row(int r) const {
        return blocks[size_t(r) / rowsPerBlock] + (size_t(r) % rowsPerBlock) * rowLength;
    }
};

}  // namespace db
