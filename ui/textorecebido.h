#pragma once

#include <QString>

class QObject;

namespace ui {

// Text that comes into a field whole (pasted or dropped) follows the rules typing follows: one
// line where the field has one line, capitals where it has capitals, and no more than fits.
struct TextoRecebido {
    QString texto;         // what goes in
    qsizetype recebidos;   // characters that came, after the line rule
    bool cortado = false;  // the end did not fit and was left out
};

// `cabem` is the room left in the field (negative: no limit).
TextoRecebido recebeTexto(QString texto, bool maiusculas, bool umaLinha, qsizetype cabem);

// Tells the user, once the paste is over, that the end of the text was left out.
void avisaTextoCortado(QObject* campo, const TextoRecebido& recebido);

}  // namespace ui
