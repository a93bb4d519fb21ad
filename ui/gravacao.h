#pragma once

#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace ui {

// Runs `acao`, a write or what leads to one. On any error but a silent abort (which goes on) the
// warning `mensagem` is shown with the error's own text (the database's, for a database error)
// after "Mensagem de erro:  ", and false is returned.
bool tenta(const QString& mensagem, const std::function<void()>& acao);

// A write of the program: `write` runs in a transaction of its own (begin, statements, commit).
// On any error the transaction is rolled back and the warning `mensagem` is shown with the
// error's own text after "Mensagem de erro:  ". True when committed. Nothing is retried.
bool grava(db::Connection& connection, const QString& mensagem, const std::function<void()>& write);

// Said when another station changed a record after this one read it: nothing was stored, and
// the screen shows what is stored now.
const QString& mudouEmOutraEstacao();

}  // namespace ui
