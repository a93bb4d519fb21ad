/*
 * Prepares a Firebird server from the command line. fromArguments reads and checks the options,
 * and run then does the work as the server's administrator. The administrator attaches either to
 * the database already in the folder or to a scratch database made and dropped for the purpose.
 * Through that attachment it creates or re-passwords the program's user and grants it CREATE
 * DATABASE. Then, as that user, it creates the database or, when the file exists under another
 * owner, has the service managers of both hand it over. Passwords come only through the `ask`
 * callback, and every error ends in an exit status of 1 with its text on `err`.
 */
#include "app/preparaservidor.h"

#include <termios.h>
#include <unistd.h>

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <string>

#include "app/dmconexao.h"
#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/servicemanager.h"
#include "db/wirecrypt.h"

namespace app {

namespace {

// The preparation sends a password to the server: it never talks in the clear.
const QString kWireCrypt = QStringLiteral("Required");

// A plain SQL name: the server keeps it in upper case, and it goes into DDL, which takes no
// parameters, only after this check.
bool nomeValido(const QString& user) {
    // One upper-case letter and up to 30 more, so at most 31 characters; fromArguments upper-cases
    // the name first, so "tarvenil" is checked as "TARVENIL".
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    return plain.match(user).hasMatch();
}

// A string literal of SQL.
QString literal(const QString& text) {
    // Doubles each quote and wraps the result, so O'Brien becomes 'O''Brien'; the copy keeps the
    // caller's string untouched by replace.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Every administrative attachment uses the system client library, the WIN1252 character set and
// required wire encryption.
void configuraAdmin(db::Connection& c, const QString& database, const QString& user,
                    const QString& password) {
    c.setClientLibrary(db::ClientLibrary::systemLibrary());
    c.addParam(QStringLiteral("User_Name=") + user);
    c.addParam(QStringLiteral("Password=") + password);
    c.addParam(QStringLiteral("Database=") + database);
    c.addParam(QStringLiteral("ServerCharSet=WIN1252"));
    c.addParam(QStringLiteral("WireCrypt=") + kWireCrypt);
}

}  // namespace

// Checks run in order and the first reason found is returned, so " 'x' " is refused for its
// spaces, not for its quotes.
QString senhaRecusada(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("A senha não pode ficar vazia.");
    // Printable ASCII only: the server receives the password as UTF-8 at login but in the
    // connection's WIN1252 when the user is made, and only these characters are the same in both.
    for (const QChar c : password)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return QStringLiteral(
                "Use na senha apenas letras sem acento, números, espaços e "
                "sinais do teclado.");
    // tarvenil.conf drops the spaces around a value, and quotes around the whole of it.
    if (password.front() == u' ' || password.back() == u' ')
        return QStringLiteral("A senha não pode começar nem terminar com espaço.");
    // The size test lets a password that is a single quote character through, since its front and
    // back are the same character.
    if (password.size() > 1 && (password.front() == u'"' || password.front() == u'\'') &&
        password.back() == password.front())
        return QStringLiteral("A senha não pode começar e terminar com aspas.");
    return {};
}

QString perguntaSenha(const QString& prompt) {
    // Flushed because the prompt has no newline; it goes to stderr, leaving stdout for the
    // results.
    QTextStream(stderr) << prompt << Qt::flush;
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios old{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &old) == 0) {
        termios quiet = old;
        // Typed characters are hidden, but ECHONL still echoes the final newline, so later output
        // starts on a fresh line.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // Reads bytes up to a newline or end of input, keeping neither; end of input with nothing
    // typed gives an empty answer, which run treats as no password.
    for (int c; (c = std::getchar()) != EOF && c != '\n';)
        line.push_back(char(c));
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    else
        QTextStream(stderr) << u'\n';  // the answer is not echoed: the next prompt's line
    // A line ending in CR LF loses its CR, so a password typed on such input compares equal to one
    // typed on a terminal.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line);
}

// An unknown option, or one missing its value, stops the parse at once. The later checks report
// only the first one that fails; `p` is returned either way, so callers test `erro`.
PreparaServidor PreparaServidor::fromArguments(const QStringList& arguments, QString* erro) {
    PreparaServidor p;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--prepare-server") && i + 1 < arguments.size())
            p.location = arguments.at(++i);
        else if (a == QLatin1String("--user") && i + 1 < arguments.size())
            p.user = arguments.at(++i).toUpper();
        else if (a == QLatin1String("--change-password"))
            p.changePassword = true;
        else {
            *erro = QStringLiteral("Opção desconhecida ou incompleta: %1").arg(a);
            return p;
        }
    }
    // Trailing slashes go, but a lone "/" stays: "srv:/srv/tarvenil//" becomes
    // "srv:/srv/tarvenil".
    while (p.location.endsWith(u'/') && p.location.size() > 1)
        p.location.chop(1);
    const db::DatabaseLocation where = db::DatabaseLocation::parse(p.location);
    // The parsed location needs a server and an absolute path.
    if (where.server.isEmpty() || !where.path.startsWith(u'/'))
        *erro = QStringLiteral(
            "Indique o servidor e a pasta do banco de dados, como em "
            "192.168.0.2:/srv/tarvenil (ou 192.168.0.2/3050:/srv/tarvenil).");
    else if (!nomeValido(p.user))
        *erro = QStringLiteral(
            "O nome do usuário deve começar por uma letra e ter só letras, "
            "números, _ ou $ (até 31).");
    else if (p.user == QLatin1String("SYSDBA"))
        *erro = QStringLiteral("O usuário do programa não pode ser o administrador do servidor.");
    return p;
}

int PreparaServidor::run(const std::function<QString(const QString&)>& ask, QTextStream& out,
                         QTextStream& err) const {
    // An ISC_USER of "sysdba" is upper-cased to SYSDBA, matching how the server keeps names.
    const QString admin = qEnvironmentVariableIsEmpty("ISC_USER")
                              ? QStringLiteral("SYSDBA")
                              : qEnvironmentVariable("ISC_USER").toUpper();
    QString adminPassword = qEnvironmentVariable("ISC_PASSWORD");
    // Asked only when ISC_PASSWORD is empty; an empty answer then ends the run.
    if (adminPassword.isEmpty())
        adminPassword = ask(QStringLiteral("Senha do administrador do servidor (%1): ").arg(admin));
    if (adminPassword.isEmpty()) {
        err << "A senha do administrador do servidor não foi informada." << Qt::endl;
        return 1;
    }
    const QString password = ask(QStringLiteral("Senha do usuário %1: ").arg(user));
    if (const QString why = senhaRecusada(password); !why.isEmpty()) {
        err << why << Qt::endl;
        return 1;
    }
    // The confirmation is asked only after the first answer passed senhaRecusada.
    if (ask(QStringLiteral("Repita a senha: ")) != password) {
        err << "As senhas não são iguais." << Qt::endl;
        return 1;
    }

    const db::DatabaseLocation folder = db::DatabaseLocation::parse(location);
    db::DatabaseLocation database = folder;
    // The database file's name comes from TdmConexao, so the stations and this command look for
    // the same file.
    database.path = folder.path + u'/' + TdmConexao::databaseFileName();
    // On the server itself the file is seen; from elsewhere a database already there makes the
    // creation below fail, and is taken over only on the server.
    const bool existing = QFileInfo::exists(database.path);

    try {
        // The user is made through an attachment of the administrator: to the database that is
        // there, or to an empty one of its own, dropped afterwards.
        db::Connection c;
        db::DatabaseLocation scratch = folder;
        if (existing) {
            configuraAdmin(c, database.connectionString(), admin, adminPassword);
        } else {
            // The scratch name carries a random 32-bit number in base 36 (1295 gives "zz"), so
            // separate runs do not pick the same file.
            scratch.path = folder.path + QStringLiteral("/.tarvenil-preparo-%1.fdb")
                                             .arg(QRandomGenerator::global()->generate(), 0, 36);
            db::createEmptyDatabase(db::ClientLibrary::systemLibrary(), scratch.connectionString(),
                                    admin, adminPassword, kWireCrypt);
            configuraAdmin(c, scratch.connectionString(), admin, adminPassword);
        }
        try {
            // The user's name is compared through a parameter here; only the DDL below needs it
            // spliced in.
            const bool known = !c.query(QStringLiteral("SELECT 1 FROM sec$users WHERE "
                                                       "sec$user_name = :nome"),
                                        {{QStringLiteral("nome"), user}})
                                    .isEmpty();
            // An existing user is left alone unless --change-password was given; the scratch
            // database is dropped before returning.
            if (known && !changePassword) {
                err << "O usuário " << user
                    << " já existe neste servidor; nada foi mudado. Para dar a ele a senha "
                       "informada e continuar, repita o comando com --change-password."
                    << Qt::endl;
                if (!existing)
                    c.dropDatabase();
                return 1;
            }
            // DDL takes no parameters, so the name was checked by nomeValido and the password is
            // quoted by literal, giving, e.g., CREATE USER TARVENIL PASSWORD 'abc'.
            c.execute(QStringLiteral("%1 USER %2 PASSWORD %3")
                          .arg(known ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), user,
                               literal(password)));
            // Its own database, and the new file of every restore, are databases it creates.
            c.execute(QStringLiteral("GRANT CREATE DATABASE TO USER %1").arg(user));
            out << (known ? "A senha do usuário " : "Usuário ") << user
                << (known ? " foi trocada." : " criado.") << Qt::endl;
            // The existing database stays; the scratch one only carried the administrator's
            // attachment.
            if (existing)
                c.close();
            else
                c.dropDatabase();
        } catch (...) {
            if (!existing) {
                // A failed drop is swallowed so that the error that got here is the one rethrown
                // to the handlers below.
                try {
                    c.dropDatabase();
                } catch (...) {
                }
            }
            throw;
        }

        // Created with the user's own credentials, so the user is its owner.
        if (!existing) {
            db::createDatabase(db::ClientLibrary::systemLibrary(), database.connectionString(),
                               user, password, kWireCrypt);
            out << "Banco de dados criado em " << database.connectionString() << ", do usuário "
                << user << "." << Qt::endl;
        } else {
            db::Connection old;
            configuraAdmin(old, database.connectionString(), admin, adminPassword);
            // The owner is trimmed of the padding the name may carry.
            const QString owner = old.query(QStringLiteral("SELECT mon$owner FROM mon$database"))
                                      .text(0, 0)
                                      .trimmed();
            old.close();
            // Nothing to hand over when the user already owns the file.
            if (owner == user) {
                out << "O banco de dados " << database.connectionString()
                    << " já pertence ao usuário " << user << "." << Qt::endl;
            } else {
                // The user's service manager and the administrator's are both given to takeOver,
                // each with required encryption.
                db::ServiceManager mine(db::ClientLibrary::systemLibrary(), user, password);
                db::ServiceManager theirs(db::ClientLibrary::systemLibrary(), admin, adminPassword);
                mine.setWireCrypt(kWireCrypt);
                theirs.setWireCrypt(kWireCrypt);
                // The owner's name goes into a file name: only the characters of a plain one.
                QString tag = owner;
                // Any character outside a plain name becomes an underscore, so "SYS DBA" gives
                // "SYS_DBA".
                tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_$]")),
                            QStringLiteral("_"));
                // The old file is kept beside the database, named with its owner and the current
                // time down to the second.
                const QString kept =
                    database.path +
                    QStringLiteral(".%1-%2").arg(tag, QDateTime::currentDateTime().toString(
                                                          QStringLiteral("yyyyMMdd-HHmmss")));
                mine.takeOver(theirs, database, kept);
                out << "O banco de dados " << database.connectionString()
                    << " passou a pertencer ao usuário " << user
                    << ", com todos os dados. O arquivo antigo (de " << owner
                    << ") foi guardado, fora de uso, em " << kept
                    << "; apague-o depois de conferir o programa nas estações." << Qt::endl;
            }
        }
    } catch (const db::WireCryptRefused& e) {
        // Refused encryption gets a hint about the server's setting and the server's own text,
        // instead of the general message below.
        err << e.message() << " Ative a criptografia no servidor (WireCrypt = Required ou "
            << "Enabled no firebird.conf) e repita o comando.\n(" << e.serverText() << ")"
            << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << "Não foi possível preparar o servidor: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }

    // Printed only after success, with the location as given, less its trailing slashes.
    out << "\nNas estações, o arquivo Config.INI da pasta do programa:\n"
        << "[PASTA]\nPATH=" << location << "\n\n"
        << "e o arquivo tarvenil.conf da mesma pasta, seção [Banco]:\n"
        << "[Banco]\nUsuario=" << user << "\nSenha=(a senha escolhida para " << user << ")"
        << Qt::endl;
    return 0;
}

}  // namespace app
