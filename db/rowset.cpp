/*
 * Keeps a fetched result's rows packed in memory blocks and decodes a value only when it is asked
 * for. The connection asks rowSpace() for room, writes a row there, records it with addRow(), and
 * trims the storage with finish() once all rows are in. Each row's place is packed into 32 bits as
 * its block number and its offset. Readers find a row through rowData(), test its NULL bit, then
 * read the column's bytes according to its type, either into a QVariant or directly as an integer.
 */
#include "db/rowset.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/win1252.h"

namespace db {

namespace {

// Copies the bytes out rather than casting the pointer, because values sit at any offset in a row
// and may be unaligned.
template <class T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Column 10, for example, is bit 2 of byte 1.
bool nullAt(const char* row, int col) {
    return (static_cast<unsigned char>(row[col / 8]) >> (col % 8)) & 1u;
}

// Large row blocks are mapped straight from the system and unmapped when their list goes, so the
// memory of a list that is closed or reloaded smaller goes back to the system at once (the C
// heap would keep it for the next allocation of the same size, for good). The small first
// blocks of most results (a code, a total, a record) come from the heap: a mapping and its
// unmapping cost more than the statement that fills them.
constexpr size_t kMappedBytes = 64 * 1024;

// Sizes below kMappedBytes come from malloc and larger ones are mapped; either failure throws
// std::bad_alloc, and the mapped flag tells dropBlock() which release to use.
RowSet::Data::Block newBlock(size_t bytes) {
    if (bytes < kMappedBytes) {
        void* p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return {static_cast<char*>(p), bytes, false};
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return {static_cast<char*>(p), bytes, true};
}

void dropBlock(const RowSet::Data::Block& b) {
    if (b.mapped)
        ::munmap(b.bytes, b.size);
    else
        std::free(b.bytes);
}

// Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192, and 0 stays 0.
size_t wholePages(size_t bytes) {
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

RowSet::Data::~Data() {
    for (const Block& b : blocks)
        dropBlock(b);
}

char* RowSet::Data::rowSpace(size_t bytes) {
    // A row never spans two blocks, so a new block starts whenever the last one has less than
    // `bytes` free.
    if (blocks.empty() || blocks.back().size - used < bytes) {
        if (bytes > kBlockBytes)
            throw DbError(QStringLiteral("Linha de %1 bytes é maior que o permitido.").arg(bytes));
        // The block number takes the upper 32 - kBlockShift = 14 bits of a row's packed place, so
        // there can be at most 16384 blocks.
        if (blocks.size() >= (size_t(1) << (32 - kBlockShift)))
            throw DbError(QStringLiteral("O resultado é grande demais para a memória."));
        // Sizes go 4096, 8192, 16384 and so on up to 262144; a row larger than the grown size
        // still gets a block that fits it.
        const size_t grown =
            blocks.empty() ? kFirstBlockBytes : std::min(kBlockBytes, blocks.back().size * 2);
        const size_t size = wholePages(std::max(grown, bytes));
        // The room for the block's entry comes first: a failure leaves nothing unmapped.
        if (blocks.size() == blocks.capacity())
            blocks.reserve(blocks.size() * 2 + 8);
        blocks.push_back(newBlock(size));
        // addRow() packs blocks.size() - 1 and used, so it must follow this call before the next
        // one.
        used = 0;
    }
    return blocks.back().bytes + used;
}

void RowSet::Data::finish() {
    if (!blocks.empty()) {
        Block& last = blocks.back();
        // A last block that holds no rows is freed entirely. Only a mapped block gives back its
        // unused tail pages; a heap block keeps its full size.
        const size_t keep = wholePages(used);
        if (keep == 0) {
            dropBlock(last);
            blocks.pop_back();
            used = 0;
        } else if (last.mapped && keep < last.size) {
            ::munmap(last.bytes + keep, last.size - keep);
            last.size = keep;
        }
    }
    // The row list shrinks only when its spare capacity exceeds an eighth of its length; for
    // example, 1000 rows with a capacity of 1200 leave 200 spare, which is more than 125.
    if (rows.capacity() - rows.size() > rows.size() / 8)
        rows.shrink_to_fit();
}

RowSet::RowSet() : d_(std::make_shared<Data>()) {}
RowSet::RowSet(std::shared_ptr<Data> data) : d_(std::move(data)) {}

int RowSet::columnCount() const {
    return int(d_->columns.size());
}
const Column& RowSet::column(int index) const {
    return d_->columns.at(size_t(index));
}
int RowSet::rowCount() const {
    return d_->rowCount;
}

int RowSet::columnIndex(const QString& name) const {
    for (size_t i = 0; i < d_->columns.size(); ++i)
        if (d_->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int RowSet::requireColumn(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo não encontrado no resultado: %1").arg(name));
    return i;
}

// Throws DbError for a row out of range, before any byte of the row is read.
const char* RowSet::rowData(int row) const {
    if (row < 0 || row >= d_->rowCount)
        throw DbError(QStringLiteral("Linha %1 fora do resultado.").arg(row));
    return d_->row(row);
}

bool RowSet::isNull(int row, int col) const {
    column(col);  // throws for a column out of range
    return nullAt(rowData(row), col);
}

QVariant RowSet::value(int row, int col) const {
    const Column& c = column(col);
    const char* base = rowData(row);
    if (nullAt(base, col))
        return {};
    const char* p = base + c.offset;  // not for VARCHAR
    switch (c.type) {
        case SQL_TEXT: {
            // CHAR has its full declared length in the row; the trailing blanks are dropped only
            // when trimChar is set.
            int n = int(c.length);
            if (d_->trimChar)
                while (n > 0 && p[n - 1] == ' ')
                    --n;
            return win1252::decode(p, n);
        }
        case SQL_VARYING: {
            // The row's texts follow its fixed part; this is text number c.offset.
            const char* text = base + d_->fixedLength;
            // Each earlier text is skipped by its 2-byte length plus its bytes; text number 2
            // needs two such steps.
            for (unsigned i = 0; i < c.offset; ++i)
                text += sizeof(quint16) + load<quint16>(text);
            return win1252::decode(text + sizeof(quint16), load<quint16>(text));
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 v = c.type == SQL_SHORT  ? load<qint16>(p)
                             : c.type == SQL_LONG ? load<qint32>(p)
                                                  : load<qint64>(p);
            // A nonzero scale keeps the raw integer and its scale together as a Numeric, without
            // converting to floating point.
            if (c.scale == 0)
                return QVariant::fromValue<qlonglong>(v);
            return QVariant::fromValue(Numeric{v, c.scale});
        }
        case SQL_FLOAT:
            return double(load<float>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return load<double>(p);
        case SQL_TYPE_DATE:
            // Firebird stores a date as a day count from its own epoch, and the added constant
            // turns it into a Julian day. A time is counted in ten-thousandths of a second, so
            // dividing by 10 gives milliseconds.
            return QDate::fromJulianDay(load<ISC_DATE>(p) + kFirebirdEpochJulianDay);
        case SQL_TYPE_TIME:
            return QTime::fromMSecsSinceStartOfDay(int(load<ISC_TIME>(p) / 10));
        case SQL_TIMESTAMP: {
            const auto ts = load<ISC_TIMESTAMP>(p);
            return QDateTime(QDate::fromJulianDay(ts.timestamp_date + kFirebirdEpochJulianDay),
                             QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
        }
        case SQL_BOOLEAN:
            return bool(*p);
        case SQL_BLOB:
            // The row holds only an index into blobs; at() throws for an index out of range.
            return d_->blobs.at(load<quint64>(p));
        default:
            throw DbError(
                QStringLiteral("Tipo de campo não suportado (%1) em %2.").arg(c.type).arg(c.name));
    }
}

QByteArray RowSet::bytes(int row, int col) const {
    return value(row, col).toByteArray();
}

// A Numeric uses its own toString(), a date becomes dd/MM/yyyy, and every other type uses
// QVariant's conversion.
QString RowSet::text(int row, int col) const {
    const QVariant v = value(row, col);
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>().toString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(u"dd/MM/yyyy");
    return v.toString();
}

bool RowSet::scaledInteger(int row, int col, Numeric* out) const {
    const Column& c = column(col);
    const char* base = rowData(row);
    if (c.type != SQL_SHORT && c.type != SQL_LONG && c.type != SQL_INT64)
        return false;
    const char* p = base + c.offset;
    const bool null = nullAt(base, col);
    // Unlike value(), this reads a NULL as 0 and still returns true.
    out->value = null                  ? 0
                 : c.type == SQL_SHORT ? load<qint16>(p)
                 : c.type == SQL_LONG  ? load<qint32>(p)
                                       : load<qint64>(p);
    out->scale = c.scale;
    return true;
}

// Integer columns take the in-place path, and a NULL gives 0. For other types a NULL also gives 0,
// while text that is not a whole number throws DbError.
qint64 RowSet::integer(int row, int col) const {
    if (Numeric n; scaledInteger(row, col, &n))
        return n.scaledTo(0);
    const QVariant v = value(row, col);
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>().scaledTo(0);
    bool ok = true;
    const qint64 r = v.isNull() ? 0 : v.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("\"%1\" não é um número inteiro válido.").arg(v.toString()));
    return r;
}

// A NULL gives 0.0 here, since an invalid QVariant converts to zero.
double RowSet::number(int row, int col) const {
    if (Numeric n; scaledInteger(row, col, &n))
        return n.toDouble();
    const QVariant v = value(row, col);
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>().toDouble();
    return v.toDouble();
}

Numeric RowSet::numeric(int row, int col) const {
    if (Numeric n; scaledInteger(row, col, &n))
        return n;
    const QVariant v = value(row, col);
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>();
    // Other types become a Numeric with scale 0; a value that does not convert gives 0.
    return Numeric{v.toLongLong(), 0};
}

QDate RowSet::date(int row, int col) const {
    const QVariant v = value(row, col);
    // A timestamp gives its date part, and any other type goes through toDate().
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

}  // namespace db
