#pragma once

// The bare side of the comparisons: statements run with nothing but Firebird's OO API on the
// program's own attachment, each prepared once and kept (as the program's connection keeps its
// own), each run in a read-committed transaction of its own, every row fetched
// into one message buffer (and, when asked, kept packed in memory).
#include <QDate>
#include <QString>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace db {
class Connection;
}

namespace bruto {

using Valor = std::variant<qint64, QDate, QString>;

// A statement as the program writes it, with its named parameters (":idobra") and their values.
struct Instrucao {
    QString sql;
    std::vector<std::pair<QString, Valor>> params = {};
};
using Lote = std::vector<Instrucao>;

// Rows kept as a hand-written fetcher would keep them: one arena of packed rows (a null flag
// per column, then its bytes; a VARCHAR only as long as its text) and where each row starts.
struct Guardadas {
    std::vector<char> bytes;
    std::vector<std::uint32_t> inicio;
    void limpa() {
        std::vector<char>().swap(bytes);
        std::vector<std::uint32_t>().swap(inicio);
    }
};

// Runs `i` and fetches every row; the rows fetched. With `guarda`, each row is appended to it.
int busca(db::Connection& c, const Instrucao& i, Guardadas* guarda = nullptr);
// Every statement of `lote` in its order; the rows fetched in all.
int busca(db::Connection& c, const Lote& lote, Guardadas* guarda = nullptr);

// The statements kept prepared for this attachment, let go: before it closes.
void solta(db::Connection& c);

// A NUMERIC column summed over its rows, as its scaled integer (the lists' "total").
qint64 soma(db::Connection& c, const Instrucao& i, int coluna);

// What the engine has read for this attachment so far (records read in sequence and by index):
// two operations that run the same statements read the same number of records.
qint64 registrosLidos(db::Connection& c);

// PSQL that names its variables with a colon (EXECUTE BLOCK), run and committed as it is.
void executa(db::Connection& c, const QString& sql);

}  // namespace bruto
