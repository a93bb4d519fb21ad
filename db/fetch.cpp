// The output message: a SELECT's rows fetched straight into a RowSet's blocks, in the layout
// the statement describes; RowSet decodes a value only when it is asked for.
#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <memory>

#include "db/connection_p.h"
#include "db/win1252.h"

using namespace Firebird;

namespace db {

RowSet Connection::Impl::fetchAll(IStatement* stmt, ITransaction* tra, IMessageMetadata* inMeta,
                                  unsigned char* inBuffer) {
    FbRef<IMessageMetadata> meta(stmt->getOutputMetadata(st()));
    check();
    auto data = std::make_shared<RowSet::Data>();
    data->trimChar = trimChar;
    const unsigned count = meta->getCount(st());
    check();
    std::vector<unsigned> blobColumns;
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(st(), i));
        c.type = meta->getType(st(), i) & ~1u;
        c.subType = meta->getSubType(st(), i);
        c.scale = meta->getScale(st(), i);
        c.charSet = meta->getCharSet(st(), i);
        c.length = meta->getLength(st(), i);
        c.offset = meta->getOffset(st(), i);
        c.nullOffset = meta->getNullOffset(st(), i);
        check();
        if (c.type == SQL_BLOB)
            blobColumns.push_back(i);
        data->columns.push_back(c);
    }
    const unsigned length = meta->getMessageLength(st());
    check();
    data->rowLength = length;

    data->rowsPerBlock = std::max<unsigned>(1, unsigned(RowSet::Data::kBlockBytes / length));
    FbRef<IResultSet> rs(stmt->openCursor(st(), tra, inMeta, inBuffer, meta.get(), 0));
    check();
    for (;;) {
        char* row = data->appendRow();
        const int r = rs->fetchNext(st(), row);
        check();
        if (r != IStatus::RESULT_OK)
            break;
        if (!blobColumns.empty())
            readBlobs(tra, *data, row, blobColumns);
        ++data->rowCount;
    }
    rs->close(st());
    if (!failed())
        rs.forget();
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
