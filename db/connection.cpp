#include "db/connection.h"

#include "db/clientlibrary.h"
#include "db/connection_p.h"
#include "db/dberror.h"
#include "db/fbstatus.h"
#include "db/namedsql.h"
#include "db/win1252.h"
#include "db/wirecrypt.h"

using namespace Firebird;

namespace db {

bool DbError::missingReference() const {
    return code_ == isc_foreign_key;
}

namespace {

bool isConnectionLoss(const intptr_t* v) {
    return statusHas(v, {isc_network_error, isc_net_read_err, isc_net_write_err,
                         isc_lost_db_connection, isc_att_shutdown, isc_shutdown});
}

// A unique key refused the row, whether stored already or held by a live transaction: Firebird
// reports the latter as a lock conflict (or an update conflict) followed by the key's violation.
bool isKeyTaken(const intptr_t* v) {
    return statusHas(v, {isc_unique_key_violation, isc_no_dup});
}

// The statement was prepared against tables (or procedures) whose definition has changed since
// ("metadata is obsolete"): it must be prepared again. Other stations' changes that leave it
// valid (a column or index added) do not fail it; a table it reads cannot be dropped while it
// is kept (the server says the table is in use).
bool isStale(const intptr_t* v) {
    return statusHas(v, {isc_obsolete_metadata});
}

void freeStatement(Connection::Impl& d, FbRef<IStatement>& stmt) noexcept {
    if (!stmt)
        return;
    stmt->free(d.st());
    if (!d.failed())
        stmt.forget();
    stmt.reset();
}

bool returnsRows(unsigned type) {
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

bool isTrue(const QString& v) {
    return v.compare(u"true", Qt::CaseInsensitive) == 0;
}

}  // namespace

void Connection::Impl::check() {
    if (!failed())
        return;
    const QString text = status.text();
    const intptr_t* errors = status.errors();
    const long code = errors[0] == isc_arg_gds ? long(errors[1]) : 0;
    const bool lost = isConnectionLoss(errors);
    metadataChanged = isStale(errors);
    if (lost)
        dropAttachment(false);
    throw DbError(text, lost, code, isKeyTaken(errors));
}

void Connection::Impl::dropAttachment(bool graceful) noexcept {
    dropPrepared(graceful);
    if (transaction) {
        if (graceful)
            rollbackQuietly(transaction);
        else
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

FbRef<ITransaction> Connection::Impl::start(const std::vector<unsigned char>& tpb) {
    FbRef<ITransaction> t(attachment->startTransaction(st(), unsigned(tpb.size()), tpb.data()));
    check();
    return t;
}

void Connection::Impl::commit(FbRef<ITransaction>& t) {
    t->commit(st());
    check();
    t.forget();
}

void Connection::Impl::rollbackQuietly(FbRef<ITransaction>& t) noexcept {
    if (!t)
        return;
    t->rollback(st());
    if (!failed())
        t.forget();
    t.reset();
}

Connection::Impl::Prepared& Connection::Impl::prepare(const QString& sql, ITransaction* tra,
                                                      bool* reused, Prepared& uncached) {
    if (const auto it = preparedBySql.constFind(sql); it != preparedBySql.cend()) {
        prepared.splice(prepared.begin(), prepared, it.value());
        *reused = true;
        return prepared.front().second;
    }
    *reused = false;
    const NamedSql named = NamedSql::parse(sql);
    const QByteArray text = win1252::encode(named.positional);
    Prepared p;
    p.names = named.positions;
    p.stmt.reset(attachment->prepare(st(), tra, text.size(), text.constData(), dialect,
                                     IStatement::PREPARE_PREFETCH_METADATA));
    check();
    p.type = p.stmt->getType(st());
    check();
    if (p.type == isc_info_sql_stmt_ddl) {
        dropPrepared(true);
        uncached = std::move(p);
        return uncached;
    }
    if (prepared.size() >= size_t(kMaxPrepared)) {
        preparedBySql.remove(prepared.back().first);
        freeStatement(*this, prepared.back().second.stmt);
        prepared.pop_back();
    }
    prepared.emplace_front(sql, std::move(p));
    preparedBySql.insert(sql, prepared.begin());
    return prepared.front().second;
}

void Connection::Impl::forgetPrepared(const QString& sql) noexcept {
    const auto it = preparedBySql.constFind(sql);
    if (it == preparedBySql.cend())
        return;
    freeStatement(*this, it.value()->second.stmt);
    prepared.erase(it.value());
    preparedBySql.erase(it);
}

void Connection::Impl::dropPrepared(bool graceful) noexcept {
    for (auto& [sql, p] : prepared)
        if (graceful)
            freeStatement(*this, p.stmt);
        else
            p.stmt.reset();
    prepared.clear();
    preparedBySql.clear();
}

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

    FbRef<IXpbBuilder> dpb(
        d.master->getUtilInterface()->getXpbBuilder(d.st(), IXpbBuilder::DPB, nullptr, 0));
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
    // WireCrypt (Required, Enabled): the encryption this attachment asks of a server.
    const QString wireCrypt = param(u"WireCrypt"_qs);
    if (!wireCrypt.isEmpty())
        add(isc_dpb_config, wireCryptConfig(wireCrypt));

    const QByteArray path = param(u"Database"_qs).toLocal8Bit();
    FbRef<IAttachment> att(d.provider->attachDatabase(
        d.st(), path.constData(), dpb->getBufferLength(d.st()), dpb->getBuffer(d.st())));
    if (d.failed() && isWireCryptRefusal(d.status.errors()))
        throw WireCryptRefused(d.status.text());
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
    d_->dropPrepared(true);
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

qint64 Connection::run(const QString& sql, const Params& params, RowSet* out) {
    if (!isOpen())
        open();
    Impl& d = *d_;

    // Without the caller's transaction a statement runs in one of its own, read-only when it
    // only reads (the server does less for those). Whether it does is known once it has been
    // prepared: a query() that writes (RETURNING) learns it the first time it runs.
    FbRef<ITransaction> own;
    ITransaction* tra = d.transaction.get();
    bool ownReads = false;
    if (!tra) {
        const auto kept = d.preparedBySql.constFind(sql);
        ownReads =
            out && (kept == d.preparedBySql.cend() || returnsRows(kept.value()->second.type));
        own = d.start(ownReads ? d.tpbRead : d.tpbWrite);
        tra = own.get();
    }
    try {
        qint64 affected = 0;
        for (int attempt = 0;; ++attempt) {
            bool reused = false;
            Impl::Prepared uncached;
            Impl::Prepared& p = d.prepare(sql, tra, &reused, uncached);
            d.metadataChanged = false;
            if (ownReads && !returnsRows(p.type)) {
                d.rollbackQuietly(own);
                own = d.start(d.tpbWrite);
                tra = own.get();
                ownReads = false;
            }
            try {
                InputMessage input(d, p.stmt.get(), tra, p.names, params);
                if (returnsRows(p.type)) {
                    if (!out)
                        throw DbError(u"Esta instrução devolve linhas; use uma consulta."_qs);
                    *out = d.fetch(p.stmt.get(), tra, input.meta(), input.buffer(), false);
                } else if (out && p.type == isc_info_sql_stmt_exec_procedure) {
                    *out = d.fetch(p.stmt.get(), tra, input.meta(), input.buffer(), true);
                } else {
                    p.stmt->execute(d.st(), tra, input.meta(), input.buffer(), nullptr, nullptr);
                    d.check();
                    affected = qint64(p.stmt->getAffectedRecords(d.st()));
                    d.check();
                    if (out)
                        *out = RowSet();
                }
            } catch (const DbError&) {
                // After a lost connection the statements are gone with the attachment.
                if (!d.attachment)
                    throw;
                // A statement that failed is prepared anew the next time it runs. One kept from
                // before a change of its tables is prepared again at once (a failed statement
                // changed nothing, so running it again is safe).
                const bool stale = reused && d.metadataChanged;
                d.forgetPrepared(sql);
                if (stale && attempt == 0)
                    continue;
                throw;
            }
            freeStatement(d, uncached.stmt);
            break;
        }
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

}  // namespace db
