/*
 * Builds and runs the ledger screen of one work. A code field group loads the work into
 * ObraAberta, and two grids list its material and service entries from the data module's datasets.
 * Each mudou signal of the open work runs mostra, which rewrites the four total labels and the two
 * filter buttons; a reload also puts each list on its first row. The entry dialogs, filters,
 * stages screen and account actions are attached after construction through ligaDialogos,
 * ligaEtapas and ligaContas, and the buttons use them, so they must be attached before the screen
 * is used. Each action that needs a work first checks through exigeObra that one is open.
 */
#include "entries/tflancamentosobras.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "entries/relatorio.h"
#include "entries/tdmlancamentosobras.h"
#include "entries/tfetapas.h"
#include "entries/tffiltro.h"
#include "entries/tflancamento.h"
#include "registers/common/campocodigo.h"
#include "registers/obras/obras.h"
#include "report/tfpreview.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "ui/ptbr.h"
#include "ui/silentabort.h"
#include "utilities/fcabec.h"

namespace lancamentos {

namespace {

// Builds the column specs for one list. Their order fixes the column indices the constructor uses:
// ID, DATA, CODIGO, DESCRICAO, UNIDADE, QUANT, VALOR and TOTAL, then CODIGOPRESTADOR and NOME for
// services only, then ETAPA and OBS. Each spec gives the name, title, a width number, alignment,
// format and a widest sample text.
QList<db::DataSetModel::ColumnSpec> colunas(Tipo tipo) {
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    // The widest figure of each column, as shown: an entry holds up to 15 digits of quantity
    // (3 decimals) and of unit value (2), and its total is refused beyond the largest amount.
    const auto maior = [](const char* campo, const QVariant& valor) {
        return textoDoCampo(QLatin1String(campo), valor);
    };
    const QString data = maior("DATA", QDate(2088, 12, 28));
    const QString quant = maior("QUANT", QVariant::fromValue(db::Numeric{999999999999999, -3}));
    // TOTAL reuses this VALOR sample, since both are amounts bounded by db::kMaiorValor.
    const QString valor = maior("VALOR", QVariant::fromValue(db::kMaiorValor));
    QList<db::DataSetModel::ColumnSpec> c{
        {"ID", {}, 0}, {"DATA", "Data", 10, esquerda, formatoDoCampo("DATA"), data}};
    // Material codes are right-aligned with a 15-digit sample, while service codes are
    // left-aligned with a 6-digit one.
    if (tipo == Tipo::Materiais)
        c += {{"CODIGO", "Cód.Material", 15, direita, {}, QStringLiteral("999999999999999")},
              {"DESCRICAO", "Descrição do Material", 34}};
    else
        c += {{"CODIGO", "Cód.Serviço", 6, esquerda, {}, QStringLiteral("999999")},
              {"DESCRICAO", "Descrição do Serviço", 34}};
    c += {{"UNIDADE", "Unidade", 3, esquerda, {}, QStringLiteral("WWW")},
          {"QUANT", "Quantidade", 10, direita, formatoDoCampo("QUANT"), quant},
          {"VALOR", "V.Unitário", 12, direita, formatoDoCampo("VALOR"), valor},
          {"TOTAL", "Valor Total", 13, direita, formatoDoCampo("TOTAL"), valor}};
    // Only service lists carry the provider. A material list has 10 columns and a service list 12,
    // so ETAPA sits at index 8 in one and at index 10 in the other.
    if (tipo == Tipo::Servicos)
        c += {{"CODIGOPRESTADOR", "Cód.Prest.", 6, esquerda, {}, QStringLiteral("999999")},
              {"NOME", "Nome do Prestador de Serviços", 30}};
    c += {{"ETAPA", "Etapa", 20}, {"OBS", "Observações", 40}};
    return c;
}

// Makes the 12-point label used for the list titles and the total lines. The background is left
// unfilled, and the text is centred vertically whatever horizontal alignment is asked for.
ui::TLabelK* titulo(QWidget* tela, const QString& texto, Qt::Alignment alinhamento) {
    auto* l = new ui::TLabelK(texto, tela);
    QFont f = l->font();
    f.setPointSize(12);
    l->setFont(f);
    l->setAutoFillBackground(false);
    l->setAlignment(alinhamento | Qt::AlignVCenter);
    return l;
}

}  // namespace

TfLancamentosObras::TfLancamentosObras(ObraAberta& aberta, obras::TfBuscaObras& buscaObras,
                                       obras::TfDadosObras& dadosObras,
                                       utilitarios::TdmCabec& cabec, relatorio::TfPreview& preview,
                                       QWidget* parent)
    : TelaModal(parent),
      aberta_(aberta),
      dm_(aberta.dm()),
      dadosObras_(dadosObras),
      cabec_(cabec),
      preview_(preview) {
    setObjectName(QStringLiteral("TfLancamentosObras"));
    setWindowTitle(QStringLiteral("Lançamentos de Obras"));
    resize(1005, 680);

    // The work: its code, what identifies it, and its three buttons.
    edCodObra = ui::campo(this, QStringLiteral("edCodObra"), 6);
    edCodObra->setNumbersOnly(true);
    edCodObra->setFixedWidth(80);
    // The three fields the work's code fills; its code field group makes them read-only.
    edNomeObra = ui::campo(this, QStringLiteral("edNomeObra"));
    edRespObra = ui::campo(this, QStringLiteral("edRespObra"));
    edFoneObra = ui::campo(this, QStringLiteral("edFoneObra"));
    edFoneObra->setFixedWidth(140);

    // The look-up the code field runs on leaving: the data module's obra by code, with
    // naoEncontrado as the refusal text when nothing is found.
    registros::RegrasDoCampo regras;
    regras.busca = [this](const QString& codigo) { return dm_.obra(codigo); };
    regras.naoEncontrado = QStringLiteral(
        "Obra não cadastrada, tente outro código, faça a busca de uma obra ou cadastre uma nova "
        "obra.");
    obra = new registros::CampoCodigo(edCodObra, regras, this);
    obra->setObjectName(QStringLiteral("obra"));
    using Parte = registros::CampoCodigo::Parte;
    // A found work fills the name, responsible and phone fields from those parts of its choice.
    obra->mostra(edNomeObra, Parte::Descricao);
    obra->mostra(edRespObra, Parte::Responsavel);
    obra->mostra(edFoneObra, Parte::Fone);
    // The new and search buttons are made by the code field group itself and bound to the works
    // register and search screens passed in.
    btnNObra = obra->ligaNovo(dadosObras, registros::Operacao::NovoFora, QStringLiteral("btnNObra"),
                              QStringLiteral("Cadastra uma nova obra"));
    btnBObra = obra->ligaBusca(buscaObras, registros::Destino::LancamentosObras,
                               QStringLiteral("btnBObra"),
                               QStringLiteral("Faz a busca de uma obra já cadastrada"));
    btnDObras = ui::botaoDeFigura(
        this, QStringLiteral("btnDObras"), QStringLiteral("Consulta os demais dados da obra"),
        QStringLiteral("document-preview"), QStringLiteral("D"), QColor(0x2a, 0x6f, 0xb0));
    // Leaving the code field opens the work it names, or none; see edCodObraExit.
    connect(edCodObra, &ui::TEditK::exited, this, [this] { edCodObraExit(); });
    connect(btnDObras, &QPushButton::clicked, this, [this] { btnDObrasClick(); });

    // In the header grid the work's buttons sit in row 1, column 1, between the code in column 0
    // and the name in column 2.
    auto* topo = new QGridLayout;
    ui::rotulado(topo, 0, 0, 1, QStringLiteral("Cód.Obra"), edCodObra);
    auto* botoesObra = new QHBoxLayout;
    for (auto* b : {btnNObra, btnBObra, btnDObras})
        botoesObra->addWidget(b);
    topo->addLayout(botoesObra, 1, 1);
    ui::rotulado(topo, 0, 2, 1, QStringLiteral("Nome da Obra"), edNomeObra);
    ui::rotulado(topo, 0, 3, 1, QStringLiteral("Responsável"), edRespObra);
    ui::rotulado(topo, 0, 4, 1, QStringLiteral("Telefone"), edFoneObra);
    // Spare width is split 3 to 2 between the name and the responsible; the code and phone fields
    // have fixed widths.
    topo->setColumnStretch(2, 3);
    topo->setColumnStretch(3, 2);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(topo);

    // Builds one list block (title, grid, four buttons). It writes the widgets it makes through
    // the reference parameters, so the two calls below fill the material members and the service
    // members.
    const auto lista = [&](Tipo tipo, const QString& tituloLista, ui::TDBGrid*& grade,
                           ui::TBitBtnK*& novo, const QString& legendaNovo, ui::TBitBtnK*& alterar,
                           ui::TBitBtnK*& excluir, ui::TBitBtnK*& filtrar) {
        const bool m = tipo == Tipo::Materiais;
        corpo->addWidget(titulo(this, tituloLista, Qt::AlignHCenter));
        grade = new ui::TDBGrid(this);
        grade->setObjectName(m ? QStringLiteral("DBGridMateriais")
                               : QStringLiteral("DBGridServicos"));
        // The grid shows the data module's dataset for this type, so that dataset's current row is
        // what idSelecionado reads.
        grade->setDataSet(dm_.lista(tipo), colunas(tipo), QString());
        grade->setColumnHidden(0, true);
        // The descriptions and the provider's name; the figures and codes take what their
        // widest value needs (the grid's minimum), the note the rest.
        for (const auto& [coluna, largura] : m ? QList<std::pair<int, int>>{{3, 235}}
                                               : QList<std::pair<int, int>>{{3, 180}, {9, 175}})
            grade->setColumnWidth(coluna, largura);
        // Both grids take stretch 1, so they share the spare height equally while the titles and
        // button rows keep their size.
        corpo->addWidget(grade, 1);
        // The suffix tells the two blocks' buttons apart, e.g. btnNovoMaterial and btnNovoServico.
        const QString sufixo = m ? QStringLiteral("Material") : QStringLiteral("Servico");
        novo = ui::botao(this, QStringLiteral("btnNovo") + sufixo, legendaNovo,
                         QStringLiteral("document-new"), QColor(0x4a, 0x8a, 0x3a));
        alterar = ui::botao(this, QStringLiteral("btnAlterar") + sufixo,
                            QStringLiteral("Alterar Lançamento"), QStringLiteral("document-edit"));
        excluir = ui::botao(this, QStringLiteral("btnExcluir") + sufixo,
                            QStringLiteral("Excluir Lançamento"), QStringLiteral("edit-delete"),
                            QColor(0xb0, 0x30, 0x30));
        filtrar = ui::botao(this, QStringLiteral("btnFiltrar") + sufixo, QStringLiteral("Filtrar"),
                            QStringLiteral("view-filter"));
        auto* botoes = new QHBoxLayout;
        for (auto* b : {novo, alterar, excluir, filtrar}) {
            // The new-entry button, which has the longer caption, is at least 230 wide; the other
            // three are at least 170.
            b->setMinimumWidth(b == novo ? 230 : 170);
            botoes->addWidget(b);
        }
        botoes->addStretch();
        corpo->addLayout(botoes);
        // tipo is captured by value, so each block's buttons act on their own list.
        connect(novo, &QPushButton::clicked, this, [this, tipo] { btnNovoClick(tipo); });
        connect(alterar, &QPushButton::clicked, this, [this, tipo] { btnAlterarClick(tipo); });
        connect(excluir, &QPushButton::clicked, this, [this, tipo] { btnExcluirClick(tipo); });
        connect(filtrar, &QPushButton::clicked, this, [this, tipo] { btnFiltrarClick(tipo); });
    };
    lista(Tipo::Materiais, QStringLiteral("Lançamentos de Materiais"), DBGridMateriais,
          btnNovoMaterial, QStringLiteral("Novo Lançamento de Material"), btnAlterarMaterial,
          btnExcluirMaterial, btnFiltrarMaterial);
    lista(Tipo::Servicos, QStringLiteral("Lançamentos de Serviços"), DBGridServicos, btnNovoServico,
          QStringLiteral("Novo Lançamento de Serviço"), btnAlterarServico, btnExcluirServico,
          btnFiltrarServico);

    // At the bottom: the work's accounts, print and close on the left; the three totals and
    // what the client paid on the right.
    btnPagamentos = ui::botao(this, QStringLiteral("btnPagamentos"), QStringLiteral("Pagamentos"),
                              QStringLiteral("wallet-open"), QColor(0x4a, 0x8a, 0x3a));
    btnPrestacao =
        ui::botao(this, QStringLiteral("btnPrestacao"), QStringLiteral("Prestação de Contas"),
                  QStringLiteral("document-preview"));
    btnGrafico = ui::botao(this, QStringLiteral("btnGrafico"), QStringLiteral("Gráfico de Custos"),
                           QStringLiteral("office-chart-area-stacked"));
    btnOrcamentoEtapas =
        ui::botao(this, QStringLiteral("btnOrcamentoEtapas"),
                  QStringLiteral("Orçamento por Etapas"), QStringLiteral("office-chart-bar"));
    btnEtapas = ui::botao(this, QStringLiteral("btnEtapas"), QStringLiteral("Etapas da Obra"),
                          QStringLiteral("view-list-details"));
    btnImprimir = ui::botao(this, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                            QStringLiteral("document-print"));
    BitBtnK12 = ui::botao(this, QStringLiteral("BitBtnK12"), QStringLiteral("Fechar Janela"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnPagamentos, &QPushButton::clicked, this, [this] { btnPagamentosClick(); });
    connect(btnPrestacao, &QPushButton::clicked, this, [this] { btnPrestacaoClick(); });
    connect(btnGrafico, &QPushButton::clicked, this, [this] { btnGraficoClick(); });
    connect(btnOrcamentoEtapas, &QPushButton::clicked, this, [this] { btnOrcamentoEtapasClick(); });
    connect(btnEtapas, &QPushButton::clicked, this, [this] { btnEtapasClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(BitBtnK12, &QPushButton::clicked, this, [this] { BitBtnK12Click(); });
    // The four total labels are stacked with no spacing between them, and mostra fills their text.
    auto* totais = new QVBoxLayout;
    totais->setSpacing(0);
    const auto total = [&](const char* nome) {
        auto* l = titulo(this, {}, Qt::AlignRight);
        l->setObjectName(QLatin1String(nome));
        totais->addWidget(l);
        return l;
    };
    lbTotalMateriais = total("lbTotalMateriais");
    lbTotalServicos = total("lbTotalServicos");
    lbTotal = total("lbTotal");
    lbTotalRecebido = total("lbTotalRecebido");
    auto* botoes = new QGridLayout;
    botoes->addWidget(btnPagamentos, 0, 0);
    botoes->addWidget(btnPrestacao, 0, 1);
    botoes->addWidget(btnGrafico, 0, 2);
    botoes->addWidget(btnOrcamentoEtapas, 0, 3);
    botoes->addWidget(btnImprimir, 1, 0);
    botoes->addWidget(btnEtapas, 1, 1);
    botoes->addWidget(BitBtnK12, 1, 2);
    // Four across, as wide as the widest caption, leave the totals their room.
    const std::initializer_list<ui::TBitBtnK*> rodapeBotoes = {
        btnPagamentos, btnPrestacao, btnGrafico, btnOrcamentoEtapas,
        btnImprimir,   btnEtapas,    BitBtnK12};
    int largura = 0;
    // For example, if the seven size hints run from 150 to 180, every footer button gets a minimum
    // width of 180.
    for (auto* b : rodapeBotoes)
        largura = std::max(largura, b->sizeHint().width());
    for (auto* b : rodapeBotoes)
        b->setMinimumWidth(largura);
    botoes->setHorizontalSpacing(6);
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(botoes);
    // The stretch between the button grid and the totals pushes the totals to the right edge.
    rodape->addStretch();
    rodape->addLayout(totais);
    corpo->addLayout(rodape);

    // Tab order: the work's field and buttons, then each list followed by its buttons, then the
    // footer buttons in row order.
    ui::ordemDeTab({edCodObra,          btnNObra,           btnBObra,           btnDObras,
                    DBGridMateriais,    btnNovoMaterial,    btnAlterarMaterial, btnExcluirMaterial,
                    btnFiltrarMaterial, DBGridServicos,     btnNovoServico,     btnAlterarServico,
                    btnExcluirServico,  btnFiltrarServico,  btnPagamentos,      btnPrestacao,
                    btnGrafico,         btnOrcamentoEtapas, btnImprimir,        btnEtapas,
                    BitBtnK12});

    // Every change of the open work redraws the totals and the filter buttons.
    connect(&aberta_, &ObraAberta::mudou, this, [this] { mostra(); });
    // Fresh lists start at their first row.
    connect(&aberta_, &ObraAberta::recarregada, this, [this] {
        // An empty list gets row -1, which idSelecionado turns into 0, so alter and delete refuse
        // instead of reading a row.
        dm_.cdsMateriais.setCurrentRow(dm_.cdsMateriais.isEmpty() ? -1 : 0);
        dm_.cdsServicos.setCurrentRow(dm_.cdsServicos.isEmpty() ? -1 : 0);
    });
    // Fills the labels once here, before any change of the open work arrives.
    mostra();
}

// Stored as guarded pointers. The new, alter and filter buttons dereference them, so this must be
// called before those buttons are used.
void TfLancamentosObras::ligaDialogos(TfLancamentoObra& materiais, TfLancamentoObra& servicos,
                                      TfFiltroLancamentos& filtroMateriais,
                                      TfFiltroLancamentos& filtroServicos) {
    dialogoMateriais_ = &materiais;
    dialogoServicos_ = &servicos;
    filtroDeMateriais_ = &filtroMateriais;
    filtroDeServicos_ = &filtroServicos;
}

// Each showing starts with the code cleared and no work open. aberto_ is set to true before
// abre(0), so the total line is drawn in its just-opened form.
void TfLancamentosObras::FormShow() {
    obra->limpa();
    edCodObra->setFocus();
    aberto_ = true;
    aberta_.abre(0);
    // std::exchange reads the request and clears it, so it applies only to this showing and a
    // later plain showing opens empty. An id that finds no work leaves the screen empty.
    if (const qint64 id = std::exchange(obraPedida_, 0))
        if (const auto o = dm_.obraPorId(id)) {
            edCodObra->setText(o->codigo);
            // The code is written and then left as if typed, so the work loads along the usual
            // path through the code field group.
            edCodObraExit();
        }
}

void TfLancamentosObras::abreObra(qint64 id) {
    // Stored first, because FormShow consumes it during showModal.
    obraPedida_ = id;
    ui::showModal(*this);
}

void TfLancamentosObras::edCodObraExit() {
    // Cleared first, so from here on the total line loses its blank, even when the code is
    // refused.
    aberto_ = false;
    std::optional<registros::Escolha> o;
    try {
        o = obra->sai();
    } catch (const ui::SilentAbort&) {
        // A code that no work has was refused and cleared: no work is open any more, and the
        // lists do not go on showing the last one's rows.
        aberta_.abre(0);
        throw;
    }
    // No choice opens work 0, that is none, which empties the lists and totals.
    aberta_.abre(o ? o->id : 0);
}

void TfLancamentosObras::mostra() {
    const Totais t = aberta_.totais();
    // Each label is its prefix constant followed by ptbr::formatCurrency of the figure;
    // textoRecebido builds the received line whole.
    lbTotalMateriais->setText(kRotuloMateriais + ptbr::formatCurrency(t.materiais));
    lbTotalServicos->setText(kRotuloServicos + ptbr::formatCurrency(t.servicos));
    // As the screen opens the line has a blank after its colon; once a code was left, the
    // figure follows the colon directly.
    lbTotal->setText(kRotuloTotal + (aberto_ ? QStringLiteral(" ") : QString()) +
                     ptbr::formatCurrency(t.total));
    lbTotalRecebido->setText(textoRecebido(aberta_.recebido()));
    mostraFiltro(Tipo::Materiais);
    mostraFiltro(Tipo::Servicos);
}

void TfLancamentosObras::mostraFiltro(Tipo tipo) {
    ui::TBitBtnK* b = tipo == Tipo::Materiais ? btnFiltrarMaterial : btnFiltrarServico;
    const Filtro& f = aberta_.filtro(tipo);
    // The caption is the filter's legend. The text colour is what the filter's cor derives from
    // the window's text colour, so an active filter can stand out from an inactive one.
    b->setText(f.legenda());
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, f.cor(palette().color(QPalette::WindowText)));
    b->setPalette(p);
}

qint64 TfLancamentosObras::idSelecionado(Tipo tipo) const {
    const db::DataSet& cds = dm_.lista(tipo);
    // Reads the ID field of the dataset's current row, not the grid's hidden column.
    return cds.currentRow() < 0 ? 0 : cds.field(QStringLiteral("ID")).asInt();
}

// The gate for actions that need a work. With none open, it shows the given message, focuses the
// code field and returns false.
bool TfLancamentosObras::exigeObra(const QString& mensagem) {
    if (aberta_.id() != 0)
        return true;
    ui::informacao(mensagem);
    edCodObra->setFocus();
    return false;
}

void TfLancamentosObras::btnNovoClick(Tipo tipo) {
    if (!exigeObra(tipo == Tipo::Materiais
                       ? QStringLiteral("Antes de lançar um novo material na obra é necessário "
                                        "selecionar a obra, preencha o campo do código da obra e "
                                        "tente novamente.")
                       : QStringLiteral("Antes de lançar um novo serviço na obra é necessário "
                                        "selecionar a obra, preencha o campo do código da obra e "
                                        "tente novamente.")))
        return;
    // One dialog per type serves both new and altered entries; only its operacao is set before it
    // shows.
    TfLancamentoObra& d = tipo == Tipo::Materiais ? *dialogoMateriais_ : *dialogoServicos_;
    d.operacao = registros::Operacao::Novo;
    ui::showModal(d);
}

void TfLancamentosObras::btnAlterarClick(Tipo tipo) {
    // Refuses when the list has no current row; otherwise the dialog is set to Alterar and shown.
    if (idSelecionado(tipo) == 0) {
        ui::informacao(QStringLiteral("É necessário selecionar o lançamento que deseja alterar."));
        return;
    }
    TfLancamentoObra& d = tipo == Tipo::Materiais ? *dialogoMateriais_ : *dialogoServicos_;
    d.operacao = registros::Operacao::Alterar;
    ui::showModal(d);
}

void TfLancamentosObras::btnExcluirClick(Tipo tipo) {
    const qint64 id = idSelecionado(tipo);
    if (id == 0) {
        ui::informacao(QStringLiteral("É necessário selecionar o lançamento que deseja excluir."));
        return;
    }
    // Nothing is deleted unless the user confirms.
    if (!ui::confirma(QStringLiteral("Deseja realmente excluir o lançamento ?")))
        return;
    const QString falha =
        tipo == Tipo::Materiais
            ? QStringLiteral(
                  "Não consegui fazer a exclusão do lançamento de material da obra, "
                  "tente novamente, caso o problema persista entre em contato com o "
                  "suporte técnico.")
            : QStringLiteral(
                  "Não consegui fazer a exclusão do lançamento de serviço da obra, "
                  "tente novamente, caso o problema persista entre em contato com o "
                  "suporte técnico.");
    bool excluido = false;
    // When tenta returns false the handler stops here, without a message of its own and without
    // reloading.
    if (!ui::tenta(falha, [&] { excluido = dm_.exclui(tipo, id); }))
        return;
    // A false return from exclui means no row with that id was found, so the message says another
    // station may have removed it.
    ui::informacao(excluido ? QStringLiteral("Lançamento excluído com sucesso.")
                            : QStringLiteral("O lançamento não foi encontrado, ele pode ter sido "
                                             "excluído por outra estação."));
    // The work is reloaded in both cases, so the grid and totals match the stored rows.
    aberta_.recarrega();
}

void TfLancamentosObras::btnFiltrarClick(Tipo tipo) {
    if (!exigeObra(QStringLiteral("Antes de filtrar os lançamentos é necessário selecionar a "
                                  "obra, preencha o campo do código da obra e tente novamente.")))
        return;
    // The button toggles. With a filter active, one click removes it without opening the dialog;
    // otherwise the filter dialog of that type opens.
    if (aberta_.filtro(tipo).ativo) {
        aberta_.desfiltra(tipo);
        return;
    }
    ui::showModal(tipo == Tipo::Materiais ? *filtroDeMateriais_ : *filtroDeServicos_);
}

void TfLancamentosObras::btnImprimirClick() {
    if (!exigeObra(QStringLiteral("Para imprimir os lançamento é necessário selecionar a obra, "
                                  "preencha o campo do código da obra e tente novamente.")))
        return;
    // The report takes the open work, a header built from the work and cabec_'s lines, and the
    // current time.
    const relatorio::Documento documento = relatorioDeLancamentos(
        aberta_, cabecalhoDaObra(aberta_, cabec_.linhas()), QDateTime::currentDateTime());
    preview_.mostra(documento);
}

void TfLancamentosObras::btnPagamentosClick() {
    if (exigeObra(QStringLiteral("Antes de registrar os pagamentos do cliente é necessário "
                                 "selecionar a obra, preencha o campo do código da obra e tente "
                                 "novamente.")))
        contas_.pagamentos();
}

void TfLancamentosObras::btnPrestacaoClick() {
    if (exigeObra(QStringLiteral("Para fazer a prestação de contas é necessário selecionar a "
                                 "obra, preencha o campo do código da obra e tente novamente.")))
        contas_.prestacao();
}

void TfLancamentosObras::btnGraficoClick() {
    if (exigeObra(QStringLiteral("Para ver o gráfico de custos é necessário selecionar a obra, "
                                 "preencha o campo do código da obra e tente novamente.")))
        contas_.grafico();
}

void TfLancamentosObras::btnOrcamentoEtapasClick() {
    if (exigeObra(QStringLiteral("Para ver o orçamento por etapas é necessário selecionar a obra, "
                                 "preencha o campo do código da obra e tente novamente.")))
        contas_.orcamentoEtapas();
}

void TfLancamentosObras::ligaEtapas(TfEtapas& etapas) {
    etapas_ = &etapas;
}

void TfLancamentosObras::btnEtapasClick() {
    // etapas_ is checked first: before ligaEtapas, or after the stages screen is gone (QPointer),
    // the button does nothing, not even show the message.
    if (etapas_ && exigeObra(QStringLiteral("Para ver as etapas é necessário selecionar a obra, "
                                            "preencha o campo do código da obra e tente "
                                            "novamente.")))
        ui::showModal(*etapas_);
}

void TfLancamentosObras::btnNObraClick() {
    obra->abreNovo();
}

void TfLancamentosObras::btnBObraClick() {
    obra->abreBusca();
}

void TfLancamentosObras::btnDObrasClick() {
    // Goes by the open work, not by the typed text, so a code typed but not yet left does not
    // count.
    if (aberta_.id() == 0) {
        ui::informacao(QStringLiteral(
            "Para consultar os dados da obra, é necessário preencher o campo do código da obra."));
        return;
    }
    // The works register opens in ConsultarFora mode on the open work's id, which it receives
    // through auxId.
    dadosObras_.operacao = registros::Operacao::ConsultarFora;
    dadosObras_.auxId = aberta_.id();
    ui::showModal(dadosObras_);
}

}  // namespace lancamentos
