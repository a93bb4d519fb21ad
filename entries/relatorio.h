#pragma once

#include <QDateTime>

#include <QImage>

#include "db/dataset.h"
#include "entries/prestacao.h"
#include "report/documento.h"

namespace lancamentos {

// The company's two header lines and the work, as the page header of every report on a work
// shows them.
struct CabecalhoDaObra {
    QString cabec1, cabec2;
    QString codObra, nomeObra, codCli, nomeCli, respObra, foneObra;
};

// What the report takes from the entries screen and the database, already as texts.
struct DadosDoRelatorio : CabecalhoDaObra {
    QString totalMateriais, totalServicos, total;
    QString filtroMateriais, filtroServicos;
};

// A field of an entries list as the lists and the report show it: dd/mm/yyyy, 1.234,500,
// R$ 1.234,56, texts as stored.
QString textoDoCampo(const QString& campo, const QVariant& valor);
// The same as a grid column's formatter.
std::function<QString(const QVariant&)> formatoDoCampo(const QString& campo);

// The template: its bands and objects, the texts the program fills holding their own names.
relatorio::Documento modeloDeLancamentos();

// "Lançamentos de Obra": the template with its texts filled, the page header, the material and the
// service entries as the two lists show them (their filters applied), and the totals, laid out on
// pages.
relatorio::Documento relatorioDeLancamentos(const DadosDoRelatorio& dados,
                                            const db::DataSet& materiais,
                                            const db::DataSet& servicos, const QDateTime& quando);

// What the statement of a work prints: the work, the period (an invalid date leaves its side
// open), the figures, the payments of the period (DATA, VALOR, OBS) and the cost chart.
struct DadosDaPrestacao {
    CabecalhoDaObra obra;
    QDate inicio, fim;
    Prestacao valores;
    db::RowSet pagamentos;
    QImage grafico;
};

// How the statement names a period: "01/03/2024 a 31/03/2024", "a partir de 01/03/2024",
// "até 31/03/2024", "todo o período".
QString descricaoDoPeriodo(const QDate& inicio, const QDate& fim);

// "Prestação de Contas": the page header of the entries report under its own title, the
// period and the figures, the payments received, and the cost chart, laid out on pages.
relatorio::Documento relatorioDePrestacao(const DadosDaPrestacao& dados, const QDateTime& quando);

}  // namespace lancamentos
