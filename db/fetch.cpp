// The output message: a SELECT's rows fetched one by one into the message the statement
// describes, and kept in a RowSet's blocks at the length their texts have; RowSet decodes a value
// only when it is asked for.
#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <memory>

#include "db/connection_p.h"
#include "db/win1252.h"

using namespace Firebird;

namespace db {

namespace {

// Where a column lies in the output message, and how many bytes its value takes there.
struct Field {
    unsigned type;
    unsigned from;      // value in the message
    unsigned nullFrom;  // its NULL indicator in the message
    unsigned length;
    unsigned to;  // in the kept row; VARCHARs follow the fixed part in their order
};

// The row in `message` as RowSet keeps it: the NULL flags (a bit each), the fixed-size values as
// the message holds them, then each VARCHAR's length and only the bytes it has (a NULL one as
// empty). Returns the bytes it takes; `into` null only measures them.
size_t pack(const std::vector<Field>& fields, size_t fixed, const char* message, char* into) {
    size_t size = fixed;
    if (into)
        std::memset(into, 0, (fields.size() + 7) / 8);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        short null;
        std::memcpy(&null, message + f.nullFrom, sizeof null);
        if (f.type != SQL_VARYING) {
            if (into && null)
                into[i / 8] = char(into[i / 8] | (1 << (i % 8)));
            else if (into)
                std::memcpy(into + f.to, message + f.from, f.length);
            continue;
        }
        quint16 n = 0;
        if (!null) {
            std::memcpy(&n, message + f.from, sizeof n);
            n = std::min<quint16>(n, quint16(f.length));
        }
        if (into) {
            if (null)
                into[i / 8] = char(into[i / 8] | (1 << (i % 8)));
            std::memcpy(into + size, &n, sizeof n);
            std::memcpy(into + size + sizeof n, message + f.from + sizeof n, n);
        }
        size += sizeof n + n;
    }
    return size;
}

}  // namespace

RowSet Connection::Impl::fetch(IStatement* stmt, ITransaction* tra, IMessageMetadata* inMeta,
                               unsigned char* inBuffer, bool single) {
    FbRef<IMessageMetadata> meta(stmt->getOutputMetadata(st()));
    check();
    auto data = std::make_shared<RowSet::Data>();
    data->trimChar = trimChar;
    const unsigned count = meta->getCount(st());
    check();
    std::vector<unsigned> blobColumns;
    std::vector<Field> fields;
    size_t fixed = (size_t(count) + 7) / 8;  // the NULL flags
    unsigned texts = 0;
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(st(), i));
        c.type = meta->getType(st(), i) & ~1u;
        c.subType = meta->getSubType(st(), i);
        c.scale = meta->getScale(st(), i);
        c.charSet = meta->getCharSet(st(), i);
        c.length = meta->getLength(st(), i);
        c.nullOffset = meta->getNullOffset(st(), i);
        Field f{c.type, meta->getOffset(st(), i), c.nullOffset, c.length, 0};
        check();
        if (c.type == SQL_VARYING) {
            c.offset = texts++;
        } else {
            c.offset = f.to = unsigned(fixed);
            fixed += c.length;
        }
        if (c.type == SQL_BLOB)
            blobColumns.push_back(i);
        data->columns.push_back(c);
        fields.push_back(f);
    }
    data->fixedLength = unsigned(fixed);
    const unsigned length = meta->getMessageLength(st());
    check();
    // Each row comes into this message first; its blobs are read from there (in the message's
    // own layout) before it is kept.
    std::vector<char> message(length);
    RowSet::Data layout;  // the message's columns, and the blobs read
    if (!blobColumns.empty()) {
        layout.columns = data->columns;
        for (unsigned i = 0; i < count; ++i)
            layout.columns[i].offset = fields[i].from;
    }

    const auto keep = [&] {
        if (!blobColumns.empty())
            readBlobs(tra, layout, message.data(), blobColumns);
        const size_t bytes = pack(fields, fixed, message.data(), nullptr);
        pack(fields, fixed, message.data(), data->rowSpace(bytes));
        data->addRow(bytes);
    };
    if (single) {
        stmt->execute(st(), tra, inMeta, inBuffer, meta.get(), message.data());
        check();
        keep();
    } else {
        FbRef<IResultSet> rs(stmt->openCursor(st(), tra, inMeta, inBuffer, meta.get(), 0));
        check();
        for (;;) {
            const int r = rs->fetchNext(st(), message.data());
            check();
            if (r != IStatus::RESULT_OK)
                break;
            keep();
        }
        rs->close(st());
        if (!failed())
            rs.forget();
    }
    data->blobs = std::move(layout.blobs);
    data->finish();
    return RowSet(std::move(data));
}

// Blobs are read whole while the transaction is alive; the row keeps an index to the value.
void Connection::Impl::readBlobs(ITransaction* tra, RowSet::Data& data, char* row,
                                 const std::vector<unsigned>& columns) {
    for (unsigned i : columns) {
        const Column& c = data.columns[i];
        short isNull;
        std::memcpy(&isNull, row + c.nullOffset, sizeof isNull);
        if (isNull)
            continue;
        ISC_QUAD id;
        std::memcpy(&id, row + c.offset, sizeof id);
        FbRef<IBlob> blob(attachment->openBlob(st(), tra, &id, 0, nullptr));
        check();
        QByteArray bytes;
        char chunk[16384];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(st(), sizeof chunk, chunk, &got);
            check();
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            bytes.append(chunk, got);
        }
        blob->close(st());
        if (!failed())
            blob.forget();
        const quint64 index = data.blobs.size();
        data.blobs.push_back(c.subType == 1
                                 ? QVariant(win1252::decode(bytes.constData(), int(bytes.size())))
                                 : QVariant(bytes));
        std::memcpy(row + c.offset, &index, sizeof index);
    }
}

}  // namespace db
