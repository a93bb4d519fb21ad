#include "entries/relatorio.h"

#include <QFontMetricsF>

#include "entries/obraaberta.h"
#include "entries/tdmlancamentosobras.h"
#include "report/modelo.h"
#include "ui/ptbr.h"

namespace lancamentos {

QString textoDoValor(const relatorio::Valor& v) {
    using Tipo = relatorio::Valor::Tipo;
    switch (v.tipo) {
        case Tipo::Data:
            return v.rotulo + ptbr::formatDate(v.data);
        case Tipo::Quantidade:
            return v.rotulo + ptbr::formatNumber(v.numero, 3);
        case Tipo::Dinheiro:
            return v.rotulo + ptbr::formatCurrency(v.numero, 2);
        case Tipo::Texto:
            break;
    }
    return v.rotulo;
}

QString textoDoCampo(const QString& campo, const QVariant& valor) {
    const relatorio::Valor v = valorDoCampo(campo, valor);
    return v.tipo == relatorio::Valor::Tipo::Texto ? valor.toString() : textoDoValor(v);
}

relatorio::Valor valorDoCampo(const QString& campo, const QVariant& valor) {
    if (!valor.isValid())
        return {};
    if (campo == u"DATA")
        return relatorio::Valor::emData(valor.toDate());
    if (campo == u"QUANT")
        return relatorio::Valor::quantidade(valor.value<db::Numeric>());
    if (campo == u"VALOR" || campo == u"TOTAL")
        return relatorio::Valor::dinheiro(valor.value<db::Numeric>());
    return {};
}

namespace {

// The rows `linhas` points at (a list, or rows of its own) as a data source.
template <class Linhas>
relatorio::FonteDeDados fonte(const QString& nome, Linhas linhas) {
    const auto celula = [linhas](int linha, const QString& campo) {
        const int col = linhas->columnIndex(campo);
        return col < 0 ? QVariant() : linhas->value(linha, col);
    };
    return {nome, [linhas] { return linhas->rowCount(); },
            [celula](int linha, const QString& campo) {
                return textoDoCampo(campo, celula(linha, campo));
            },
            [celula](int linha, const QString& campo) {
                return valorDoCampo(campo, celula(linha, campo));
            }};
}

}  // namespace

relatorio::FonteDeDados fonteDaLista(const QString& nome, const db::DataSet& lista) {
    return fonte(nome, &lista);
}

relatorio::FonteDeDados fonteDaLista(const QString& nome, const db::RowSet& linhas) {
    // A copy: the rows live as long as the document.
    return fonte(nome, std::make_shared<const db::RowSet>(linhas));
}

std::function<QString(const QVariant&)> formatoDoCampo(const QString& campo) {
    return [campo](const QVariant& v) { return textoDoCampo(campo, v); };
}

namespace {

using relatorio::Banda;
using relatorio::Objeto;
using namespace relatorio;  // the template's builders and fonts

const Qt::Alignment kDireita = Qt::AlignRight;

}  // namespace

Banda bandaDoCabecalho(const QString& titulo, double larguraDoTitulo, bool comObra,
                       double largura) {
    Banda b{QStringLiteral("PageHeader1"), Banda::Tipo::CabecalhoDePagina, 41.0, {}};
    const double terco = largura / 3;
    b.objetos = {
        texto("lbCabec1", 0.5, 0, largura - 1.1, 5.8, "lbCabec1", kA12b, Qt::AlignHCenter),
        texto("lbCabec2", 0.5, 6.0, largura - 1.1, 5.8, "lbCabec2", kA12b, Qt::AlignHCenter),
        linha("Line4", 0, terco, 12.0),
        linha("Line5", terco, 2 * terco, 12.0),
        linha("Line6", 2 * terco, largura, 12.0),
        centrado("Memo1", 13.0, larguraDoTitulo, 5.8, titulo, kA12b),
        texto("SysMemo1", 0, 20.0, 19.0, 4.0, "[DATE]", kT8b),
        texto("SysMemo2", 19.0, 20.0, 15.0, 4.0, "[TIME]", kT8b),
        texto("SysMemo3", largura - 36.1, 20.0, 34.0, 4.0, "Página: [PAGE#] de [TOTALPAGES#]",
              kT8b, kDireita),
    };
    if (!comObra) {
        b.altura = 25.0;
        return b;
    }
    b.objetos << QList<Objeto>{
        // The material note object of the template lies in the right margin: not drawn.
        texto("lbObra", 0, 26.0, 10.0, 4.5, "Obra:", kT9b),
        texto("lbCodObra", 10.0, 26.0, 11.0, 4.5, "lbCodObra", kT9),  // up to the "/"
        texto("Memo7", 21.0, 26.0, 3.0, 4.5, "/", kT9b),
        texto("lbNomeObra", 24.0, 26.0, 127.0, 4.5, "lbNomeObra", kT9),
        texto("Memo8", 0, 31.0, 14.0, 4.5, "Cliente:", kT9b),
        texto("lbCodCli", 14.0, 31.0, 12.0, 4.5, "lbCodCli", kT9),
        texto("Memo10", 26.0, 31.0, 3.0, 4.5, "/", kT9b),
        texto("lbNomeCli", 29.0, 31.0, 127.0, 4.5, "lbNomeCli", kT9),
        texto("Memo9", 0, 36.0, 23.0, 4.5, "Responsável:", kT9b),
        // A name of 50 letters takes up to 127 mm like the work's and the client's; a telephone
        // of 15 characters 27.
        texto("lbRespObra", 24.0, 36.0, 127.0, 4.5, "lbRespObra", kT9),
        texto("Memo12", 152.0, 36.0, 16.0, 4.5, "Telefone:", kT9b),
        texto("lbFoneObra", 168.0, 36.0, 28.0, 4.5, "lbFoneObra", kT9),
    };
    return b;
}

namespace {

Banda cabecalhoDeMateriais() {
    Banda b{QStringLiteral("Header1"), Banda::Tipo::Cabecalho, 13.0, {}, 0};
    b.objetos = {
        linha("Line1", 0, 196.0, 0),
        centrado("Memo2", 0, 70.0, 4.5, QStringLiteral("Lançamentos de Materiais"), kT10b),
        texto("lbFiltroMateriais", 0, 4.0, 196.0, 4.0, "lbFiltroMateriais", kT8b),
        texto("Memo3", 0, 8.0, 15.0, 4.0, "Data", kT8b),
        texto("Memo4", 15.0, 8.0, 23.0, 4.0, "Cód.Mat.", kT8b, kDireita),
        texto("Memo5", 38.0, 8.0, 82.0, 4.0, "Descrição do Material", kT8b),
        texto("Memo6", 120.0, 8.0, 9.0, 4.0, "Unid.", kT8b),
        texto("Memo11", 129.0, 8.0, 17.9, 4.0, "Quantidade", kT8b, kDireita),
        texto("Memo13", 150.0, 8.0, 17.9, 4.0, "V.Unitário", kT8b, kDireita),
        texto("Memo14", 173.0, 8.0, 23.0, 4.0, "Valor Total", kT8b, kDireita),
        linha("Line7", 0, 197.0, 12.0),
    };
    return b;
}

Banda linhaDeMaterial() {
    Banda b{QStringLiteral("MasterData1"), Banda::Tipo::Dados, 4.0, {}, 0};
    b.objetos = {
        // The date needs 15 mm, a code of 15 characters 22 (the description gives it 5 mm).
        texto("frxDBDataset1DATA", -1.0, 0, 16.0, 3.5, "[DATA]", kT8),
        // Right-aligned under its right-aligned title, as the screen's list shows it.
        texto("frxDBDataset1CODIGO", 15.0, 0, 23.0, 3.5, "[CODIGO]", kT8, kDireita),
        texto("frxDBDataset1DESCRICAO", 38.0, 0, 82.0, 3.5, "[DESCRICAO]", kT8),
        texto("frxDBDataset1UNIDADE", 120.0, 0, 6.0, 5.0, "[UNIDADE]", kT8),
        // Ends where the unit value starts (the template overlapped them by 1 mm).
        texto("frxDBDataset1QUANT", 125.9, 0, 21.0, 3.5, "[QUANT]", kT8, kDireita),
        texto("frxDBDataset1VALOR", 146.9, 0, 21.0, 3.5, "[VALOR]", kT8, kDireita),
        texto("frxDBDataset1TOTAL", 167.9, 0, 28.0, 5.0, "[TOTAL]", kT8, kDireita),
    };
    return b;
}

Banda cabecalhoDeServicos() {
    Banda b{QStringLiteral("Header2"), Banda::Tipo::Cabecalho, 19.0, {}, 1};
    b.objetos = {
        linha("Line8", 0, 196.0, 0),
        centrado("Memo15", 0, 70.0, 4.5, QStringLiteral("Lançamentos de Serviços"), kT10b),
        texto("lbFiltroServicos", -1.0, 5.0, 196.0, 4.0, "lbFiltroServicos", kT8b),
        texto("Memo16", -1.0, 9.0, 17.0, 4.0, "Data", kT8b),
        texto("Memo17", 16.0, 9.0, 13.0, 4.0, "C.Serv.", kT8b),
        texto("Memo18", 29.0, 9.0, 90.0, 4.0, "Descrição do Serviço", kT8b),
        texto("Memo19", 119.0, 9.0, 9.0, 4.0, "Unid.", kT8b),
        texto("Memo20", 129.0, 9.0, 18.0, 4.0, "Quantidade", kT8b, kDireita),
        texto("Memo21", 150.0, 9.0, 18.0, 4.0, "V.Unitário", kT8b, kDireita),
        texto("Memo22", 173.0, 9.0, 23.0, 4.0, "Valor Total", kT8b, kDireita),
        texto("Memo23", -1.0, 14.0, 17.0, 4.0, "Cód.Prest.", kT8b),
        texto("Memo24", 16.0, 14.0, 106.0, 4.0, "Nome do Prestador de Serviço", kT8b),
        linha("Line3", -1.0, 196.0, 18.0),
    };
    return b;
}

Banda linhaDeServico() {
    Banda b{QStringLiteral("MasterData2"), Banda::Tipo::Dados, 6.7, {}, 1};
    b.objetos = {
        texto("frxDBDataset2DATA", -1.0, 0, 17.0, 3.5, "[DATA]", kT8),
        texto("frxDBDataset2CODIGO", 16.0, 0, 13.0, 3.5, "[CODIGO]", kT8),
        // Down to the provider's line, which it ran into when wrapped.
        texto("frxDBDataset2DESCRICAO", 29.0, 0, 91.0, 3.2, "[DESCRICAO]", kT8, Qt::AlignLeft,
              true),
        texto("frxDBDataset2UNIDADE", 120.0, 0, 6.0, 3.5, "[UNIDADE]", kT8),
        texto("frxDBDataset2QUANT", 126.0, 0, 21.0, 3.5, "[QUANT]", kT8, kDireita),
        texto("frxDBDataset2VALOR", 147.0, 0, 21.0, 3.5, "[VALOR]", kT8, kDireita),
        texto("frxDBDataset2TOTAL", 168.0, 0, 28.0, 3.5, "[TOTAL]", kT8, kDireita),
        texto("frxDBDataset2CODIGOPRESTADOR", -1.0, 3.2, 13.0, 3.5, "[CODIGOPRESTADOR]", kT8),
        texto("frxDBDataset2NOME", 16.0, 3.2, 106.0, 3.5, "[NOME]", kT8),
    };
    return b;
}

Banda sumario() {
    Banda b{QStringLiteral("ReportSummary1"), Banda::Tipo::Sumario, 15.0, {}};
    // The three lines end where the template ends them (195.9); they start further left than
    // its 112.9, so that "Valor total de materiais + serviços:R$ 1.234.567,89" is never cut.
    b.objetos = {
        linha("Line2", 0, 196.0, 0),
        texto("lbTotalMateriais", 60.0, 0, 135.9, 5.0, "lbTotalMateriais", kA10b, kDireita),
        texto("lbTotalServicos", 60.0, 5.0, 135.9, 5.0, "lbTotalServicos", kA10b, kDireita),
        texto("lbTotal", 60.0, 10.0, 135.9, 5.0, "lbTotal", kA10b, kDireita),
    };
    return b;
}

}  // namespace

namespace {

// A text's width at its size on paper, in mm: the fonts are laid out unhinted, so widths follow
// the size and any fine device measures what paper gets.
double larguraNoPapel(const QString& texto, const Fonte& fonte) {
    constexpr int kDpi = 1200;
    QImage medida(1, 1, QImage::Format_Mono);
    medida.setDotsPerMeterX(qRound(kDpi / 0.0254));
    medida.setDotsPerMeterY(qRound(kDpi / 0.0254));
    return QFontMetricsF(fonte.qfont(), &medida).horizontalAdvance(texto) * 25.4 / kDpi;
}

// The logo at the left of the company's lines, as large as the room above the rule allows
// (11.5 mm high, 40 mm wide at most), proportions kept, and smaller when a line needs the room:
// the lines come first and always print whole, at three quarters of their size at least (the
// painter makes a text that does not fit smaller, and cuts it below 70 %). Each line stays
// centred on the page when it fits between the logo and its mirror on the right; a longer one
// is centred in the room right of the logo.
void poeLogotipo(Banda& b, const QImage& logotipo, const CabecalhoDaObra& o) {
    constexpr double kAltura = 11.5, kMaisLargo = 40.0, kFolga = 2.0;
    double kLargura = 196.0;  // the page's, where the rule under the header ends
    for (const Objeto& t : b.objetos)
        if (t.nome == u"Line6")
            kLargura = t.mm.right();
    const double kDireita = kLargura - 0.5;  // where the lines' boxes end without a logo
    double maisLonga = 0;
    for (const QString* l : {&o.cabec1, &o.cabec2})
        maisLonga = std::max(maisLonga, larguraNoPapel(l->trimmed(), kA12b));
    // The painter keeps half a millimetre from each side of a box.
    // A little more than that: the painter's steps to the size that fits land just below it.
    const double sobra = kDireita - (maisLonga * 0.78 + 1.0) - kFolga;
    if (sobra < 1.0)
        return;  // no room left for a logo worth printing
    const QSizeF s = QSizeF(logotipo.size())
                         .scaled(QSizeF(std::min(kMaisLargo, sobra), kAltura), Qt::KeepAspectRatio);
    Objeto figura;
    figura.nome = QStringLiteral("imgLogotipo");
    figura.tipo = Objeto::Tipo::Figura;
    figura.mm = QRectF(0, (kAltura - s.height()) / 2, s.width(), s.height());
    figura.figura = logotipo;
    b.objetos.prepend(figura);
    const double livre = s.width() + kFolga;
    for (Objeto& t : b.objetos) {
        const QString* linha = t.nome == u"lbCabec1"   ? &o.cabec1
                               : t.nome == u"lbCabec2" ? &o.cabec2
                                                       : nullptr;
        if (!linha)
            continue;
        const double centrada = kLargura - 2 * livre;
        if (larguraNoPapel(linha->trimmed(), t.fonte) + 1.0 <= centrada)
            t.mm = QRectF(livre, t.mm.top(), centrada, t.mm.height());
        else
            t.mm = QRectF(livre, t.mm.top(), kDireita - livre, t.mm.height());
    }
}

}  // namespace

void preencheCabecalho(relatorio::Documento& d, const CabecalhoDaObra& o, const QDateTime& quando) {
    const std::pair<const char*, QString> textos[] = {
        {"lbCabec1", o.cabec1.trimmed()}, {"lbCabec2", o.cabec2.trimmed()},
        {"lbCodObra", o.codObra},         {"lbNomeObra", o.nomeObra},
        {"lbCodCli", o.codCli},           {"lbNomeCli", o.nomeCli},
        {"lbRespObra", o.respObra},       {"lbFoneObra", o.foneObra},
    };
    for (const auto& [nome, texto] : textos)
        d.defineTexto(QLatin1String(nome), texto);
    if (!o.logotipo.isNull())
        for (Banda& b : d.bandas)
            if (b.tipo == Banda::Tipo::CabecalhoDePagina &&
                !d.defineFigura(QStringLiteral("imgLogotipo"), o.logotipo))
                poeLogotipo(b, o.logotipo, o);
    d.data = ptbr::formatDate(quando.date());
    d.hora = quando.time().toString(QStringLiteral("HH:mm:ss"));  // hh:mm:ss, no time zone
}

void poeCabecalho(relatorio::Documento& d, const CabecalhoDaObra& o, const QDateTime& quando) {
    // The title is centred in a box as wide as the date and the page number leave it.
    d.bandas.prepend(bandaDoCabecalho(d.titulo, 120.0, !o.codObra.isEmpty()));
    preencheCabecalho(d, o, quando);
}

relatorio::Documento modeloDeLancamentos() {
    relatorio::Documento d;
    d.titulo = QStringLiteral("Lançamentos de Obra");
    d.bandas = {bandaDoCabecalho(d.titulo, 46.9),
                cabecalhoDeMateriais(),
                linhaDeMaterial(),
                cabecalhoDeServicos(),
                linhaDeServico(),
                sumario()};
    return d;
}

CabecalhoDaObra cabecalhoDaEmpresa(const utilitarios::CabecalhoDosRelatorios& linhas) {
    CabecalhoDaObra d;
    d.cabec1 = linhas.cabec1;
    d.cabec2 = linhas.cabec2;
    d.logotipo = linhas.imagem();
    return d;
}

CabecalhoDaObra cabecalhoDaObra(const ObraAberta& aberta,
                                const utilitarios::CabecalhoDosRelatorios& linhas) {
    CabecalhoDaObra d = cabecalhoDaEmpresa(linhas);
    const Obra& o = aberta.obra();
    std::tie(d.codCli, d.nomeCli) = aberta.dm().clienteDaObra(o.id);
    d.codObra = o.codigo;
    d.nomeObra = o.nome;
    d.respObra = o.responsavel;
    d.foneObra = o.fone;
    return d;
}

relatorio::Documento relatorioDeLancamentos(const ObraAberta& aberta,
                                            const CabecalhoDaObra& cabecalho,
                                            const QDateTime& quando) {
    relatorio::Documento d = modeloDeLancamentos();
    preencheCabecalho(d, cabecalho, quando);
    const Totais t = aberta.totais();
    const std::pair<const char*, relatorio::Valor> totais[] = {
        {"lbTotalMateriais", relatorio::Valor::dinheiro(t.materiais, kRotuloMateriais)},
        {"lbTotalServicos", relatorio::Valor::dinheiro(t.servicos, kRotuloServicos)},
        {"lbTotal", relatorio::Valor::dinheiro(t.total, kRotuloTotal)},
    };
    for (const auto& [nome, valor] : totais)
        d.defineTexto(QLatin1String(nome), textoDoValor(valor), valor);
    for (Tipo tipo : {Tipo::Materiais, Tipo::Servicos})
        d.defineTexto(tipo == Tipo::Materiais ? QStringLiteral("lbFiltroMateriais")
                                              : QStringLiteral("lbFiltroServicos"),
                      aberta.filtro(tipo).descricao(tipo));
    d.fontes = {fonteDaLista(QStringLiteral("frxDBDataset1"), aberta.dm().cdsMateriais),
                fonteDaLista(QStringLiteral("frxDBDataset2"), aberta.dm().cdsServicos)};
    d.pagina();
    return d;
}

}  // namespace lancamentos
