#pragma once

#include <QString>
#include <optional>

#include "db/numeric.h"

namespace db {
class RowSet;
}

namespace registros {

// A record picked by its code, in a lookup or by a code field: what the receiving screen needs,
// already typed, so it never looks the record up again from strings.
struct Escolha {
    qint64 id = 0;
    QString codigo;     // as stored
    QString descricao;  // the description, or the name of a person or a work
    QString unidade;
    db::Numeric valor;  // the registered unit value
    bool inativo = false;
    QString responsavel, fone;  // works only
};

// The pick in row `row` of a result: ID, CODIGO, DESCRICAO or NOME, UNIDADE, VALOR, AI,
// RESPONSAVEL and FONE, each where the result has it.
Escolha escolhaDe(const db::RowSet& rows, int row);

}  // namespace registros
