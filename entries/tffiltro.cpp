/*
 * Shows a modal dialog where the user sets criteria for the open work's entry list: an item code,
 * a date range, a stage and, for services, a provider. The constructor ties each code field to a
 * CampoCodigo that looks the code up through the data module and fills in its description. It then
 * lays out a grid whose date and stage rows move down when the provider row is present. FormShow
 * refills the stage combo on each showing, criterios reads the fields into a Filtro, and
 * btnFiltrarClick passes that Filtro to the open work through tela_ and closes the dialog.
 */
#include "entries/tffiltro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "entries/obraaberta.h"
#include "entries/tdmlancamentosobras.h"
#include "entries/tfetapas.h"
#include "entries/tflancamentosobras.h"
#include "registers/common/campocodigo.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/messages.h"

namespace lancamentos {

namespace {
// Text of the combo's extra choice, passed to listaEtapas only here. The entry dialog calls
// listaEtapas without it.
const QString kTodasAsEtapas = QStringLiteral("TODAS AS ETAPAS");
}  // namespace

// A null buscaPrestadores means no provider row. The materials subclass passes nullptr, and the
// services subclass passes its provider search.
TfFiltroLancamentos::TfFiltroLancamentos(Tipo tipo, TdmLancamentosObras& dm,
                                         TfLancamentosObras& tela,
                                         registros::TfBuscaRegistro& busca,
                                         registros::TfBuscaRegistro* buscaPrestadores,
                                         QWidget* parent)
    : TelaModal(parent), tipo_(tipo), tela_(tela) {
    // Any type other than Materiais gets the services texts, rules and lookups.
    const bool m = tipo == Tipo::Materiais;
    setWindowTitle(m ? QStringLiteral("Filtro de Lançamentos de Materiais")
                     : QStringLiteral("Filtro de Lançamentos de Serviços"));
    // The services dialog is 20 pixels taller to fit the provider row.
    resize(570, m ? 210 : 230);
    // One destination serves both search buttons, the item's and the provider's.
    const registros::Destino destino =
        m ? registros::Destino::FiltroMateriaisObras : registros::Destino::FiltroServicosObras;

    // Up to 15 characters here, against 6 in the entry dialog's code field.
    edCodigo = ui::campo(
        this, m ? QStringLiteral("edCodigoMaterial") : QStringLiteral("edCodigoServico"), 15);
    edCodigo->setFixedWidth(150);
    edDescricao =
        ui::campo(this, m ? QStringLiteral("edDescMaterial") : QStringLiteral("edDescServico"), 50);
    registros::RegrasDoCampo r;
    r.regra = m ? registros::RegraCodigo::Material : registros::RegraCodigo::SeisDigitos;
    // Each lambda is wrapped in std::function because two distinct lambda types cannot be the two
    // arms of ?:. Both capture dm by reference, so the data module must outlive the dialog.
    r.busca = m ? std::function([&dm](const QString& c) { return dm.material(c); })
                : std::function([&dm](const QString& c) { return dm.servico(c); });
    // Inactive items are accepted: the filter looks for entries already made.
    r.naoEncontrado =
        m ? QStringLiteral(
                "Material não cadastrado, tente outro código ou faça a busca de um material.")
          : QStringLiteral(
                "Serviço não cadastrado, tente outro código ou faça a busca de um "
                "serviço já cadastrado.");
    // Parented to the dialog, so Qt deletes it along with the dialog.
    item_ = new registros::CampoCodigo(edCodigo, r, this);
    item_->mostra(edDescricao, registros::CampoCodigo::Parte::Descricao);
    btnBusca = item_->ligaBusca(
        busca, destino, m ? QStringLiteral("btnBMaterial") : QStringLiteral("btnBServico"), {});
    // Leaving the code field runs the lookup, which fills the description field bound above. The
    // result is not used here.
    connect(edCodigo, &ui::TEditK::exited, this, [this] { item_->sai(); });

    edDataInicial = ui::campo(this, QStringLiteral("edDataInicial"), 10);
    edDataFinal = ui::campo(this, QStringLiteral("edDataFinal"), 10);
    // Both dates are date fields that may stay blank, so either end of the range can be left open.
    for (auto* d : {edDataInicial, edDataFinal}) {
        d->setData(true);
        d->setDataRequerida(false);
    }
    // Empty until FormShow fills it.
    cbEtapa = new ui::TComboBoxK(this);
    cbEtapa->setObjectName(QStringLiteral("cbEtapa"));
    cbEtapa->setToolTip(QStringLiteral(
        "Somente os lançamentos desta etapa; digite o número da etapa para escolhê-la."));
    btnFiltrar = ui::botao(this, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"),
                           QStringLiteral("view-filter"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    auto* corpo = new QVBoxLayout(this);
    auto* instrucao = new ui::TLabelK(
        QStringLiteral("Preencha um ou mais campos e clique em filtrar para ativar o filtro"),
        this);
    instrucao->setAutoFillBackground(false);
    corpo->addWidget(instrucao);
    // Columns: 0 code, 1–2 description or name, 3 search buttons. linha advances by two per
    // labelled field, and each search button sits on the second row of its pair.
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    ui::rotulado(g, 0, 0, 1, m ? QStringLiteral("Cód.Material") : QStringLiteral("Cód.Serviço"),
                 edCodigo);
    ui::rotulado(
        g, 0, 1, 2,
        m ? QStringLiteral("Descrição do Material") : QStringLiteral("Descrição do Serviço"),
        edDescricao);
    g->addWidget(btnBusca, 1, 3);
    // Example: materials put the dates on row 2, the stage on 4 and the buttons on 7; with the
    // provider rows, 4, 6 and 9.
    int linha = 2;
    if (buscaPrestadores) {
        edCodigoPrestador = ui::campo(this, QStringLiteral("edCodigoPrestador"), 6);
        edNomePrestador = ui::campo(this, QStringLiteral("edNomePrestador"), 50);
        registros::RegrasDoCampo p;
        // No regra is set, unlike the item's, so the provider code keeps RegrasDoCampo's default
        // rule.
        p.busca = [&dm](const QString& c) { return dm.prestador(c); };
        p.naoEncontrado = QStringLiteral(
            "Prestador de serviço não cadastrado, tente outro código ou faça a busca de um "
            "prestador de serviço já cadastrado.");
        prestador_ = new registros::CampoCodigo(edCodigoPrestador, p, this);
        prestador_->mostra(edNomePrestador, registros::CampoCodigo::Parte::Descricao);
        btnBPRestador =
            prestador_->ligaBusca(*buscaPrestadores, destino, QStringLiteral("btnBPRestador"), {});
        connect(edCodigoPrestador, &ui::TEditK::exited, this, [this] { prestador_->sai(); });
        ui::rotulado(g, linha, 0, 1, QStringLiteral("Cód.Prestador"), edCodigoPrestador);
        ui::rotulado(g, linha, 1, 2, QStringLiteral("Nome do Prestador de Serviço"),
                     edNomePrestador);
        g->addWidget(btnBPRestador, linha + 1, 3);
        linha += 2;
    }
    ui::rotulado(g, linha, 0, 1, QStringLiteral("Data Inicial"), edDataInicial);
    ui::rotulado(g, linha, 1, 1, QStringLiteral("Data Final"), edDataFinal);
    ui::rotulado(g, linha + 2, 0, 2, QStringLiteral("Etapa"), cbEtapa);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnFechar);
    // Filtrar and Fechar go right-aligned in columns 2–3, on the row below the stage field.
    g->addLayout(botoes, linha + 3, 2, 1, 2, Qt::AlignRight);
    g->setColumnStretch(2, 1);
    ui::ordemDeTab({edCodigo, btnBusca, edCodigoPrestador, btnBPRestador, edDataInicial,
                    edDataFinal, cbEtapa, btnFiltrar, btnFechar});
}

// On the first showing the combo is empty, so the stage comes from the filter already active for
// this type. On later showings it comes from the combo's own choice.
void TfFiltroLancamentos::FormShow() {
    // The work's stages as they are now; the one chosen before stays chosen while it is there.
    const std::optional<qint64> antes = cbEtapa->count() > 0 ? etapaEscolhida(*cbEtapa)
                                                             : tela_.aberta().filtro(tipo_).etapa;
    listaEtapas(*cbEtapa, tela_.aberta().etapas(), antes, kTodasAsEtapas);
    edCodigo->setFocus();
}

// The codes are taken as typed; nothing is looked up or validated here. In the materials dialog
// edCodigoPrestador is null, so f.prestador is left as Filtro sets it.
Filtro TfFiltroLancamentos::criterios() const {
    Filtro f;
    f.codigo = edCodigo->text();
    f.dataInicial = edDataInicial->text();
    f.dataFinal = edDataFinal->text();
    if (edCodigoPrestador)
        f.prestador = edCodigoPrestador->text();
    f.etapa = etapaEscolhida(*cbEtapa);
    // section with only a start index returns everything after the first " - ". For example, "3 -
    // ALVENARIA" gives "ALVENARIA".
    if (f.etapa)  // "N - NOME": the name
        f.nomeDaEtapa = cbEtapa->currentText().section(QStringLiteral(" - "), 1);
    return f;
}

void TfFiltroLancamentos::btnFiltrarClick() {
    const Filtro f = criterios();
    // The message shows and the dialog stays open with its fields as they were.
    if (f.vazio()) {
        ui::informacao(QStringLiteral(
            "Para filtrar os dados é necessário preencher pelo menos um dos campos. Preencha pelo "
            "menos um campo e tente novamente."));
        return;
    }
    // The open work applies the filter for this entry type. The dialog only closes, so its fields
    // keep their values for the next showing.
    tela_.aberta().filtra(tipo_, f);
    fecha();
}

// Materials: no provider row, because nullptr is passed for the provider search.
TfFiltroMateriais::TfFiltroMateriais(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                                     registros::TfBuscaRegistro& buscaMateriais, QWidget* parent)
    : TfFiltroLancamentos(Tipo::Materiais, dm, tela, buscaMateriais, nullptr, parent) {
    setObjectName(QStringLiteral("TfFiltroMateriais"));
}

// Services: passing the provider search adds the provider row.
TfFiltroServicos::TfFiltroServicos(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                                   registros::TfBuscaRegistro& buscaServicos,
                                   registros::TfBuscaRegistro& buscaPrestadores, QWidget* parent)
    : TfFiltroLancamentos(Tipo::Servicos, dm, tela, buscaServicos, &buscaPrestadores, parent) {
    setObjectName(QStringLiteral("TfFiltroServicos"));
}

}  // namespace lancamentos
