#include "ui/textorecebido.h"

#include <QObject>
#include <QTimer>

#include "db/numeric.h"
#include "ui/messages.h"
#include "ui/ptbr.h"

namespace ui {

TextoRecebido recebeTexto(QString texto, bool maiusculas, bool umaLinha, qsizetype cabem) {
    if (umaLinha) {
        // A line break or a tab between two words becomes the blank between them.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar& c : texto)
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = u' ';
    }
    if (maiusculas)
        texto = texto.toUpper();
    TextoRecebido r{texto, texto.size()};
    if (cabem >= 0 && r.texto.size() > cabem) {
        r.texto.truncate(cabem);
        // Never half a surrogate pair at the cut.
        if (!r.texto.isEmpty() && r.texto.back().isHighSurrogate())
            r.texto.chop(1);
        r.cortado = true;
    }
    return r;
}

void avisaTextoCortado(QObject* campo, const TextoRecebido& recebido) {
    if (!recebido.cortado)
        return;
    const auto numero = [](qsizetype n) { return ptbr::formatNumber(db::Numeric{n, 0}, 0); };
    const QString texto = QStringLiteral(
                              "O texto colado tem %1 caracteres e só couberam %2 neste campo; o "
                              "restante foi deixado de fora.")
                              .arg(numero(recebido.recebidos), numero(recebido.texto.size()));
    // After the paste has finished: the field is in the middle of its edit now.
    QTimer::singleShot(0, campo, [texto] { informacao(texto); });
}

}  // namespace ui
