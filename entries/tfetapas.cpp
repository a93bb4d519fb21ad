/*
 * Runs the open work's stage window and provides the two helpers that fill and read a stage
 * chooser. The window reads its list through the stages' data module and shows the chosen row's
 * stage in the fields. It writes a new or changed stage, a deletion, a swap of two orders, the
 * usual stages or the usual list through that module, each inside ui::tenta with its own failure
 * message. After each write except saving the usual list, it reloads its list and asks the open
 * work to reload too. editando_ holds the stage in the fields: choosing a row sets it and "Nova
 * Etapa" clears it, and saving inserts or alters by it.
 */
#include "entries/tfetapas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "entries/obraaberta.h"
#include "entries/tdmlancamentosobras.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/messages.h"
#include "ui/ptbr.h"

namespace lancamentos {

namespace {

// Shared by saving, moving, applying the usual stages and saving them as the usual list.
const QString kFalha = QStringLiteral(
    "Não consegui gravar a etapa da obra, tente novamente, caso o problema persista entre em "
    "contato com o suporte técnico.");
const QString kNaoEncontrada =
    QStringLiteral("A etapa não foi encontrada, ela pode ter sido excluída por outra estação.");

// Grid cells of the month columns get the same text textoDoMes gives the month fields.
QString mesNaGrade(const QVariant& v) {
    return textoDoMes(v.toDate());
}

}  // namespace

// The items are built first so they can be compared with what the combo already holds.
void listaEtapas(QComboBox& combo, const QList<Etapa>& etapas, std::optional<qint64> id,
                 const QString& qualquer) {
    QList<std::pair<QString, QVariant>> itens;
    if (!qualquer.isEmpty())
        itens.append({qualquer, QVariant()});
    // This item holds qint64(0), not an invalid QVariant, so etapaEscolhida tells "no stage" (0)
    // apart from "any stage" (none).
    itens.append({QStringLiteral("0 - ") + kSemEtapa.toUpper(), qint64(0)});
    for (const Etapa& e : etapas)
        itens.append({QStringLiteral("%1 - %2").arg(e.ordem).arg(e.nome), e.id});
    // Filled again only when the stages changed: the entry dialog lists them after every save,
    // and most saves leave them as they were.
    bool iguais = combo.count() == itens.size();
    for (int i = 0; iguais && i < itens.size(); ++i)
        iguais = combo.itemText(i) == itens[i].first && combo.itemData(i) == itens[i].second;
    if (!iguais) {
        combo.clear();
        for (const auto& [texto, dado] : itens)
            combo.addItem(texto, dado);
    }
    // No id chooses index 0: `qualquer` when given, else "0 - SEM ETAPA". findData gives -1 for a
    // stage no longer listed (say id 7, deleted), and that also falls back to 0.
    const int i = id ? combo.findData(*id) : 0;
    combo.setCurrentIndex(i < 0 ? 0 : i);
}

std::optional<qint64> etapaEscolhida(const QComboBox& combo) {
    // Invalid only for the `qualquer` item or when nothing is current.
    const QVariant v = combo.currentData();
    if (!v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

// dm_ is the stages module owned by the open work's entries module, so it shares that connection.
TfEtapas::TfEtapas(ObraAberta& aberta, QWidget* parent)
    : TelaModal(parent), aberta_(aberta), dm_(aberta.dm().etapas()) {
    setObjectName(QStringLiteral("TfEtapas"));
    setWindowTitle(QStringLiteral("Etapas da Obra"));
    lbObra = new ui::TLabelK(QString(), this);
    lbObra->setObjectName(QStringLiteral("lbObra"));
    QFont negrito = lbObra->font();
    negrito.setBold(true);
    lbObra->setFont(negrito);

    grade = new ui::TDBGrid(this);
    grade->setObjectName(QStringLiteral("dbGridEtapas"));
    // A stage without a budget has a null cell, shown empty rather than as R$ 0,00.
    const auto dinheiro = [](const QVariant& v) {
        return v.isValid() ? ptbr::formatCurrency(v.value<db::Numeric>()) : QString();
    };
    grade->setDataSet(
        dm_.cdsEtapas,
        {{"ID", {}, 0},
         {"ORDEM", "Nº", 3, Qt::AlignRight | Qt::AlignVCenter},
         {"NOME", "Etapa", 30},
         {"ORCAMENTO", "Orçamento", 16, Qt::AlignRight | Qt::AlignVCenter, dinheiro,
          ptbr::formatCurrency(db::kMaiorValor)},
         {"INICIO", "Início", 7, Qt::AlignLeft | Qt::AlignVCenter, mesNaGrade,
          QStringLiteral("12/2088")},
         {"FIM", "Fim", 7, Qt::AlignLeft | Qt::AlignVCenter, mesNaGrade, QStringLiteral("12/2088")},
         {"LANCAMENTOS", "Lançamentos", 6, Qt::AlignRight | Qt::AlignVCenter}},
        QString());
    // The ID column stays in the dataset for recarrega and escolhida but is not shown.
    grade->setColumnHidden(0, true);
    grade->setMinimumSize(760, 240);  // every column whole, the entries' count too
    // Every row change refills the fields, so anything typed but not saved is lost when another
    // row is chosen.
    connect(&dm_.cdsEtapas, &db::DataSet::currentRowChanged, this, [this] { mostraEscolhida(); });

    edNome = ui::campo(this, QStringLiteral("edNome"), 50);
    // Stage names are typed and stored in upper case.
    edNome->setCharCase(ui::TEditK::CharCase::Upper);
    edOrcamento = ui::campoDeValor(this, QStringLiteral("edOrcamento"), true, 2);
    edInicio = ui::campo(this, QStringLiteral("edInicio"), 7);
    edFim = ui::campo(this, QStringLiteral("edFim"), 7);
    // Both month fields take "mm/aaaa", seven characters, as their maximum length allows.
    for (ui::TEditK* e : {edInicio, edFim}) {
        e->setPlaceholderText(QStringLiteral("mm/aaaa"));
        e->setFixedWidth(90);
    }

    const QColor verde(0x4a, 0x8a, 0x3a), vermelho(0xb0, 0x30, 0x30);
    btnNova = ui::botao(this, QStringLiteral("btnNova"), QStringLiteral("&Nova Etapa"),
                        QStringLiteral("document-new"), verde);
    btnGravar = ui::botao(this, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"),
                          QStringLiteral("document-save"));
    btnExcluir = ui::botao(this, QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"),
                           QStringLiteral("edit-delete"), vermelho);
    btnSubir = ui::botao(this, QStringLiteral("btnSubir"), QStringLiteral("&Subir"),
                         QStringLiteral("go-up"));
    btnDescer = ui::botao(this, QStringLiteral("btnDescer"), QStringLiteral("&Descer"),
                          QStringLiteral("go-down"));
    btnModelo = ui::botao(this, QStringLiteral("btnModelo"), QStringLiteral("Usar &Modelo"),
                          QStringLiteral("edit-paste"));
    btnModelo->setToolTip(QStringLiteral(
        "Acrescenta à obra as etapas da sua lista de costume que ela ainda não tem."));
    btnGravarModelo =
        ui::botao(this, QStringLiteral("btnGravarModelo"), QStringLiteral("Gravar como M&odelo"),
                  QStringLiteral("document-save-as"));
    btnGravarModelo->setToolTip(
        QStringLiteral("Guarda as etapas desta obra como a sua lista de costume."));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"),
                          QStringLiteral("window-close"), vermelho);
    connect(btnNova, &QPushButton::clicked, this, [this] { btnNovaClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnSubir, &QPushButton::clicked, this, [this] { btnSubirClick(); });
    connect(btnDescer, &QPushButton::clicked, this, [this] { btnDescerClick(); });
    connect(btnModelo, &QPushButton::clicked, this, [this] { btnModeloClick(); });
    connect(btnGravarModelo, &QPushButton::clicked, this, [this] { btnGravarModeloClick(); });
    // Closing saves nothing; unsaved field edits are dropped.
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(lbObra);
    auto* meio = new QHBoxLayout;
    meio->addWidget(grade, 1);
    auto* ordem = new QVBoxLayout;
    ordem->addWidget(btnSubir);
    ordem->addWidget(btnDescer);
    ordem->addStretch();
    meio->addLayout(ordem);
    corpo->addLayout(meio, 1);
    auto* campos = new QGridLayout;
    ui::rotulado(campos, 0, 0, 1, QStringLiteral("Etapa"), edNome);
    ui::rotulado(campos, 0, 1, 1, QStringLiteral("Orçamento"), edOrcamento);
    ui::rotulado(campos, 0, 2, 1, QStringLiteral("Início previsto"), edInicio);
    ui::rotulado(campos, 0, 3, 1, QStringLiteral("Fim previsto"), edFim);
    campos->setColumnStretch(0, 1);
    corpo->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnNova, btnGravar, btnExcluir})
        botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {btnModelo, btnGravarModelo, btnFechar})
        botoes->addWidget(b);
    corpo->addLayout(botoes);
    // Tab goes from the grid through the fields to Gravar, before Nova.
    ui::ordemDeTab({grade, edNome, edOrcamento, edInicio, edFim, btnGravar, btnNova, btnExcluir,
                    btnSubir, btnDescer, btnModelo, btnGravarModelo, btnFechar});
}

// The work's code is shown trimmed; an empty list puts focus on the name so the first stage can be
// typed at once.
void TfEtapas::FormShow() {
    const Obra& o = aberta_.obra();
    lbObra->setText(QStringLiteral("Obra: %1 - %2").arg(o.codigo.trimmed(), o.nome));
    recarrega(0);
    if (dm_.cdsEtapas.isEmpty())
        edNome->setFocus();
    else
        grade->setFocus();
}

// With id 0 the loop does not run and the current row is whichever one abreLista leaves.
// mostraEscolhida is called here as well, so the fields follow the reloaded data even when no row
// change is signalled.
void TfEtapas::recarrega(qint64 id) {
    dm_.abreLista(aberta_.id());
    db::DataSet& cds = dm_.cdsEtapas;
    for (int r = 0; id != 0 && r < cds.rowCount(); ++r)
        if (cds.value(r, QStringLiteral("ID")).toLongLong() == id) {
            cds.setCurrentRow(r);
            break;
        }
    mostraEscolhida();
}

// The stage is read again by its id rather than taken from the grid row, so another station's
// latest values show. It is none when no row is current or the stage is gone.
std::optional<Etapa> TfEtapas::escolhida() const {
    const db::DataSet& cds = dm_.cdsEtapas;
    if (cds.currentRow() < 0)
        return std::nullopt;
    return dm_.etapa(cds.field(QStringLiteral("ID")).asInt());
}

// No stage leaves editando_ at 0, so Gravar inserts.
void TfEtapas::mostraEscolhida() {
    const auto e = escolhida();
    editando_ = e ? e->id : 0;
    edNome->setText(e ? e->nome : QString());
    // A missing budget shows "R$ 0,00", and saving zero stores none (see below), so the two mean
    // the same.
    if (e && e->orcamento)
        edOrcamento->setValor(*e->orcamento);
    else
        edOrcamento->setText(QStringLiteral("R$ 0,00"));
    edInicio->setText(e ? textoDoMes(e->inicio) : QString());
    edFim->setText(e ? textoDoMes(e->fim) : QString());
}

void TfEtapas::btnNovaClick() {
    editando_ = 0;
    edNome->clear();
    edOrcamento->setText(QStringLiteral("R$ 0,00"));
    edInicio->clear();
    edFim->clear();
    edNome->setFocus();
}

// An alteration starts from the stage as read again, so members without a field, such as its
// order, are kept.
void TfEtapas::btnGravarClick() {
    Etapa e;
    if (editando_ != 0) {
        const auto lida = dm_.etapa(editando_);
        // Deleted by another station since it was chosen: nothing is written, and the list reloads
        // with its first row.
        if (!lida) {
            ui::informacao(kNaoEncontrada);
            recarrega(0);
            return;
        }
        e = *lida;
    }
    e.idObra = aberta_.id();
    e.nome = edNome->text().trimmed();
    if (e.nome.isEmpty()) {
        ui::informacao(QStringLiteral(
            "O nome da etapa precisa ser preenchido, preencha o nome da etapa e tente novamente."));
        edNome->setFocus();
        return;
    }
    // None when the text is not a value; recusa() gives the reason when the field has one.
    const auto orcamento = edOrcamento->valor();
    if (!orcamento) {
        ui::informacao(edOrcamento->recusa().isEmpty()
                           ? QStringLiteral("'%1' não é um valor válido.").arg(edOrcamento->text())
                           : edOrcamento->recusa());
        edOrcamento->setFocus();
        return;
    }
    // A zero budget is stored as none.
    e.orcamento = orcamento->value == 0 ? std::nullopt : std::optional<db::Numeric>(*orcamento);
    // Each month is cleared first; a blank field leaves its date invalid, meaning no planned
    // month.
    for (auto [campo, mes] : {std::pair{edInicio, &e.inicio}, std::pair{edFim, &e.fim}}) {
        *mes = QDate();
        if (campo->text().trimmed().isEmpty())
            continue;
        const auto lido = mesDoTexto(campo->text());
        if (!lido) {
            ui::informacao(QStringLiteral("'%1' não é um mês válido, digite o mês e o ano como "
                                          "em 03/2027 e tente novamente.")
                               .arg(campo->text()));
            campo->setFocus();
            return;
        }
        *mes = *lido;
    }
    // Checked only when both months are given: início 05/2027 with fim 03/2027 is refused.
    if (e.inicio.isValid() && e.fim.isValid() && e.fim < e.inicio) {
        ui::informacao(QStringLiteral(
            "O fim previsto da etapa é anterior ao início, altere as datas e tente novamente."));
        edFim->setFocus();
        return;
    }
    // id starts as the altered stage's, so it stays current after the reload; an insert replaces
    // it with the new id, and 0 means nothing was stored because the work was not found.
    qint64 id = e.id;
    db::Alteracao feito = db::Alteracao::Feita;
    // On a failed write ui::tenta returns false and nothing is reloaded.
    if (!ui::tenta(kFalha, [&] {
            if (e.id == 0) {
                id = dm_.insere(e);
                if (id == 0)
                    feito = db::Alteracao::NaoEncontrada;
            } else {
                feito = dm_.altera(e);
            }
        }))
        return;
    // Mudou: another station changed the stage after it was read, and this alteration was refused.
    if (feito == db::Alteracao::Mudou)
        ui::informacao(ui::mudouEmOutraEstacao());
    else if (feito == db::Alteracao::NaoEncontrada)
        ui::informacao(e.id == 0 ? QStringLiteral("A obra não foi encontrada, ela pode ter sido "
                                                  "excluída por outra estação.")
                                 : kNaoEncontrada);
    // The open work reloads as well, so its other views see the stage's change.
    recarrega(id);
    aberta_.recarrega();
    // Only after an insert succeeds are the fields cleared for the next stage.
    if (feito == db::Alteracao::Feita && e.id == 0)
        btnNovaClick();  // the next stage, at once
}

void TfEtapas::btnExcluirClick() {
    const auto e = escolhida();
    if (!e) {
        ui::informacao(QStringLiteral("Selecione a etapa que deseja excluir."));
        return;
    }
    // The count both words the question and tells exclui whether entries are expected. When none
    // were counted but another station has posted to the stage since, exclui returns
    // ComLancamentos and the stage stays.
    const int n = dm_.lancamentos(e->id);
    const QString pergunta =
        n == 0 ? QStringLiteral("Deseja realmente excluir a etapa %1?").arg(e->nome)
               : QStringLiteral(
                     "A etapa %1 tem %2 lançamento(s). Ao excluí-la, eles passam "
                     "para \"%3\". Deseja realmente excluir a etapa?")
                     .arg(e->nome)
                     .arg(n)
                     .arg(kSemEtapa);
    if (!ui::confirma(pergunta))
        return;
    TdmEtapas::Exclusao feito = TdmEtapas::Exclusao::Feita;
    if (!ui::tenta(QStringLiteral("Não consegui excluir a etapa da obra, tente novamente, caso o "
                                  "problema persista entre em contato com o suporte técnico."),
                   [&] { feito = dm_.exclui(e->id, n > 0); }))
        return;
    if (feito == TdmEtapas::Exclusao::NaoEncontrada)
        ui::informacao(kNaoEncontrada);
    else if (feito == TdmEtapas::Exclusao::ComLancamentos)
        ui::informacao(QStringLiteral(
            "Outra estação acabou de lançar nesta etapa, a etapa não foi excluída. Confira os "
            "lançamentos e tente novamente."));
    recarrega(0);
    aberta_.recarrega();
}

// passo is -1 for Subir and +1 for Descer; moving past either end of the grid does nothing.
void TfEtapas::move(int passo) {
    const db::DataSet& cds = dm_.cdsEtapas;
    const int atual = cds.currentRow(), outra = atual + passo;
    if (atual < 0 || outra < 0 || outra >= cds.rowCount())
        return;
    // The stages are read again and matched to grid rows by position. A shorter list means another
    // station deleted some, so the grid only reloads.
    const QList<Etapa> todas = dm_.daObra(aberta_.id());
    if (atual >= todas.size() || outra >= todas.size())
        return recarrega(0);
    Etapa a = todas[atual], b = todas[outra];
    if (a.ordem == b.ordem)  // tied orders (two stations adding at once): number them apart
        b.ordem = a.ordem + passo;
    if (!ui::tenta(kFalha, [&] { dm_.troca(a, b); }))
        return;
    // The moved stage stays current, so repeated clicks keep moving it.
    recarrega(a.id);
    aberta_.recarrega();
}

void TfEtapas::btnModeloClick() {
    int feitas = 0;
    // aplicaModelo returns how many stages it added; 0 means the work already had every one.
    if (!ui::tenta(kFalha, [&] { feitas = dm_.aplicaModelo(aberta_.id()); }))
        return;
    if (feitas == 0)
        ui::informacao(QStringLiteral("A obra já tem todas as etapas da sua lista de costume."));
    recarrega(0);
    aberta_.recarrega();
}

// Only the names are kept, in the work's order; the budgets and months are not.
void TfEtapas::btnGravarModeloClick() {
    QStringList nomes;
    for (const Etapa& e : dm_.daObra(aberta_.id()))
        nomes << e.nome;
    if (nomes.isEmpty()) {
        ui::informacao(QStringLiteral("A obra não tem etapas para guardar como modelo."));
        return;
    }
    if (!ui::confirma(QStringLiteral("As etapas desta obra passam a ser a sua lista de costume "
                                     "para as obras novas. Deseja continuar?")))
        return;
    // The work itself is unchanged, so nothing reloads.
    if (ui::tenta(kFalha, [&] { dm_.gravaModelo(nomes); }))
        ui::informacao(QStringLiteral("Lista de etapas de costume gravada com sucesso."));
}

}  // namespace lancamentos
