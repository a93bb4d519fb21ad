#include "db/servicemanager.h"

#include <QFile>
#include <QStringList>

#include "db/clientlibrary.h"
#include "db/dberror.h"
#include "db/fbapi.h"

using namespace Firebird;

namespace db {

namespace {

class Status {
  public:
    explicit Status(IMaster* m) : master_(m), raw_(m->getStatus()), wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    CheckStatusWrapper* operator()() {
        wrapper_.clearException();
        return &wrapper_;
    }
    bool failed() const { return wrapper_.getState() & IStatus::STATE_ERRORS; }
    void check() {
        if (!failed())
            return;
        char buf[2048];
        master_->getUtilInterface()->formatStatus(buf, sizeof buf, &wrapper_);
        throw DbError(QString::fromLocal8Bit(buf).trimmed());
    }

  private:
    IMaster* master_;
    IStatus* raw_;
    CheckStatusWrapper wrapper_;
};

QByteArray startBlock(IMaster* m, Status& st, unsigned char action,
                      std::initializer_list<std::pair<unsigned char, QString>> strings,
                      int options) {
    FbRef<IXpbBuilder> b(
        m->getUtilInterface()->getXpbBuilder(st(), IXpbBuilder::SPB_START, nullptr, 0));
    st.check();
    b->insertTag(st(), action);
    for (const auto& [tag, value] : strings)
        b->insertString(st(), tag, value.toLocal8Bit().constData());
    if (options)
        b->insertInt(st(), isc_spb_options, options);
    b->insertTag(st(), isc_spb_verbose);
    st.check();
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer(st())),
                      int(b->getBufferLength(st())));
}

}  // namespace

void ServiceManager::backup(const QString& database, const QString& backupFile) {
    IMaster* m = ClientLibrary::master(library_);
    Status st(m);
    run(startBlock(m, st, isc_action_svc_backup,
                   {{isc_spb_dbname, database}, {isc_spb_bkp_file, backupFile}}, 0));
}

void ServiceManager::restore(const QString& backupFile, const QString& database) {
    IMaster* m = ClientLibrary::master(library_);
    Status st(m);
    // A restore that replaces the database drops it before reading the backup, so a file that is
    // no backup would leave no database at all. The backup is first restored beside the database;
    // only when that worked does it replace the database (the server refuses while others use it).
    const QString trial = database + QStringLiteral(".restauracao");
    QFile::remove(trial);
    auto restoreTo = [&](const QString& target, int options) {
        run(startBlock(m, st, isc_action_svc_restore,
                       {{isc_spb_bkp_file, backupFile}, {isc_spb_dbname, target}}, options));
    };
    restoreTo(trial, isc_spb_res_create);
    try {
        restoreTo(database, isc_spb_res_replace | isc_spb_res_create);
    } catch (...) {
        // Whatever stopped it, the database must not be left missing: the trial copy is the
        // same backup, restored whole.
        if (!QFile::exists(database))
            QFile::rename(trial, database);
        QFile::remove(trial);
        throw;
    }
    QFile::remove(trial);
}

QString ServiceManager::run(const QByteArray& start) {
    IMaster* m = ClientLibrary::master(library_);
    Status st(m);
    FbRef<IXpbBuilder> spb(
        m->getUtilInterface()->getXpbBuilder(st(), IXpbBuilder::SPB_ATTACH, nullptr, 0));
    st.check();
    if (!user_.isEmpty())
        spb->insertString(st(), isc_spb_user_name, user_.toUtf8().constData());
    if (!password_.isEmpty())
        spb->insertString(st(), isc_spb_password, password_.toUtf8().constData());
    st.check();

    FbRef<IProvider> provider(m->getDispatcher());
    FbRef<IService> service(provider->attachServiceManager(
        st(), "service_mgr", spb->getBufferLength(st()), spb->getBuffer(st())));
    st.check();
    service->start(st(), unsigned(start.size()),
                   reinterpret_cast<const unsigned char*>(start.constData()));
    st.check();

    // Read the output a line at a time until the service says it is done.
    QStringList lines;
    const unsigned char request[] = {isc_info_svc_line};
    for (;;) {
        unsigned char buffer[4096];
        service->query(st(), 0, nullptr, sizeof request, request, sizeof buffer, buffer);
        st.check();
        const unsigned char* p = buffer;
        if (*p != isc_info_svc_line)
            break;
        ++p;
        const unsigned length = unsigned(p[0]) | (unsigned(p[1]) << 8);
        p += 2;
        if (length == 0)
            break;
        lines << QString::fromLocal8Bit(reinterpret_cast<const char*>(p), int(length));
    }
    service->detach(st());
    if (!st.failed())
        service.forget();
    // gbak reports its own failures in the output.
    for (const QString& line : std::as_const(lines))
        if (line.contains(QStringLiteral("ERROR:")))
            throw DbError(lines.join(u'\n'));
    return lines.join(u'\n');
}

}  // namespace db
