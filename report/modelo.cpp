/*
 * Builds template objects. texto fills every field of a text in one call, linha makes a
 * zero-height rule, and centrado makes a text flagged to sit in the page's middle. titulos and
 * camposDaLinha turn a table's Coluna list into a title row and a row of [campo] placeholders for
 * the data source.
 */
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
    // linha("n", 10, 200, 5) gives the rectangle (10, 5, 190, 0).
    o.mm = QRectF(x1, y, x2 - x1, 0);
    return o;
}

Objeto centrado(const QString& nome, double y, double w, double h, const QString& t, Fonte f) {
    // Left is 0 because centradoNaPagina has its left set when the page is laid out.
    Objeto o = texto(nome, 0, y, w, h, t, f, Qt::AlignHCenter);
    o.centradoNaPagina = true;
    return o;
}

const Coluna* colunaDe(const QList<Coluna>& colunas, const char* campo) {
    // qstrcmp compares the characters, not the pointers; the first matching column wins.
    for (const Coluna& c : colunas)
        if (qstrcmp(c.campo, campo) == 0)
            return &c;
    return nullptr;
}

QList<Objeto> titulos(const QList<Coluna>& colunas, double y, Fonte f) {
    QList<Objeto> out;
    for (const Coluna& c : colunas)
        out << texto(QStringLiteral("Titulo") + QLatin1String(c.campo), c.x, y, c.w, 4.0,
                     QString::fromUtf8(c.titulo), f, c.alinhamento());
    return out;
}

QList<Objeto> camposDaLinha(const QList<Coluna>& colunas, const QString& fonte, double y, double h,
                            Fonte f) {
    QList<Objeto> out;
    for (const Coluna& c : colunas)
        out << texto(fonte + QLatin1String(c.campo), c.x, y, c.w, h,
                     QStringLiteral("[%1]").arg(QLatin1String(c.campo)), f, c.alinhamento());
    return out;
}

}  // namespace relatorio
