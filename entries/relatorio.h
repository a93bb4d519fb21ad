#pragma once

#include <QDateTime>

#include "db/dataset.h"
#include "report/documento.h"

namespace lancamentos {

// What the report takes from the entries screen and the database, already as texts.
struct DadosDoRelatorio {
    QString cabec1, cabec2;
    QString codObra, nomeObra, codCli, nomeCli, respObra, foneObra;
    QString totalMateriais, totalServicos, total;
    QString filtroMateriais, filtroServicos;
};

// A field of an entries list as the lists and the report show it: dd/mm/yyyy, 1.234,500,
// R$ 1.234,56, texts as stored.
QString textoDoCampo(const QString& campo, const QVariant& valor);

// The template: its bands and objects, the texts the program fills holding their own names.
relatorio::Documento modeloDeLancamentos();

// "Lançamentos de Obra": the template with its texts filled, the page header, the material and the
// service entries as the two lists show them (their filters applied), and the totals, laid out on
// pages.
relatorio::Documento relatorioDeLancamentos(const DadosDoRelatorio& dados,
                                            const db::DataSet& materiais,
                                            const db::DataSet& servicos, const QDateTime& quando);

}  // namespace lancamentos
