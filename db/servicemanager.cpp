#include "db/servicemanager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstring>

#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/fbstatus.h"
#include "db/wirecrypt.h"

using namespace Firebird;

namespace db {

DatabaseLocation DatabaseLocation::parse(const QString& connectionString) {
    const qsizetype colon = connectionString.indexOf(u':');
    // "c:\dados" is a drive letter, "/srv/x:y" a path with a colon; neither names a server.
    if (colon <= 1 || connectionString.startsWith(u'/') || connectionString.startsWith(u'\\'))
        return {QString(), connectionString};
    return {connectionString.left(colon), connectionString.mid(colon + 1)};
}

QString DatabaseLocation::connectionString() const {
    return server.isEmpty() ? path : server + u':' + path;
}

QString DatabaseLocation::serviceManager() const {
    return server.isEmpty() ? QStringLiteral("service_mgr")
                            : server + QStringLiteral(":service_mgr");
}

namespace {

// Lengths in the service's answers have 16 bits: the answer buffer stays well below that.
constexpr unsigned kResponseSize = 32 * 1024;
// Each query comes back after at most this many seconds, so the windows stay painted.
constexpr int kQueryTimeoutSeconds = 1;
// The service's stdin takes at most this much per query (a line's length has two bytes).
constexpr int kStdinChunk = 16 * 1024;

unsigned readLength(const unsigned char*& p, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= unsigned(p[i]) << (8 * i);
    p += bytes;
    return v;
}

void appendLength(QByteArray& b, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// The send block of a query that only sets the time-out, without its end tag.
QByteArray timeoutItem() {
    QByteArray b(1, char(isc_info_svc_timeout));
    appendLength(b, 4, 2);
    appendLength(b, kQueryTimeoutSeconds, 4);
    return b;
}

QByteArray timeoutOnly() {
    return timeoutItem() + char(isc_info_end);
}

// Errors of gbak that reach the output instead of the status.
void checkOutput(const QStringList& lines) {
    for (const QString& line : lines)
        if (line.contains(QStringLiteral("ERROR"), Qt::CaseInsensitive))
            throw DbError(lines.join(u'\n'));
}

QString systemError(const QString& what, const QString& path) {
    return QStringLiteral("%1 %2: %3")
        .arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// So that a rename survives a power cut, the folder that holds it is flushed too.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// One attachment to a service manager, running one action.
class ServiceManager::Service {
  public:
    Service(const ServiceManager& owner, const DatabaseLocation& where)
        : owner_(owner), master_(ClientLibrary::master(owner.library_)), st_(master_) {
        FbRef<IXpbBuilder> spb(
            master_->getUtilInterface()->getXpbBuilder(st_(), IXpbBuilder::SPB_ATTACH, nullptr, 0));
        st_.check();
        if (!owner.user_.isEmpty())
            spb->insertString(st_(), isc_spb_user_name, owner.user_.toUtf8().constData());
        if (!owner.password_.isEmpty())
            spb->insertString(st_(), isc_spb_password, owner.password_.toUtf8().constData());
        // Encryption only means something on the wire, to a server.
        if (!owner.wireCrypt_.isEmpty() && !where.server.isEmpty())
            spb->insertString(st_(), isc_spb_config,
                              wireCryptConfig(owner.wireCrypt_).toUtf8().constData());
        st_.check();
        FbRef<IProvider> provider(master_->getDispatcher());
        const QByteArray name = where.serviceManager().toLocal8Bit();
        service_.reset(provider->attachServiceManager(
            st_(), name.constData(), spb->getBufferLength(st_()), spb->getBuffer(st_())));
        if (st_.failed() && isWireCryptRefusal(st_.errors()))
            throw WireCryptRefused(st_.text());
        st_.check();
        start_.reset(
            master_->getUtilInterface()->getXpbBuilder(st_(), IXpbBuilder::SPB_START, nullptr, 0));
        st_.check();
    }
    ~Service() {
        if (service_) {
            service_->detach(st_());
            if (!st_.failed())
                service_.forget();
        }
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // The start block, item by item, then start().
    Service& action(unsigned char tag) {
        start_->insertTag(st_(), tag);
        st_.check();
        return *this;
    }
    Service& text(unsigned char tag, const QString& value) {
        start_->insertString(st_(), tag, value.toLocal8Bit().constData());
        st_.check();
        return *this;
    }
    Service& integer(unsigned char tag, int value) {
        start_->insertInt(st_(), tag, value);
        st_.check();
        return *this;
    }
    Service& byte(unsigned char tag, unsigned char value) {
        start_->insertBytes(st_(), tag, &value, 1);
        st_.check();
        return *this;
    }
    void start() {
        service_->start(st_(), start_->getBufferLength(st_()), start_->getBuffer(st_()));
        st_.check();
    }

    // What one query brought back.
    struct Answer {
        QByteArray data;         // isc_info_svc_to_eof: bytes of the service's output stream
        QStringList lines;       // isc_info_svc_line: lines of its text output
        bool endOfText = false;  // an empty line: the text output has ended
        unsigned wanted = 0;     // isc_info_svc_stdin: bytes it asks for on its input
        bool waiting = false;    // timed out, not ready, or more to come: ask again
    };

    // One query; the service's failure comes back in the status and is thrown here.
    Answer query(const QByteArray& send, const QByteArray& receive) {
        service_->query(
            st_(), unsigned(send.size()), reinterpret_cast<const unsigned char*>(send.constData()),
            unsigned(receive.size()), reinterpret_cast<const unsigned char*>(receive.constData()),
            sizeof response_, response_);
        st_.check();
        owner_.tick();
        Answer a;
        const unsigned char* p = response_;
        const unsigned char* const end = response_ + sizeof response_;
        while (p < end && *p != isc_info_end) {
            switch (*p++) {
                case isc_info_svc_to_eof: {
                    const unsigned n = readLength(p, 2);
                    a.data.append(reinterpret_cast<const char*>(p), int(n));
                    p += n;
                    break;
                }
                case isc_info_svc_line: {
                    const unsigned n = readLength(p, 2);
                    if (n == 0)
                        a.endOfText = true;
                    else
                        a.lines << QString::fromLocal8Bit(reinterpret_cast<const char*>(p), int(n));
                    p += n;
                    break;
                }
                case isc_info_svc_stdin:
                    a.wanted = readLength(p, 4);
                    break;
                case isc_info_truncated:  // the rest did not fit; it comes with the next query
                    a.waiting = true;
                    return a;
                case isc_info_svc_timeout:
                case isc_info_data_not_ready:
                    a.waiting = true;
                    break;
                default:
                    throw DbError(
                        QStringLiteral("Resposta inesperada do gerenciador de serviços (item %1).")
                            .arg(p[-1]));
            }
        }
        return a;
    }

    // Reads the service's text output to its end.
    QStringList lines() {
        QStringList out;
        const QByteArray receive(1, char(isc_info_svc_line));
        for (;;) {
            const Answer a = query(timeoutOnly(), receive);
            out << a.lines;
            if (a.endOfText && !a.waiting)
                return out;
        }
    }

  private:
    const ServiceManager& owner_;
    IMaster* master_;
    FbStatus st_;
    FbRef<IService> service_;
    FbRef<IXpbBuilder> start_;
    unsigned char response_[kResponseSize];
};

void ServiceManager::backup(const DatabaseLocation& database, const QString& backupFile) {
    // A backup keeps the database's name in at most 255 bytes: with a longer one the server
    // writes a copy that no restore reads, and calls it done.
    const qsizetype nome = database.path.toUtf8().size();
    if (nome > 255)
        throw DbError(QStringLiteral("O caminho do banco de dados tem %1 bytes e uma cópia de "
                                     "segurança guarda no máximo 255: ela não poderia ser "
                                     "restaurada. Coloque o banco numa pasta de caminho mais "
                                     "curto e faça a cópia de novo.")
                          .arg(nome));
    // The new copy is written beside the old one and takes its place only when complete.
    QSaveFile out(backupFile);
    if (!out.open(QIODevice::WriteOnly))
        throw DbError(
            QStringLiteral("Não foi possível criar %1: %2").arg(backupFile, out.errorString()));
    // Every record of the business is in there.
    if (::fchmod(out.handle(), S_IRUSR | S_IWUSR) != 0)
        throw DbError(systemError(QStringLiteral("Não foi possível proteger"), backupFile));

    Service service(*this, database);
    service.action(isc_action_svc_backup)
        .text(isc_spb_dbname, database.path)
        .text(isc_spb_bkp_file, QStringLiteral("stdout"))
        .start();
    const QByteArray receive(1, char(isc_info_svc_to_eof));
    for (;;) {
        const Service::Answer a = service.query(timeoutOnly(), receive);
        // The system's reason (a full disk) says more than the file's "Unknown error".
        if (!a.data.isEmpty() && out.write(a.data) != a.data.size())
            throw DbError(systemError(QStringLiteral("Não foi possível gravar"), backupFile));
        if (a.data.isEmpty() && !a.waiting)
            break;
    }
    if (!out.commit())
        throw DbError(systemError(QStringLiteral("Não foi possível gravar"), backupFile));
    syncFolder(QFileInfo(backupFile).absolutePath());
}

ServiceManager ServiceManager::forConnection(const Connection& connection) {
    ServiceManager sm(connection.clientLibrary(), connection.param(QStringLiteral("User_Name")),
                      connection.param(QStringLiteral("Password")));
    sm.setWireCrypt(connection.param(QStringLiteral("WireCrypt")));
    return sm;
}

DatabaseLocation ServiceManager::restoreBeside(QFile& in, const DatabaseLocation& database) {
    DatabaseLocation fresh = database;
    do {
        fresh.path = database.path + QStringLiteral(".restaurando-") +
                     QString::number(QRandomGenerator::global()->generate(), 16);
    } while (QFileInfo::exists(fresh.path));

    try {
        {
            Service service(*this, fresh);
            service.action(isc_action_svc_restore)
                .text(isc_spb_bkp_file, QStringLiteral("stdin"))
                .text(isc_spb_dbname, fresh.path)
                .integer(isc_spb_options, isc_spb_res_create)
                .start();
            // The service asks for the backup's bytes as it needs them; an empty line tells it
            // the file has ended.
            QStringList lines;
            unsigned wanted = 0;
            QByteArray receive;
            receive.append(char(isc_info_svc_line)).append(char(isc_info_svc_stdin));
            for (;;) {
                QByteArray send = timeoutItem();
                if (wanted > 0) {
                    const QByteArray chunk = in.read(std::min<qint64>(wanted, kStdinChunk));
                    if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                        throw DbError(QStringLiteral("Não foi possível ler %1: %2")
                                          .arg(in.fileName(), in.errorString()));
                    send.append(char(isc_info_svc_line));
                    appendLength(send, unsigned(chunk.size()), 2);
                    send.append(chunk);
                }
                send.append(char(isc_info_end));
                const Service::Answer a = service.query(send, receive);
                lines << a.lines;
                wanted = a.wanted;
                if (wanted == 0 && a.lines.isEmpty() && !a.waiting)
                    break;
            }
            checkOutput(lines);
        }
        verify(fresh);
    } catch (...) {
        drop(fresh);
        throw;
    }
    return fresh;
}

void ServiceManager::restore(const QString& backupFile, const DatabaseLocation& database) {
    QFile in(backupFile);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("Não foi possível abrir %1: %2").arg(backupFile, in.errorString()));
    const DatabaseLocation fresh = restoreBeside(in, database);

    bool offline = false;
    try {
        offline = takeOffline(database);
        // One rename puts the new database in place of the old: there is never a moment
        // without a complete database under the name.
        if (QFileInfo::exists(database.path))
            QFile::setPermissions(fresh.path, QFile::permissions(database.path));
        if (::rename(QFile::encodeName(fresh.path).constData(),
                     QFile::encodeName(database.path).constData()) != 0)
            throw DbError(
                systemError(QStringLiteral("Não foi possível substituir"), database.path));
        syncFolder(QFileInfo(database.path).absolutePath());
    } catch (...) {
        if (offline)
            bringOnline(database);
        drop(fresh);
        throw;
    }
}

void ServiceManager::takeOver(ServiceManager& admin, const DatabaseLocation& database,
                              const QString& keptOld) {
    if (!QFileInfo::exists(database.path))
        throw DbError(QStringLiteral("O arquivo %1 não está nesta máquina: o banco de dados só "
                                     "pode ser transferido no próprio servidor.")
                          .arg(database.path));
    if (QFileInfo::exists(keptOld))
        throw DbError(QStringLiteral("O arquivo %1 já existe.").arg(keptOld));
    // The copy holds every record of the business: a private folder of this machine, gone at
    // the end whatever happens.
    QTemporaryDir temp;
    if (!temp.isValid())
        throw DbError(QStringLiteral("Não foi possível criar uma pasta temporária: %1")
                          .arg(temp.errorString()));
    const QString copy = temp.filePath(QStringLiteral("banco.gbk"));
    admin.backup(database, copy);
    QFile in(copy);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível abrir %1: %2").arg(copy, in.errorString()));
    const DatabaseLocation fresh = restoreBeside(in, database);

    const QByteArray oldName = QFile::encodeName(database.path);
    const QByteArray keptName = QFile::encodeName(keptOld);
    bool offline = false, kept = false;
    try {
        offline = admin.takeOffline(database);
        // The old file keeps a second name first; the rename below then only moves the name.
        if (::link(oldName.constData(), keptName.constData()) != 0)
            throw DbError(systemError(QStringLiteral("Não foi possível guardar"), keptOld));
        kept = true;
        QFile::setPermissions(fresh.path, QFile::permissions(database.path));
        if (::rename(QFile::encodeName(fresh.path).constData(), oldName.constData()) != 0)
            throw DbError(
                systemError(QStringLiteral("Não foi possível substituir"), database.path));
        syncFolder(QFileInfo(database.path).absolutePath());
    } catch (...) {
        if (kept)
            ::unlink(keptName.constData());
        if (offline)
            admin.bringOnline(database);
        drop(fresh);
        throw;
    }
}

void ServiceManager::configure(Connection& c, const DatabaseLocation& database) const {
    c.setClientLibrary(library_);
    c.addParam(QStringLiteral("User_Name=") + user_);
    c.addParam(QStringLiteral("Password=") + password_);
    c.addParam(QStringLiteral("Database=") + database.connectionString());
    c.addParam(QStringLiteral("ServerCharSet=WIN1252"));
    if (!wireCrypt_.isEmpty() && !database.server.isEmpty())
        c.addParam(QStringLiteral("WireCrypt=") + wireCrypt_);
}

void ServiceManager::verify(const DatabaseLocation& restored) {
    {
        Connection c;
        configure(c, restored);
        // A restore that stopped half-way leaves the database in single-user maintenance and
        // the indexes it did not reach inactive.
        if (c.query(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).integer(0, 0) !=
            0)
            throw DbError(
                QStringLiteral("A restauração não terminou: o banco restaurado ficou em "
                               "modo de manutenção."));
        const qint64 inactive =
            c.query(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"))
                .integer(0, 0);
        if (inactive != 0)
            throw DbError(QStringLiteral("A restauração não terminou: %1 índices ficaram inativos.")
                              .arg(inactive));
        c.close();
    }
    Service service(*this, restored);
    service.action(isc_action_svc_validate).text(isc_spb_dbname, restored.path).start();
    checkOutput(service.lines());
}

bool ServiceManager::takeOffline(const DatabaseLocation& database) {
    // The restore runs on the machine that holds the file (the server, in server mode).
    if (!QFileInfo::exists(database.path))
        return false;
    // A waiting time of zero: the shutdown fails at once when anyone is attached.
    Service service(*this, database);
    service.action(isc_action_svc_properties)
        .text(isc_spb_dbname, database.path)
        .byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full)
        .integer(isc_spb_prp_attachments_shutdown, 0)
        .start();
    service.lines();
    return true;
}

void ServiceManager::bringOnline(const DatabaseLocation& database) noexcept {
    try {
        Service service(*this, database);
        service.action(isc_action_svc_properties)
            .text(isc_spb_dbname, database.path)
            .byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal)
            .start();
        service.lines();
    } catch (...) {
    }
}

void ServiceManager::drop(const DatabaseLocation& database) noexcept {
    try {
        Connection c;
        configure(c, database);
        c.dropDatabase();
    } catch (...) {
    }
    // What the engine could not drop (no database at all, or one it cannot open) goes as a file.
    QFile::remove(database.path);
}

}  // namespace db
