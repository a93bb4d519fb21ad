#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace app {

// `tarvenil --prepare-server SERVER:FOLDER [--user NAME] [--change-password]`: makes a Firebird
// server ready for the program's stations. As the server's administrator (ISC_USER, SYSDBA by
// default, with ISC_PASSWORD or the password asked), it makes the program's own user (TARVENIL
// by default) and lets it create databases (its own, and the new file of a restore); then, as
// that user, it creates the database in FOLDER, or takes over the one there (made by the
// administrator in an older installation) so that the user owns it. Encryption of the wire is
// required throughout. Prints what the stations' Config.INI and tarvenil.conf hold.
struct PreparaServidor {
    QString location;  // "server:/folder" or "server/port:/folder"
    QString user = QStringLiteral("TARVENIL");
    bool changePassword = false;  // an existing user gets the new password instead of a refusal

    // Reads the options that follow --prepare-server; gives the error in `erro`.
    static PreparaServidor fromArguments(const QStringList& arguments, QString* erro);

    // The passwords are asked through `ask` (prompt in, answer out; see perguntaSenha).
    // Gives the exit status; what went wrong goes to `err`.
    int run(const std::function<QString(const QString&)>& ask, QTextStream& out,
            QTextStream& err) const;
};

// Asks on the terminal without echo; from standard input, a line, when it is not a terminal.
QString perguntaSenha(const QString& prompt);

// Why a password cannot be the program's (it has to survive tarvenil.conf and reach the server
// unchanged); empty when it can.
QString senhaRecusada(const QString& password);

}  // namespace app
