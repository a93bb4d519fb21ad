/*
 * Builds a prepared statement's input message from named values. InputMessage first checks that
 * every given name is a parameter of the statement and that each parameter has a value. It then
 * rewrites the described metadata so each "?" takes its value's type and length, and fills a
 * buffer laid out by that rewritten metadata. Byte arrays become new blobs in the given
 * transaction before their ids enter the message.
 */
#include "db/params.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <optional>

#include "db/connection_p.h"
#include "db/dberror.h"
#include "db/namedsql.h"
#include "db/numeric.h"
#include "db/win1252.h"

using namespace Firebird;

namespace db {

namespace {

constexpr unsigned kCharSetWin1252 = 53;
constexpr qsizetype kMaxTextParameter = 32765;  // the longest VARCHAR

// A new blob holding `bytes`, in `tra`: the statement that takes its id makes it the row's.
ISC_QUAD escreveBlob(Connection::Impl& d, ITransaction* tra, const QByteArray& bytes) {
    // createBlob fills in id. The blob stays open for writing until close.
    ISC_QUAD id{};
    FbRef<IBlob> blob(d.attachment->createBlob(d.st(), tra, &id, 0, nullptr));
    d.check();
    // A segment's length has 16 bits.
    constexpr qsizetype kSegmento = 32768;
    // An empty array writes no segment and still yields a closed, empty blob.
    for (qsizetype de = 0; de < bytes.size(); de += kSegmento) {
        // Example: 70000 bytes go as segments of 32768, 32768 and 4464.
        const auto n = unsigned(std::min(kSegmento, bytes.size() - de));
        blob->putSegment(d.st(), n, bytes.constData() + de);
        d.check();
    }
    blob->close(d.st());
    d.check();
    blob.forget();  // closed: the handle is gone
    return id;
}

}  // namespace

Params paramsUsedBy(const QString& sql, const Params& values) {
    // Parses sql only to learn its parameter names. Values it never uses are dropped, names are
    // compared without case, and the order of values is kept.
    const QStringList used = NamedSql::parse(sql).positions;
    Params out;
    for (const auto& [name, value] : values)
        if (used.contains(name, Qt::CaseInsensitive))
            out.emplace_back(name, value);
    return out;
}

InputMessage::InputMessage(Connection::Impl& d, IStatement* stmt, ITransaction* tra,
                           const QStringList& names, const Params& params) {
    FbRef<IMessageMetadata> described(stmt->getInputMetadata(d.st()));
    d.check();
    const unsigned count = described->getCount(d.st());
    d.check();
    // A value whose name the statement lacks is an error, not ignored; paramsUsedBy can filter
    // such values beforehand.
    for (const auto& [key, value] : params)
        if (!names.contains(key, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("Parâmetro desconhecido: %1").arg(key));
    if (count == 0)
        return;

    // Holds one pointer per "?" into params, so a name used twice points at the same value. If a
    // key appears twice in params, the later one wins.
    std::vector<const QVariant*> values(count, nullptr);
    for (unsigned i = 0; i < count; ++i) {
        const QString& name = names.at(int(i));
        for (const auto& [key, value] : params)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                values[i] = &value;
        if (!values[i])
            throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
    }

    // Encoded texts are kept from the describe pass to the fill pass, so the length set in the
    // metadata matches the bytes copied later.
    std::vector<QByteArray> texts(count);
    FbRef<IMetadataBuilder> b(described->getBuilder(d.st()));
    d.check();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = *values[i];
        // The "?" as a nullable value of this type and length; without a scale, the described
        // one stays.
        auto describe = [&](unsigned type, unsigned length, std::optional<int> scale) {
            // Adding one sets the low bit, which marks a nullable type in Firebird's type codes.
            b->setType(d.st(), i, type + 1);
            b->setLength(d.st(), i, length);
            if (scale)
                b->setScale(d.st(), i, *scale);
        };
        switch (v.metaType().id()) {
            case QMetaType::UnknownType:
                break;  // NULL: the described type stays
            case QMetaType::QString:
                texts[i] = win1252::encode(v.toString());
                // A text parameter's length has 16 bits and the database takes at most this
                // much: a longer one is refused, never cut.
                if (texts[i].size() > kMaxTextParameter)
                    throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1: %2 "
                                                 "bytes (o máximo é %3).")
                                      .arg(names.at(int(i)))
                                      .arg(texts[i].size())
                                      .arg(kMaxTextParameter));
                // At least one byte: an empty text is described with length 1 and carries a stored
                // length of 0.
                describe(SQL_VARYING, std::max<unsigned>(1, unsigned(texts[i].size())),
                         std::nullopt);
                b->setCharSet(d.st(), i, kCharSetWin1252);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                // Integers and booleans all travel as 64-bit integers with scale 0; a bool becomes
                // 0 or 1 through toLongLong.
                describe(SQL_INT64, sizeof(ISC_INT64), 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                describe(SQL_DOUBLE, sizeof(double), 0);
                break;
            case QMetaType::QDate:
                describe(SQL_TYPE_DATE, sizeof(ISC_DATE), std::nullopt);
                break;
            case QMetaType::QByteArray:
                describe(SQL_BLOB, sizeof(ISC_QUAD), std::nullopt);
                b->setSubType(d.st(), i, 0);  // binary
                break;
            default:
                // Money and quantities go as what they are: a scaled integer.
                if (v.metaType() != QMetaType::fromType<Numeric>())
                    throw DbError(QStringLiteral("Tipo de valor não suportado no parâmetro %1.")
                                      .arg(names.at(int(i))));
                // The scale comes from the value itself: {123450, -2} is sent as 123450 with scale
                // -2.
                describe(SQL_INT64, sizeof(ISC_INT64), v.value<Numeric>().scale);
                break;
        }
        d.check();
    }
    // From here on, offsets and the message length come from the rebuilt metadata, not the
    // described one.
    meta_.reset(b->getMetadata(d.st()));
    d.check();
    // The buffer is zero-filled, so padding and the unused tail of each VARCHAR are defined.
    buffer_.assign(meta_->getMessageLength(d.st()), 0);
    d.check();

    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = *values[i];
        char* p = buffer_.data() + meta_->getOffset(d.st(), i);
        // An indicator of -1 marks NULL, and the value bytes then stay zero.
        short* isNull = reinterpret_cast<short*>(buffer_.data() + meta_->getNullOffset(d.st(), i));
        d.check();
        *isNull = v.isNull() ? -1 : 0;
        if (v.isNull())
            continue;
        switch (v.metaType().id()) {
            case QMetaType::QString: {
                // The length fits 16 bits because longer texts were refused in the describe pass.
                const auto len = static_cast<unsigned short>(texts[i].size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + 2, texts[i].constData(), len);
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float: {
                const double x = v.toDouble();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case QMetaType::QDate: {
                // Days since Firebird's epoch: 1 January 2000, Julian day 2451545, is stored as
                // 51544.
                const auto x = ISC_DATE(v.toDate().toJulianDay() - kFirebirdEpochJulianDay);
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case QMetaType::QByteArray: {
                // The blob is written now, within tra, so it already exists when the statement
                // runs.
                const ISC_QUAD id = escreveBlob(d, tra, v.toByteArray());
                std::memcpy(p, &id, sizeof id);
                break;
            }
            default: {
                // A Numeric sends its unscaled integer, matching the scale described for it. Ints,
                // uints and bools go through toLongLong.
                const ISC_INT64 x = v.metaType() == QMetaType::fromType<Numeric>()
                                        ? v.value<Numeric>().value
                                        : v.toLongLong();
                std::memcpy(p, &x, sizeof x);
                break;
            }
        }
    }
}

}  // namespace db
