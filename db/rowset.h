#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "db/numeric.h"

namespace db {

// One column of a result, as the statement described it, and where its value lies in a kept row.
struct Column {
    QString name;       // alias as the database reports it (upper case unless quoted)
    unsigned type = 0;  // SQL_* code without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned charSet = 0;
    unsigned length = 0;  // bytes as declared (a VARCHAR's longest text, without its length)
    // In a kept row: where the value lies; for a VARCHAR, which of the row's texts it is.
    unsigned offset = 0;
    unsigned nullOffset = 0;  // the NULL indicator in the statement's message (for the fetch)
};

// A fetched result: the rows are kept close to the database's own message layout and decoded
// only when a value is asked for. A kept row is its NULL flags (a bit each, column 0 in the
// lowest bit of the first byte), its fixed-size values as the message has them, then each
// VARCHAR in column order as its length (2 bytes) and only the bytes it has, not its declared
// size. That keeps a ledger of a hundred thousand rows in a few tens of megabytes and the fetch
// close to the raw interface's speed. Copies share the rows.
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
    unsigned fixedLength = 0;  // a row's NULL flags and fixed-size values; its texts follow
    int rowCount = 0;
    bool trimChar = false;        // CHAR values without their trailing blanks
    std::vector<QVariant> blobs;  // blob columns hold an index into this list

    // Rows lie one after another in blocks: growing never moves a row. A block starts at a page
    // (most results are a few rows) and they double up to kBlockBytes. The small ones come from
    // the heap; the larger ones are mapped from the system, so dropping a large list gives its
    // memory back at once, and the last of them is cut to the pages it uses.
    // A row is found by its block and its place in it, packed in 32 bits.
    static constexpr unsigned kBlockShift = 18;
    static constexpr size_t kBlockBytes = size_t(1) << kBlockShift;
    static constexpr size_t kFirstBlockBytes = 4096;
    struct Block {
        char* bytes;
        size_t size;
        bool mapped;  // from the system (the larger ones), or from the heap
    };
    std::vector<Block> blocks;
    size_t used = 0;  // bytes taken in the last block
    std::vector<quint32> rows;

    // Room for a row of `bytes` bytes (DbError beyond a block, or beyond what 32 bits reach);
    // addRow() then keeps it.
    char* rowSpace(size_t bytes);
    void addRow(size_t bytes) {
        rows.push_back(quint32(((blocks.size() - 1) << kBlockShift) | used));
        used += bytes;
        ++rowCount;
    }
    // The last block cut to the pages it uses, the row list to its length.
    void finish();
    const char* row(int r) const {
        const quint32 at = rows[size_t(r)];
        return blocks[at >> kBlockShift].bytes + (at & (kBlockBytes - 1));
    }
};

}  // namespace db
