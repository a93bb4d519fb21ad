#pragma once

#include <QString>

namespace registros {

// How a register writes its codes.
enum class RegraCodigo {
    SeisDigitos,  // read as a whole number, written with six digits and leading zeros
    Material,     // up to 15 characters, blanks removed at both ends and put in front up to 15
};

// The width of the code column: 6 or 15 characters. A longer code (1000000 after 999999)
// belongs to no record, and the database refuses to store it.
int larguraDoCodigo(RegraCodigo regra);
// The code as stored and searched: "12" -> "000012"; " ABC " -> twelve blanks and "ABC".
QString formaDoCodigo(RegraCodigo regra, const QString& digitado);
// The search text of a list in code mode: zeros in front up to six characters (an empty text
// gives "000000"), or the material code form.
QString filtroDeCodigo(RegraCodigo regra, const QString& digitado);
// The code after the highest one in use; "000001" when there is none.
QString proximoCodigo(const QString& maior);

}  // namespace registros
