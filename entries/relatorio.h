#pragma once

#include <QDateTime>

#include "db/dataset.h"
#include "report/documento.h"
#include "utilities/fcabec.h"

namespace lancamentos {

// The company's two header lines and logo and the work, as the page header of every report on a
// work shows them. Without a work code, a report on no one work (a summary of works): the page
// header has the company's part only.
struct CabecalhoDaObra {
    QString cabec1, cabec2;
    QString codObra, nomeObra, codCli, nomeCli, respObra, foneObra;
    QImage logotipo;  // the company's; null without one
};

class ObraAberta;

// The page header of the open work: the company's lines and logo (`linhas`, as the header
// settings keep them), the work, and its client as the database has it now.
CabecalhoDaObra cabecalhoDaObra(const ObraAberta& aberta,
                                const utilitarios::CabecalhoDosRelatorios& linhas);
// The company's part alone, for a report on no one work.
CabecalhoDaObra cabecalhoDaEmpresa(const utilitarios::CabecalhoDosRelatorios& linhas);

// The page header of every report on a work: the company's logo and two lines, the report's
// title (centred, `larguraDoTitulo` wide), the run's date, time and page, the work and its
// client (`comObra`), across `largura` mm between the margins (196 on portrait Letter).
relatorio::Banda bandaDoCabecalho(const QString& titulo, double larguraDoTitulo,
                                  bool comObra = true, double largura = 196.0);
// Its texts and logo, and the run's date and time.
void preencheCabecalho(relatorio::Documento& d, const CabecalhoDaObra& o, const QDateTime& quando);
// Both at once, for a new report: the page header under the document's title goes first among
// its bands, filled. With or without the work's lines as `o` has a work or not.
//     d.bandas = {...the report's own bands...};
//     lancamentos::poeCabecalho(d, lancamentos::cabecalhoDaObra(aberta, dmCabec.linhas()), agora);
void poeCabecalho(relatorio::Documento& d, const CabecalhoDaObra& o, const QDateTime& quando);

// A field of an entries list as the lists and the report show it: dd/mm/yyyy, 1.234,500,
// R$ 1.234,56, texts as stored.
QString textoDoCampo(const QString& campo, const QVariant& valor);
// A figure as the lists and the report print it, after its label.
QString textoDoValor(const relatorio::Valor& valor);
// What such a field stands for on paper: DATA a date, QUANT a quantity, VALOR and TOTAL money,
// anything else a text.
relatorio::Valor valorDoCampo(const QString& campo, const QVariant& valor);
// A list's rows as a report's data source: each field as textoDoCampo prints it and with what
// it stands for.
relatorio::FonteDeDados fonteDaLista(const QString& nome, const db::RowSet& linhas);
relatorio::FonteDeDados fonteDaLista(const QString& nome, const db::DataSet& lista);
// The same as a grid column's formatter.
std::function<QString(const QVariant&)> formatoDoCampo(const QString& campo);

// The template: its bands and objects, the texts the program fills holding their own names.
relatorio::Documento modeloDeLancamentos();

// "Lançamentos de Obra" of the open work: the template with its texts filled, the page header,
// the material and the service entries as the two lists show them with a line for each filter in
// force, and the totals, laid out on pages.
relatorio::Documento relatorioDeLancamentos(const ObraAberta& aberta,
                                            const CabecalhoDaObra& cabecalho,
                                            const QDateTime& quando);

}  // namespace lancamentos
