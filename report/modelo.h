#pragma once

#include <QList>

#include "report/documento.h"

// What the templates of the program's reports are built from: texts, rules and titles placed in
// millimetres from the band's left margin and top, and the fonts the reports print in.
namespace relatorio {

Objeto texto(const QString& nome, double x, double y, double w, double h, const QString& t, Fonte f,
             Qt::Alignment a = Qt::AlignLeft, bool quebra = false);
// A horizontal rule from x1 to x2.
Objeto linha(const QString& nome, double x1, double x2, double y);
// A text centred on the page's width.
Objeto centrado(const QString& nome, double y, double w, double h, const QString& t, Fonte f);

// A column of a table report: the data source's field, its title, its left and width in mm,
// figures right-aligned.
struct Coluna {
    const char* campo;
    const char* titulo;
    double x, w;
    bool direita;

    Qt::Alignment alinhamento() const { return direita ? Qt::AlignRight : Qt::AlignLeft; }
};
// The column of `campo` among `colunas`; none when it is not there.
const Coluna* colunaDe(const QList<Coluna>& colunas, const char* campo);
// The columns' titles, in bold at `y`.
QList<Objeto> titulos(const QList<Coluna>& colunas, double y, Fonte f);
// A line of `fonte`'s rows: each column's field at `y`, `h` high.
QList<Objeto> camposDaLinha(const QList<Coluna>& colunas, const QString& fonte, double y, double h,
                            Fonte f);

inline const Fonte kT8{QStringLiteral("Tahoma"), 8, false};
inline const Fonte kT8b{QStringLiteral("Tahoma"), 8, true};
inline const Fonte kT9{QStringLiteral("Tahoma"), 9, false};
inline const Fonte kT9b{QStringLiteral("Tahoma"), 9, true};
inline const Fonte kT10b{QStringLiteral("Tahoma"), 10, true};
inline const Fonte kA10b{QStringLiteral("Arial"), 10, true};
inline const Fonte kA12b{QStringLiteral("Arial"), 12, true};

}  // namespace relatorio
