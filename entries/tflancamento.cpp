/*
 * Shows a modal dialog that adds or changes one material or service entry of the open work: code,
 * date, unit value, quantity, a computed total, stage and notes, plus a provider for services.
 * FormShow clears the fields; when changing, it loads the selected entry through carrega and keeps
 * its versao_ for the update. btnGravarClick validates, then sets gravando_ so that lookups run
 * through procura open gravacao_, the transaction the insert or update in grava also uses.
 * encerraGravacao ends it, and a scope guard covers every exit. TfServicosObras adds the provider
 * through limpaExtra, mostraExtra, confereExtra and codigosExtra; both subclasses place the stage
 * and notes rows.
 */
#include "entries/tflancamento.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>

#include "entries/tdmlancamentosobras.h"
#include "entries/tfetapas.h"
#include "entries/tflancamentosobras.h"
#include "registers/common/campocodigo.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/messages.h"
#include "ui/ptbr.h"

namespace lancamentos {

namespace {

// Shown when the entry being loaded or changed is no longer found.
const QString kNaoEncontrado = QStringLiteral(
    "O lançamento não foi encontrado, tente novamente, caso o problema persista entre em contato "
    "com o suporte técnico.");
// The work, or the material or service typed, went with another station meanwhile.
const QString kSemObraOuItem = QStringLiteral(
    "A obra ou o item do lançamento não foi encontrado, ele pode ter sido excluído por outra "
    "estação. O lançamento não foi gravado.");

// The stage chosen went with another station meanwhile.
const QString kSemAEtapa = QStringLiteral(
    "A etapa escolhida não foi encontrada, ela pode ter sido excluída por outra estação. Escolha "
    "outra etapa e tente novamente.");

}  // namespace

// Builds the rows shared by both types. Each subclass places the stage and notes rows through
// colocaEtapa and grade(), then resets the tab order.
TfLancamentoObra::TfLancamentoObra(Tipo tipo, const Textos& textos, TdmLancamentosObras& dm,
                                   TfLancamentosObras& tela, registros::TfBuscaRegistro& busca,
                                   registros::TfDadosRegistro& editor, QWidget* parent)
    : TelaModal(parent), dm_(dm), tela_(tela), tipo_(tipo), textos_(textos) {
    const bool m = tipo == Tipo::Materiais;
    resize(649, m ? 235 : 270);
    // Six characters, digits only.
    edCodigo =
        ui::campo(this, m ? QStringLiteral("edCodMaterial") : QStringLiteral("edCodServico"), 6);
    edCodigo->setNumbersOnly(true);
    edCodigo->setFixedWidth(150);
    edDescricao =
        ui::campo(this, m ? QStringLiteral("edDescMaterial") : QStringLiteral("edDescServico"), 50);
    edUnidade = ui::campo(this, QStringLiteral("edUnidade"), 3);
    edUnidade->setFixedWidth(60);
    edData = ui::campo(this, QStringLiteral("edData"), 20);
    edData->setData(true);
    edData->setDataRequerida(true);
    // The last argument is the number of decimals; CalculaTotal falls back to zeros of the same
    // scales, 2 for values and 3 for quantity.
    edVUnitario = ui::campoDeValor(this, QStringLiteral("edVUnitario"), true, 2);
    edQuantidade = ui::campoDeValor(this, QStringLiteral("edQuantidade"), false, 3);
    // Only CalculaTotal and carrega write the total; the user cannot reach it.
    edValorTotal = ui::campoDeValor(this, QStringLiteral("edValorTotal"), true, 2);
    edValorTotal->setReadOnly(true);
    edValorTotal->setFocusPolicy(Qt::NoFocus);
    edObs = ui::campo(this, QStringLiteral("edObs"), 80);
    cbEtapa = new ui::TComboBoxK(this);
    cbEtapa->setObjectName(QStringLiteral("cbEtapa"));
    cbEtapa->setToolTip(
        QStringLiteral("A etapa da obra em que entra o lançamento; digite o "
                       "número da etapa para escolhê-la."));
    edObs->setCharCase(ui::TEditK::CharCase::Upper);
    // Leaving the code field resets the unit value to the item's and recomputes the total. Leaving
    // the value or quantity fields recomputes the total only.
    connect(edCodigo, &ui::TEditK::exited, this, [this] { edCodigoExit(); });
    connect(edVUnitario, &ui::TEditK::exited, this, [this] { CalculaTotal(); });
    connect(edQuantidade, &ui::TEditK::exited, this, [this] { CalculaTotal(); });

    btnGravar = ui::botao(this, QStringLiteral("btnGravar"), QStringLiteral("Gravar"),
                          QStringLiteral("document-save"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    // This grid is the one the subclasses reach through grade().
    grade_ = ui::corpoDeDialogo(this, {btnGravar, btnFechar});

    registros::RegrasDoCampo r;
    r.regra = m ? registros::RegraCodigo::Material : registros::RegraCodigo::SeisDigitos;
    // The lookup goes through procura, so during a save it runs inside the save's transaction.
    r.busca = [this, &dm, m](const QString& codigo) {
        return procura([&] { return m ? dm.material(codigo) : dm.servico(codigo); });
    };
    r.naoEncontrado = textos.naoEncontrado;
    r.inativo = textos.inativo;
    // The same text appears whether the item is found inactive while typing or while saving.
    r.inativoAoGravar = textos.inativo;
    const QString sufixo = m ? QStringLiteral("Material") : QStringLiteral("Servico");
    item = new registros::CampoCodigo(edCodigo, r, this);
    item->setObjectName(QStringLiteral("item"));
    btnBusca = item->ligaBusca(
        busca, m ? registros::Destino::MateriaisObras : registros::Destino::ServicosObras,
        QStringLiteral("btnB") + sufixo, textos.dicaBusca);
    // NovoFora lets the user register a new item from inside this dialog.
    btnNovo = item->ligaNovo(editor, registros::Operacao::NovoFora, QStringLiteral("btnN") + sufixo,
                             textos.dicaNovo);
    item->mostra(edDescricao, registros::CampoCodigo::Parte::Descricao);
    item->mostra(edUnidade, registros::CampoCodigo::Parte::Unidade);
    // Columns: 0 code, 1–2 description, 3 unit, 4 search and new buttons.
    ui::rotulado(grade_, 0, 0, 1,
                 m ? QStringLiteral("Cód.Material") : QStringLiteral("Cód.Serviço"), edCodigo);
    ui::rotulado(
        grade_, 0, 1, 2,
        m ? QStringLiteral("Descrição do Material") : QStringLiteral("Descrição do Serviço"),
        edDescricao);
    ui::rotulado(grade_, 0, 3, 1, QStringLiteral("Unidade"), edUnidade);
    auto* figuras = new QHBoxLayout;
    figuras->addWidget(btnBusca);
    figuras->addWidget(btnNovo);
    grade_->addLayout(figuras, 1, 4);
    ui::rotulado(grade_, 2, 0, 1, QStringLiteral("Data"), edData);
    ui::rotulado(grade_, 2, 1, 1, QStringLiteral("Valor Unitário"), edVUnitario);
    ui::rotulado(grade_, 2, 2, 1, QStringLiteral("Quantidade"), edQuantidade);
    ui::rotulado(grade_, 2, 3, 2, QStringLiteral("Valor Total"), edValorTotal);
    grade_->setColumnStretch(1, 1);
    grade_->setColumnStretch(2, 1);
    // This order leaves out cbEtapa; each subclass constructor replaces it.
    ui::ordemDeTab({edCodigo, edData, edVUnitario, edQuantidade, edObs, btnGravar, btnFechar,
                    btnBusca, btnNovo});
}

// The stage combo spans columns 0–2 at the row the subclass gives.
void TfLancamentoObra::colocaEtapa(int linha) {
    ui::rotulado(grade_, linha, 0, 3, QStringLiteral("Etapa"), cbEtapa);
}

// Refills the combo with the work's current stages, selecting idEtapa.
void TfLancamentoObra::mostraEtapas(qint64 idEtapa) {
    listaEtapas(*cbEtapa, tela_.aberta().etapas(), idEtapa);
}

// Used on showing and after each new entry is saved. Unit value and total reset to zero, quantity
// to one, and the date to today.
void TfLancamentoObra::LimpaDados() {
    item->limpa();
    // A new entry keeps the stage of the one before: entries come in by stage.
    mostraEtapas(cbEtapa->count() > 0 ? cbEtapa->currentData().toLongLong() : 0);
    edData->setText(ptbr::formatDate(QDate::currentDate()));
    edVUnitario->setText(QStringLiteral("R$ 0,00"));
    edQuantidade->setText(QStringLiteral("1,000"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    edObs->clear();
    limpaExtra();
    edCodigo->setFocus();
}

// For a new entry FormShow stops after clearing. operacao must be set before the dialog shows.
void TfLancamentoObra::FormShow() {
    LimpaDados();
    const bool alterando = operacao == registros::Operacao::Alterar;
    setWindowTitle(alterando ? textos_.tituloAlterar : textos_.tituloNovo);
    if (!alterando)
        return;
    // The entry changed is the row selected in the main list for this type.
    idLancamento = tela_.idSelecionado(tipo_);
    carrega();
}

// Returns false and closes the dialog when the entry has gone; the list is refreshed so that row
// disappears. versao_ is kept so that altera can report Mudou if another station changed the entry
// in the meantime.
bool TfLancamentoObra::carrega() {
    const auto l = dm_.lancamento(tipo_, idLancamento);
    if (!l) {
        ui::informacao(kNaoEncontrado);
        dm_.lista(tipo_).refresh();
        fecha();
        return false;
    }
    versao_ = l->versao;
    edCodigo->setText(l->codigo);
    edDescricao->setText(l->descricao);
    edUnidade->setText(l->unidade);
    edData->setText(ptbr::formatDate(l->data));
    edVUnitario->setValor(l->valor);
    edQuantidade->setValor(l->quant);
    edValorTotal->setValor(l->quant * l->valor);
    edObs->setText(l->obs);
    mostraEtapas(l->idEtapa);
    mostraExtra(*l);
    return true;
}

// The values are zeroed first, so a code that is not found leaves zeros. A found item's price,
// rescaled to two decimals, becomes the unit value.
void TfLancamentoObra::edCodigoExit() {
    edVUnitario->setText(QStringLiteral("R$ 0,00"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
    if (const auto e = item->sai()) {
        edVUnitario->setValor(e->valor.rescaled(2));
        CalculaTotal();
    }
}

// Blank or unreadable fields count as zero at the field's scale. totalDoLancamento gives nothing
// when the product is too large.
void TfLancamentoObra::CalculaTotal() {
    const db::Numeric quant = edQuantidade->valor().value_or(db::Numeric{0, -3});
    const db::Numeric valor = edVUnitario->valor().value_or(db::Numeric{0, -2});
    if (const auto total = totalDoLancamento(quant, valor))
        edValorTotal->setValor(*total);
    else
        edValorTotal->clear();  // too large to be an entry: the save says so
}

// Checks run in order: code filled, quantity above zero, total within the limit; then grava. An
// unreadable unit value skips the total check and is refused in grava.
void TfLancamentoObra::btnGravarClick() {
    if (edCodigo->text().trimmed().isEmpty()) {
        ui::informacao(textos_.codigoVazio);
        edCodigo->setFocus();
        return;
    }
    const auto quant = edQuantidade->valor();
    if (!quant || !quant->isPositive()) {
        ui::informacao(QStringLiteral(
            "A quantidade deve ser maior que 0, altere o campo quantidade e tente novamente."));
        edQuantidade->setFocus();
        return;
    }
    // Recomputed so the total shown matches the values about to be saved.
    CalculaTotal();
    const auto valor = edVUnitario->valor();
    if (valor && !totalDoLancamento(*quant, *valor)) {
        ui::informacao(QStringLiteral(
            "O valor total do lançamento (quantidade x valor unitário) passa de "
            "R$ 9.999.999.999.999,99, altere a quantidade ou o valor unitário e tente novamente."));
        edQuantidade->setFocus();
        return;
    }
    // From here on the look-ups and the write share one transaction (see procura), which ends
    // on every way out of the save.
    gravando_ = true;
    // The guard also ends the transaction on the early returns inside grava and when it throws.
    const auto fim = qScopeGuard([this] { encerraGravacao(); });
    Lancamento l;
    l.quant = *quant;
    // The combo's data is the stage id; toLongLong gives 0 when the current item carries no data.
    l.idEtapa = cbEtapa->currentData().toLongLong();
    // A new entry's insert finds its item and provider by their codes, its work and its stage,
    // all in one statement; only when it stores nothing are they looked up one by one, for the
    // message that says why (grava). A change looks them up first, as does a code wider than
    // any record's, which is refused there.
    if (operacao == registros::Operacao::Alterar || !codigos(l)) {
        l.idItem = item->confere()->id;  // refuses, with its message, what cannot be saved
        confereExtra(l);
    }
    grava(l);
}

// Fills the codes for the one-statement insert without any lookup. Returns false when the item
// code cannot be formed or the extra codes refuse.
bool TfLancamentoObra::codigos(Lancamento& l) {
    const auto codigo = item->codigo();
    if (!codigo)
        return false;
    l.codigo = *codigo;
    return codigosExtra(l);
}

// While saving, the transaction opens before the lookup, so the lookup and the write see the same
// data. A missing or inactive result ends the transaction early because CampoCodigo shows its
// refusal next. Outside a save, only the lookup runs.
std::optional<registros::Escolha> TfLancamentoObra::procura(
    const std::function<std::optional<registros::Escolha>()>& busca) {
    if (gravando_)
        iniciaGravacao();
    auto e = busca();
    if (!e || e->inativo)
        encerraGravacao();  // refused: its message is next
    return e;
}

// Opens at most one transaction per save, and only while a save is under way.
void TfLancamentoObra::iniciaGravacao() {
    if (gravando_ && !gravacao_)
        gravacao_.emplace(dm_.SQLQLancamentosObras.connection());
}

// noexcept because it runs from the scope guard and from the catch block in grava.
void TfLancamentoObra::encerraGravacao() noexcept {
    gravacao_.reset();  // rolled back, if not committed
    gravando_ = false;  // what follows (messages, reloads) runs on its own
}

// Stage 0 means no stage, so it can never have gone. The check runs in the save's transaction.
// When the stage is missing, the work and the combo are reloaded, the combo is left on 0 with
// focus, and true tells the caller to stop.
bool TfLancamentoObra::etapaSumiu(qint64 idEtapa) {
    if (idEtapa == 0)
        return false;
    iniciaGravacao();
    if (dm_.etapas().etapa(idEtapa))
        return false;
    encerraGravacao();
    ui::informacao(kSemAEtapa);
    tela_.aberta().recarrega();
    mostraEtapas(0);
    cbEtapa->setFocus();
    return true;
}

// Order: the changed entry's stage check, then parsing and the write inside ui::tenta, then the
// message and the next step for each outcome.
void TfLancamentoObra::grava(Lancamento& l) {
    const bool alterando = operacao == registros::Operacao::Alterar;
    // A change's stage is checked first, so that a stage gone meanwhile gets its own message.
    if (alterando && etapaSumiu(l.idEtapa))
        return;
    // The failure text passed to ui::tenta; when tenta returns false, grava returns at once.
    const QString falha = alterando
                              ? textos_.falhaAlteracao
                              : QStringLiteral(
                                    "Não consegui fazer a inclusão do novo lançamento da obra, "
                                    "tente novamente, caso o problema persista entre em contato "
                                    "com o suporte técnico.");
    db::Alteracao feito = db::Alteracao::Feita;
    if (!ui::tenta(falha, [&] {
            // Whatever the outcome, the save's transaction is over before a message shows.
            try {
                // The date and value are parsed inside the try, so their errors leave the same way
                // as database errors, after the transaction ends.
                const auto data = ptbr::parseDate(edData->text());
                if (!data)
                    throw std::runtime_error(QStringLiteral("'%1' não é uma data válida.")
                                                 .arg(edData->text())
                                                 .toStdString());
                const auto valor = edVUnitario->valor();
                if (!valor)
                    throw std::runtime_error(
                        (edVUnitario->recusa().isEmpty()
                             ? QStringLiteral("'%1' não é um valor válido.").arg(edVUnitario->text())
                             : edVUnitario->recusa())
                            .toStdString());
                l.data = *data;
                l.valor = *valor;
                l.obs = edObs->text();
                iniciaGravacao();
                if (!alterando) {
                    l.idObra = tela_.aberta().id();
                    // A false result from insere means the single statement stored nothing because
                    // a row it refers to was not found.
                    if (!dm_.insere(tipo_, l))
                        feito = db::Alteracao::NaoEncontrada;
                } else {
                    l.versao = versao_;
                    // altera returns Feita, Mudou when versao_ no longer matches, or
                    // NaoEncontrada.
                    feito = dm_.altera(tipo_, idLancamento, l);
                }
                // Only Feita commits. Any other outcome reaches encerraGravacao uncommitted.
                if (feito == db::Alteracao::Feita && gravacao_)
                    gravacao_->commit();
                encerraGravacao();
            } catch (...) {
                encerraGravacao();
                throw;
            }
        }))
        return;
    // After recarrega, carrega reads the entry again, which also takes the new versao_ for the
    // next attempt.
    if (feito == db::Alteracao::Mudou) {
        // The other station's change stays: shown, for the user to decide again.
        ui::informacao(ui::mudouEmOutraEstacao());
        tela_.aberta().recarrega();
        carrega();
        return;
    }
    // Only a failed insert goes through this one-by-one check; a change already ran its lookups
    // and its stage check before writing.
    if (feito == db::Alteracao::NaoEncontrada && !alterando) {
        // Nothing was stored. Looked up one by one, the item and the provider refuse, each with
        // its own message, one that went or was made inactive; then the stage, whose fields
        // stay for another choice; what is left is the work.
        item->confere();
        confereExtra(l);
        if (etapaSumiu(l.idEtapa))
            return;
    }
    // Any NaoEncontrada still here closes the dialog, which also reloads the list.
    if (feito == db::Alteracao::NaoEncontrada) {
        // The work, the item or the entry went with another station: nothing was saved.
        ui::informacao(alterando ? kNaoEncontrado : kSemObraOuItem);
        btnFecharClick();
        return;
    }
    // A change closes the dialog. A new entry clears the fields for the next one and keeps the
    // stage.
    if (alterando) {
        ui::informacao(textos_.alterado);
        btnFecharClick();
    } else {
        ui::informacao(textos_.lancado);
        LimpaDados();
    }
}

// The list is reloaded on each close, so the entries just saved show up in it.
void TfLancamentoObra::btnFecharClick() {
    tela_.aberta().recarrega();
    fecha();
}

// Materials.

TfMateriaisObras::TfMateriaisObras(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                                   registros::TfBuscaRegistro& buscaMateriais,
                                   registros::TfDadosRegistro& dadosMateriais, QWidget* parent)
    : TfLancamentoObra(
          Tipo::Materiais,
          {QStringLiteral("Lançamento de Materiais"), QStringLiteral("Alteração de Lançamentos"),
           QStringLiteral("O campo do código do material precisa ser preenchido, preencha o "
                          "campo do código do material e tente novamente"),
           QStringLiteral("Material lançado com sucesso."),
           QStringLiteral("Lançamento de material alterado com sucesso."),
           QStringLiteral("Não consegui fazer a alteração do lançamento de material da obra, "
                          "tente novamente, caso o problema persista entre em contato com o "
                          "suporte técnico."),
           QStringLiteral("Material não cadastrado, tente outro código, faça a busca de um "
                          "material já cadastrado ou cadastre um novo material."),
           QStringLiteral("O material está inativo, um material inativo não pode compor uma "
                          "obra."),
           QStringLiteral("Faz a busca de um material já cadastrado."),
           QStringLiteral("Cadastra um novo material")},
          dm, tela, buscaMateriais, dadosMateriais, parent) {
    // Materials: stage on row 4, notes across all five columns on row 6, and cbEtapa added to the
    // tab order after quantity.
    setObjectName(QStringLiteral("TfMateriaisObras"));
    colocaEtapa(4);
    ui::rotulado(grade(), 6, 0, 5, QStringLiteral("Observações"), edObs);
    ui::ordemDeTab({edCodigo, edData, edVUnitario, edQuantidade, cbEtapa, edObs, btnGravar,
                    btnFechar, btnBusca, btnNovo});
}

// Services.

TfServicosObras::TfServicosObras(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                                 registros::TfBuscaRegistro& buscaServicos,
                                 registros::TfDadosRegistro& dadosServicos,
                                 registros::TfBuscaRegistro& buscaPrestadores,
                                 registros::TfDadosRegistro& dadosPrestadores, QWidget* parent)
    : TfLancamentoObra(
          Tipo::Servicos,
          {QStringLiteral("Lançamento de Serviços"),
           QStringLiteral("Alteração de Lançamentos de Serviços"),
           QStringLiteral("O campo do código do serviço precisa ser preenchido, preencha o campo "
                          "do código do serviço e tente novamente."),
           QStringLiteral("Serviço lançado com sucesso."),
           QStringLiteral("Lançamento de serviço alterado com sucesso."),
           QStringLiteral("Não consegui fazer a alteração do lançamento de serviço da obra, "
                          "tente novamente, caso o problema persista entre em contato com o "
                          "suporte técnico."),
           QStringLiteral("Serviço não cadastrado, tente outro código, faça a busca de um "
                          "serviço já cadastrado ou cadastre um novo serviço."),
           QStringLiteral("O serviço está inativo, um serviço inativo não pode compor uma obra."),
           QStringLiteral("Faz a busca de um serviço já cadastrado."),
           QStringLiteral("Cadastra um novo serviço")},
          dm, tela, buscaServicos, dadosServicos, parent) {
    // Services: provider on rows 4–5, stage on 6, notes on 8.
    setObjectName(QStringLiteral("TfServicosObras"));

    // The provider: optional, and its field takes any character.
    edCodigoPrestador = ui::campo(this, QStringLiteral("edCodigoPrestador"), 6);
    edNomePrestador = ui::campo(this, QStringLiteral("edNomePrestador"), 50);
    registros::RegrasDoCampo p;
    // The provider lookup also goes through procura, so while saving it shares the save's
    // transaction.
    p.busca = [this, &dm](const QString& codigo) {
        return procura([&] { return dm.prestador(codigo); });
    };
    p.naoEncontrado = QStringLiteral(
        "Prestador de serviço não cadastrado, tente outro código, faça a busca de um prestador de "
        "serviço já cadastrado ou cadastre um novo prestador de serviço.");
    p.inativo = QStringLiteral(
        "O prestador de serviço está inativo, um prestador de serviço inativo não pode fazer "
        "parte de uma obra.");
    p.inativoAoGravar = QStringLiteral(
        "O prestador de serviço está inativo, um prestadoor de serviço inativo não pode fazer "
        "parte de uma obra.");
    // No regra is set, so the provider code keeps RegrasDoCampo's default rule.
    prestador = new registros::CampoCodigo(edCodigoPrestador, p, this);
    prestador->setObjectName(QStringLiteral("prestador"));
    prestador->mostra(edNomePrestador, registros::CampoCodigo::Parte::Descricao);
    // The provider search uses the same destination as the service search.
    btnBPrestador = prestador->ligaBusca(
        buscaPrestadores, registros::Destino::ServicosObras, QStringLiteral("btnBPrestador"),
        QStringLiteral("Faz a busca de um prestador de serviço já cadastrado."));
    btnNPrestador = prestador->ligaNovo(dadosPrestadores, registros::Operacao::NovoFora,
                                        QStringLiteral("btnNPrestador"),
                                        QStringLiteral("Cadastra um novo prestador de serviço"));
    connect(edCodigoPrestador, &ui::TEditK::exited, this, [this] { edCodigoPrestadorExit(); });
    ui::rotulado(grade(), 4, 0, 1, QStringLiteral("Cód.Prestador"), edCodigoPrestador);
    ui::rotulado(grade(), 4, 1, 3, QStringLiteral("Nome do Prestador de Serviços"),
                 edNomePrestador);
    auto* figuras = new QHBoxLayout;
    figuras->addWidget(btnBPrestador);
    figuras->addWidget(btnNPrestador);
    grade()->addLayout(figuras, 5, 4);
    colocaEtapa(6);
    ui::rotulado(grade(), 8, 0, 5, QStringLiteral("Observações"), edObs);
    ui::ordemDeTab({edCodigo, edData, edVUnitario, edQuantidade, edCodigoPrestador, cbEtapa, edObs,
                    btnGravar, btnFechar, btnBusca, btnNovo, btnBPrestador, btnNPrestador});
}

void TfServicosObras::edCodigoPrestadorExit() {
    prestador->sai();
}

void TfServicosObras::limpaExtra() {
    prestador->limpa();
}

// The stored code and name are shown as they are, without a lookup.
void TfServicosObras::mostraExtra(const Lancamento& l) {
    edCodigoPrestador->setText(l.codigoPrestador);
    edNomePrestador->setText(l.nomePrestador);
}

// When confere yields nothing, idPrestador is 0, the same as an entry with no provider.
void TfServicosObras::confereExtra(Lancamento& l) {
    const auto p = prestador->confere();
    l.idPrestador = p ? p->id : 0;
}

// Returns false when the provider code cannot be formed, which sends the caller to the one-by-one
// lookups.
bool TfServicosObras::codigosExtra(Lancamento& l) {
    const auto codigo = prestador->codigo();
    if (!codigo)
        return false;
    l.codigoPrestador = *codigo;  // empty: no provider
    return true;
}

}  // namespace lancamentos
