#pragma once

#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace ui {

// A write of the program: `write` runs in a transaction of its own (begin, statements, commit).
// On any error the transaction is rolled back and the warning `mensagem` is shown with the
// error's own text after "Mensagem de erro:  ". True when committed. Nothing is retried.
bool grava(db::Connection& connection, const QString& mensagem, const std::function<void()>& write);

// Said when another station changed a record after this one read it: nothing was stored, and
// the screen shows what is stored now.
const QString& mudouEmOutraEstacao();

}  // namespace ui
