#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace utilitarios {

// The program's settings kept in the database: whether new versions are shown at the session's
// start (the one row of `config`) and the version of the program the database was last used with
// (the one row of `versao`). Each write runs in a transaction of its own and makes the row when
// there is none, so a write never succeeds without storing anything.
class TdmConfig {
  public:
    explicit TdmConfig(db::Connection& c) : c_(c) {}

    // "S" or "N" as stored; none without a row.
    std::optional<QString> mostrarNovasVersoes();
    void defineMostrarNovasVersoes(const QString& valor);

    // As stored, trimmed; none without a row.
    std::optional<QString> versao();
    void defineVersao(const QString& versao);

  private:
    db::Connection& c_;
};

}  // namespace utilitarios
