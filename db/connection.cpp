#include "db/connection.h"

#include <QDate>
#include <cstring>

#include "db/clientlibrary.h"
#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/namedsql.h"
#include "db/win1252.h"

using namespace Firebird;

namespace db {

namespace {

constexpr unsigned kCharSetWin1252 = 53;
constexpr qsizetype kMaxTextParameter = 32765;  // the longest VARCHAR

}  // namespace

bool DbError::missingReference() const {
    return code_ == isc_foreign_key;
}

namespace {

bool isConnectionLoss(const intptr_t* v) {
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        const intptr_t code = *v++;
        if (kind == isc_arg_gds) {
            switch (code) {
                case isc_network_error:
                case isc_net_read_err:
                case isc_net_write_err:
                case isc_lost_db_connection:
                case isc_att_shutdown:
                case isc_shutdown:
                    return true;
                default:
                    break;
            }
        } else if (kind == isc_arg_cstring) {
            ++v;  // length, then the pointer
        }
    }
    return false;
}

bool isTrue(const QString& v) {
    return v.compare(u"true", Qt::CaseInsensitive) == 0;
}

}  // namespace

struct Connection::Impl {
    IMaster* master = nullptr;
    IUtil* util = nullptr;
    IStatus* rawStatus = nullptr;
    CheckStatusWrapper status{nullptr};
    FbRef<IProvider> provider;
    FbRef<IAttachment> attachment;
    FbRef<ITransaction> transaction;  // the explicit one

    // Taken from the parameters when attaching.
    unsigned dialect = 3;
    bool trimChar = false;
    std::vector<unsigned char> tpbWrite;
    std::vector<unsigned char> tpbRead;

    explicit Impl(IMaster* m)
        : master(m),
          util(m->getUtilInterface()),
          rawStatus(m->getStatus()),
          status(rawStatus),
          provider(m->getDispatcher()) {}

    ~Impl() {
        dropAttachment(true);
        provider.reset();
        rawStatus->dispose();
    }

    CheckStatusWrapper* st() {
        status.clearException();
        return &status;
    }

    bool failed() const { return (status.getState() & IStatus::STATE_ERRORS) != 0; }

    QString errorText() {
        char buf[2048];
        util->formatStatus(buf, sizeof buf, &status);
        return QString::fromLocal8Bit(buf).trimmed();
    }

    // Throws the database's message; a lost attachment is dropped so the next call reconnects.
    void check() {
        if (!failed())
            return;
        const QString text = errorText();
        const intptr_t* errors = status.getErrors();
        const long code = errors[0] == isc_arg_gds ? long(errors[1]) : 0;
        const bool lost = isConnectionLoss(errors);
        if (lost)
            dropAttachment(false);
        throw DbError(text, lost, code);
    }

    // Ends the explicit transaction and the attachment. With `graceful` it rolls back and
    // detaches; otherwise (the server is gone) it only lets go of the handles.
    void dropAttachment(bool graceful) noexcept {
        if (transaction) {
            if (graceful) {
                transaction->rollback(st());
                if (!failed())
                    transaction.forget();
            }
            transaction.reset();
        }
        if (attachment) {
            if (graceful) {
                attachment->detach(st());
                if (!failed())
                    attachment.forget();
            }
            attachment.reset();
        }
    }

    FbRef<ITransaction> start(const std::vector<unsigned char>& tpb) {
        FbRef<ITransaction> t(attachment->startTransaction(st(), unsigned(tpb.size()), tpb.data()));
        check();
        return t;
    }

    void commit(FbRef<ITransaction>& t) {
        t->commit(st());
        check();
        t.forget();
    }

    RowSet fetchAll(IStatement* stmt, ITransaction* tra, IMessageMetadata* inMeta,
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
    void readBlobs(ITransaction* tra, RowSet::Data& data, char* row,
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
            data.blobs.push_back(
                c.subType == 1 ? QVariant(win1252::decode(bytes.constData(), int(bytes.size())))
                               : QVariant(bytes));
            std::memcpy(row + c.offset, &index, sizeof index);
        }
    }

    void rollbackQuietly(FbRef<ITransaction>& t) noexcept {
        if (!t)
            return;
        t->rollback(st());
        if (!failed())
            t.forget();
        t.reset();
    }
};

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::setClientLibrary(const QString& library) {
    library_ = library;
}

QString Connection::param(const QString& name) const {
    for (const QString& p : params_) {
        const qsizetype eq = p.indexOf(u'=');
        const QString key = eq < 0 ? p : p.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : p.mid(eq + 1);
    }
    return {};
}

bool Connection::isOpen() const {
    return d_ && d_->attachment;
}

IMaster* Connection::master() {
    if (!d_ || d_->master != ClientLibrary::master(library_))
        d_ = std::make_unique<Impl>(ClientLibrary::master(library_));
    return d_->master;
}

IAttachment* Connection::attachment() {
    if (!isOpen())
        open();
    return d_->attachment.get();
}

void Connection::open() {
    if (isOpen())
        return;
    const QString charSet = param(u"ServerCharSet"_qs);
    if (!charSet.isEmpty() && charSet.compare(u"WIN1252", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Conjunto de caracteres não suportado: %1").arg(charSet));

    master();
    Impl& d = *d_;
    d.dialect = param(u"SQLDialect"_qs).isEmpty() ? 3 : param(u"SQLDialect"_qs).toUInt();
    d.trimChar = isTrue(param(u"Trim Char"_qs));

    const bool readCommitted =
        param(u"Interbase TransIsolation"_qs).compare(u"RepeatableRead", Qt::CaseInsensitive) != 0;
    const bool wait = param(u"WaitOnLocks"_qs).isEmpty() || isTrue(param(u"WaitOnLocks"_qs));
    auto tpb = [&](bool write) {
        std::vector<unsigned char> t{
            isc_tpb_version3, static_cast<unsigned char>(write ? isc_tpb_write : isc_tpb_read)};
        if (readCommitted) {
            t.push_back(isc_tpb_read_committed);
            t.push_back(isc_tpb_rec_version);
        } else {
            t.push_back(isc_tpb_concurrency);
        }
        t.push_back(static_cast<unsigned char>(wait ? isc_tpb_wait : isc_tpb_nowait));
        return t;
    };
    d.tpbWrite = tpb(true);
    d.tpbRead = tpb(false);

    FbRef<IXpbBuilder> dpb(d.util->getXpbBuilder(d.st(), IXpbBuilder::DPB, nullptr, 0));
    d.check();
    auto add = [&](unsigned char tag, const QString& value) {
        if (value.isEmpty())
            return;
        dpb->insertString(d.st(), tag, value.toUtf8().constData());
        d.check();
    };
    add(isc_dpb_user_name, param(u"User_Name"_qs));
    add(isc_dpb_password, param(u"Password"_qs));
    add(isc_dpb_sql_role_name, param(u"RoleName"_qs));
    add(isc_dpb_lc_ctype, charSet.isEmpty() ? u"WIN1252"_qs : charSet.toUpper());
    dpb->insertInt(d.st(), isc_dpb_sql_dialect, int(d.dialect));
    d.check();

    const QByteArray path = param(u"Database"_qs).toLocal8Bit();
    FbRef<IAttachment> att(d.provider->attachDatabase(
        d.st(), path.constData(), dpb->getBufferLength(d.st()), dpb->getBuffer(d.st())));
    d.check();
    d.attachment = std::move(att);
}

void Connection::close() noexcept {
    if (d_)
        d_->dropAttachment(true);
}

void Connection::dropDatabase() {
    if (!isOpen())
        open();
    d_->attachment->dropDatabase(d_->st());
    d_->check();
    d_->attachment.forget();
}

void Connection::startTransaction() {
    if (!isOpen())
        open();
    if (d_->transaction)
        throw DbError(u"Já existe uma transação ativa nesta conexão."_qs);
    d_->transaction = d_->start(d_->tpbWrite);
}

void Connection::startTransactionNoWait() {
    if (!isOpen())
        open();
    if (d_->transaction)
        throw DbError(u"Já existe uma transação ativa nesta conexão."_qs);
    std::vector<unsigned char> tpb = d_->tpbWrite;
    tpb.back() = isc_tpb_nowait;  // the wait mode ends every parameter block made above
    d_->transaction = d_->start(tpb);
}

void Connection::commit() {
    if (!d_ || !d_->transaction)
        throw DbError(u"Não há transação ativa para confirmar."_qs);
    // Every transaction of the program ends at its commit; CommitRetain is kept as a parameter
    // only, since keeping a committed context alive would hold back garbage collection for
    // nothing.
    d_->commit(d_->transaction);
}

void Connection::rollback() {
    if (!d_ || !d_->transaction)
        return;
    d_->transaction->rollback(d_->st());
    d_->check();
    d_->transaction.forget();
}

bool Connection::inTransaction() const {
    return d_ && d_->transaction;
}

namespace {

// Builds the input message: each "?" takes the type of the value bound to its name, and the
// database converts it to the column's type.
class InputMessage {
  public:
    InputMessage(Connection::Impl& d, IStatement* stmt, const QStringList& names,
                 const Params& params) {
        FbRef<IMessageMetadata> described(stmt->getInputMetadata(d.st()));
        d.check();
        const unsigned count = described->getCount(d.st());
        d.check();
        for (const auto& [key, value] : params)
            if (!names.contains(key, Qt::CaseInsensitive))
                throw DbError(QStringLiteral("Parâmetro desconhecido: %1").arg(key));
        if (count == 0)
            return;

        std::vector<const QVariant*> values(count, nullptr);
        for (unsigned i = 0; i < count; ++i) {
            const QString& name = names.at(int(i));
            for (const auto& [key, value] : params)
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    values[i] = &value;
            if (!values[i])
                throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
        }

        std::vector<QByteArray> texts(count);
        FbRef<IMetadataBuilder> b(described->getBuilder(d.st()));
        d.check();
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = *values[i];
            switch (v.metaType().id()) {
                case QMetaType::UnknownType:
                    break;  // NULL: the described type stays
                case QMetaType::QString:
                    texts[i] = win1252::encode(v.toString());
                    // A text parameter's length has 16 bits and the database takes at most
                    // this much: a longer one is refused, never cut.
                    if (texts[i].size() > kMaxTextParameter)
                        throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1: %2 "
                                                     "bytes (o máximo é %3).")
                                          .arg(names.at(int(i)))
                                          .arg(texts[i].size())
                                          .arg(kMaxTextParameter));
                    b->setType(d.st(), i, SQL_VARYING + 1);
                    b->setLength(d.st(), i, std::max<unsigned>(1, unsigned(texts[i].size())));
                    b->setCharSet(d.st(), i, kCharSetWin1252);
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::Bool:
                    b->setType(d.st(), i, SQL_INT64 + 1);
                    b->setLength(d.st(), i, sizeof(ISC_INT64));
                    b->setScale(d.st(), i, 0);
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    b->setType(d.st(), i, SQL_DOUBLE + 1);
                    b->setLength(d.st(), i, sizeof(double));
                    b->setScale(d.st(), i, 0);
                    break;
                case QMetaType::QDate:
                    b->setType(d.st(), i, SQL_TYPE_DATE + 1);
                    b->setLength(d.st(), i, sizeof(ISC_DATE));
                    break;
                default:
                    // Money and quantities go as what they are: a scaled integer.
                    if (v.metaType() != QMetaType::fromType<Numeric>())
                        throw DbError(QStringLiteral("Tipo de valor não suportado no parâmetro %1.")
                                          .arg(names.at(int(i))));
                    b->setType(d.st(), i, SQL_INT64 + 1);
                    b->setLength(d.st(), i, sizeof(ISC_INT64));
                    b->setScale(d.st(), i, v.value<Numeric>().scale);
                    break;
            }
            d.check();
        }
        meta_.reset(b->getMetadata(d.st()));
        d.check();
        buffer_.assign(meta_->getMessageLength(d.st()), 0);
        d.check();

        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = *values[i];
            char* p = buffer_.data() + meta_->getOffset(d.st(), i);
            short* isNull =
                reinterpret_cast<short*>(buffer_.data() + meta_->getNullOffset(d.st(), i));
            d.check();
            *isNull = v.isNull() ? -1 : 0;
            if (v.isNull())
                continue;
            switch (v.metaType().id()) {
                case QMetaType::QString: {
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
                    const auto x = ISC_DATE(v.toDate().toJulianDay() - kFirebirdEpochJulianDay);
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
                default: {
                    const ISC_INT64 x = v.metaType() == QMetaType::fromType<Numeric>()
                                            ? v.value<Numeric>().value
                                            : v.toLongLong();
                    std::memcpy(p, &x, sizeof x);
                    break;
                }
            }
        }
    }

    IMessageMetadata* meta() const { return meta_.get(); }
    unsigned char* buffer() {
        return buffer_.empty() ? nullptr : reinterpret_cast<unsigned char*>(buffer_.data());
    }

  private:
    FbRef<IMessageMetadata> meta_;
    std::vector<char> buffer_;
};

}  // namespace

qint64 Connection::run(const QString& sql, const Params& params, RowSet* out) {
    if (!isOpen())
        open();
    Impl& d = *d_;
    const NamedSql named = NamedSql::parse(sql);
    const QByteArray text = win1252::encode(named.positional);

    FbRef<ITransaction> own;
    ITransaction* tra = d.transaction.get();
    if (!tra) {
        own = d.start(out ? d.tpbRead : d.tpbWrite);
        tra = own.get();
    }
    try {
        FbRef<IStatement> stmt(d.attachment->prepare(d.st(), tra, text.size(), text.constData(),
                                                     d.dialect,
                                                     IStatement::PREPARE_PREFETCH_METADATA));
        d.check();
        InputMessage input(d, stmt.get(), named.positions, params);
        qint64 affected = 0;
        const unsigned type = stmt->getType(d.st());
        d.check();
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            if (!out)
                throw DbError(u"Esta instrução devolve linhas; use uma consulta."_qs);
            *out = d.fetchAll(stmt.get(), tra, input.meta(), input.buffer());
        } else {
            stmt->execute(d.st(), tra, input.meta(), input.buffer(), nullptr, nullptr);
            d.check();
            affected = qint64(stmt->getAffectedRecords(d.st()));
            d.check();
            if (out)
                *out = RowSet();
        }
        stmt->free(d.st());
        if (!d.failed())
            stmt.forget();
        if (own)
            d.commit(own);
        return affected;
    } catch (...) {
        // After a lost connection the handles are already gone.
        if (d.attachment)
            d.rollbackQuietly(own);
        else
            own.reset();
        throw;
    }
}

RowSet Connection::query(const QString& sql, const Params& params) {
    RowSet result;
    run(sql, params, &result);
    return result;
}

qint64 Connection::execute(const QString& sql, const Params& params) {
    return run(sql, params, nullptr);
}

bool insertChild(Connection& c, const QString& parent, const Params& parentParams,
                 const QString& insert, const Params& params) {
    try {
        Transaction t(c);
        if (c.query(parent, parentParams).isEmpty())
            return false;
        c.execute(insert, params);
        t.commit();
        return true;
    } catch (const DbError& e) {
        if (e.missingReference())
            return false;
        throw;
    }
}

Params paramsUsedBy(const QString& sql, const Params& values) {
    const QStringList used = NamedSql::parse(sql).positions;
    Params out;
    for (const auto& [name, value] : values)
        if (used.contains(name, Qt::CaseInsensitive))
            out.emplace_back(name, value);
    return out;
}

void gravaLinhaUnica(Connection& c, const QString& update, const QString& insert,
                     const Params& params) {
    Transaction t(c);
    if (c.execute(update, paramsUsedBy(update, params)) == 0)
        c.execute(insert, paramsUsedBy(insert, params));
    t.commit();
}

Alteracao alteraSeNaoMudou(Connection& c, const QString& update, const Params& params,
                           const QString& exists) {
    if (c.execute(update, paramsUsedBy(update, params)) > 0)
        return Alteracao::Feita;
    return c.query(exists, paramsUsedBy(exists, params)).isEmpty() ? Alteracao::NaoEncontrada
                                                                   : Alteracao::Mudou;
}

}  // namespace db
