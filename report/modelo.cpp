#include "report/modelo.h"

namespace relatorio {

Objeto texto(const QString& nome, double x, double y, double w, double h, const QString& t, Fonte f,
             Qt::Alignment a, bool quebra) {
    Objeto o;
    o.nome = nome;
    o.mm = QRectF(x, y, w, h);
    o.texto = t;
    o.fonte = f;
    o.alinhamento = a;
    o.quebra = quebra;
    return o;
}

Objeto linha(const QString& nome, double x1, double x2, double y) {
    Objeto o;
    o.nome = nome;
    o.tipo = Objeto::Tipo::Linha;
    o.mm = QRectF(x1, y, x2 - x1, 0);
    return o;
}

Objeto centrado(const QString& nome, double y, double w, double h, const QString& t, Fonte f) {
    Objeto o = texto(nome, 0, y, w, h, t, f, Qt::AlignHCenter);
    o.centradoNaPagina = true;
    return o;
}

}  // namespace relatorio
