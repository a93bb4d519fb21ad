/*
 * Runs the client payments of the open work through two modal screens that share one
 * TdmPagamentos. The list loads the work's payments into cdsPagamentos, shows their total and
 * announces it, and opens the payment dialog for Novo or Alterar. The list must get its dialog
 * through ligaDialogo before either button is used, since both buttons dereference it. The dialog
 * reads the selected ID from the list, saves through the data module and, whatever the outcome,
 * asks the list to reload with atualiza. That reload refreshes the total and emits
 * pagamentosMudaram again.
 */
#include "accounts/tfpagamentos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "accounts/tdmpagamentos.h"
#include "entries/obraaberta.h"
#include "entries/relatorio.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "ui/ptbr.h"

namespace contas {

namespace {

// Shown when the dialog cannot find the payment it is to load or correct, both when it opens and
// when a save reports the payment missing.
const QString kNaoEncontrado = QStringLiteral(
    "O pagamento não foi encontrado, tente novamente, caso o problema persista entre em contato "
    "com o suporte técnico.");

}  // namespace

TfPagamentosObra::TfPagamentosObra(TdmPagamentos& dm, const lancamentos::ObraAberta& aberta,
                                   QWidget* parent)
    : TelaModal(parent), dm_(dm), aberta_(aberta) {
    setObjectName(QStringLiteral("TfPagamentosObra"));
    setWindowTitle(QStringLiteral("Pagamentos do Cliente"));
    resize(640, 420);

    lbObra = new ui::TLabelK(QString(), this);
    lbObra->setObjectName(QStringLiteral("lbObra"));
    lbObra->setAutoFillBackground(false);
    DBGridPagamentos = new ui::TDBGrid(this);
    DBGridPagamentos->setObjectName(QStringLiteral("DBGridPagamentos"));
    // Date and amount as wide as the widest they can be (a payment holds up to the largest
    // amount), the note the rest.
    DBGridPagamentos->setDataSet(dm_.cdsPagamentos,
                                 {{"ID", {}, 0},
                                  {"DATA", "Data", 10, Qt::AlignLeft | Qt::AlignVCenter,
                                   lancamentos::formatoDoCampo(QStringLiteral("DATA")),
                                   ptbr::formatDate(QDate(2088, 12, 28))},
                                  {"VALOR", "Valor", 16, Qt::AlignRight | Qt::AlignVCenter,
                                   lancamentos::formatoDoCampo(QStringLiteral("VALOR")),
                                   ptbr::formatCurrency(db::kMaiorValor)},
                                  {"OBS", "Observações", 40}},
                                 QString());
    // Column 0 is ID, with width 0 and no title: it stays in the data set so that idSelecionado
    // can read it, but the user never sees it.
    DBGridPagamentos->setColumnHidden(0, true);

    btnNovoPagamento =
        ui::botao(this, QStringLiteral("btnNovoPagamento"), QStringLiteral("Novo Pagamento"),
                  QStringLiteral("document-new"), QColor(0x4a, 0x8a, 0x3a));
    btnAlterarPagamento =
        ui::botao(this, QStringLiteral("btnAlterarPagamento"), QStringLiteral("Alterar Pagamento"),
                  QStringLiteral("document-edit"));
    btnExcluirPagamento =
        ui::botao(this, QStringLiteral("btnExcluirPagamento"), QStringLiteral("Excluir Pagamento"),
                  QStringLiteral("edit-delete"), QColor(0xb0, 0x30, 0x30));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    // The public click methods hold the actions, and these connections only forward to them.
    connect(btnNovoPagamento, &QPushButton::clicked, this, [this] { btnNovoPagamentoClick(); });
    connect(btnAlterarPagamento, &QPushButton::clicked, this,
            [this] { btnAlterarPagamentoClick(); });
    connect(btnExcluirPagamento, &QPushButton::clicked, this,
            [this] { btnExcluirPagamentoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });

    // Starts with the text for an empty amount; the real total replaces it once FormShow opens the
    // data set.
    lbTotalRecebido = new ui::TLabelK(lancamentos::textoRecebido({}), this);
    lbTotalRecebido->setObjectName(QStringLiteral("lbTotalRecebido"));
    lbTotalRecebido->setAutoFillBackground(false);
    lbTotalRecebido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = lbTotalRecebido->font();
    f.setPointSize(12);
    lbTotalRecebido->setFont(f);

    // The label sits on top, the grid takes all spare height (stretch 1) and the total sits below
    // it. Under them is a row with the three action buttons on the left and Fechar pushed to the
    // right by the stretch.
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(lbObra);
    corpo->addWidget(DBGridPagamentos, 1);
    corpo->addWidget(lbTotalRecebido);
    auto* botoes = new QHBoxLayout;
    for (auto* b : {btnNovoPagamento, btnAlterarPagamento, btnExcluirPagamento}) {
        b->setMinimumWidth(150);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    btnFechar->setMinimumWidth(110);
    botoes->addWidget(btnFechar);
    corpo->addLayout(botoes);
    ui::ordemDeTab(
        {DBGridPagamentos, btnNovoPagamento, btnAlterarPagamento, btnExcluirPagamento, btnFechar});
}

qint64 TfPagamentosObra::idObra() const {
    return aberta_.id();
}

// Sets the heading and reopens the data set on every show, so the list and the total follow the
// database and not what was read the last time the screen was open.
void TfPagamentosObra::FormShow() {
    lbObra->setText(QStringLiteral("Obra: ") + aberta_.obra().codigo + QStringLiteral(" / ") +
                    aberta_.obra().nome);
    dm_.abre(idObra());  // with what other stations recorded since the screen loaded the work
    mostraTotal();
    DBGridPagamentos->setFocus();
}

// Called by the dialog after each save outcome and each close, and by the deletion, so the grid
// and the total stay in step with what was stored.
void TfPagamentosObra::atualiza() {
    dm_.atualiza();
    mostraTotal();
}

// Emits on every call, even when the total did not change, so listeners get repeats.
void TfPagamentosObra::mostraTotal() {
    lbTotalRecebido->setText(lancamentos::textoRecebido(dm_.total()));
    emit pagamentosMudaram();
}

// Reads the ID of the data set's current row. With no current row (currentRow below 0, as when the
// list is empty) it returns 0, which every caller takes as nothing selected.
qint64 TfPagamentosObra::idSelecionado() const {
    const db::DataSet& cds = dm_.cdsPagamentos;
    return cds.currentRow() < 0 ? 0 : cds.field(QStringLiteral("ID")).asInt();
}

// A new payment needs no selection; the dialog's FormShow reads operacao to pick its title and to
// decide whether to load a payment.
void TfPagamentosObra::btnNovoPagamentoClick() {
    dialogo_->operacao = registros::Operacao::Novo;
    ui::showModal(*dialogo_);
}

// Only the operation is set here; the dialog reads the selected ID itself, in its FormShow.
void TfPagamentosObra::btnAlterarPagamentoClick() {
    if (idSelecionado() == 0) {
        ui::informacao(QStringLiteral("É necessário selecionar o pagamento que deseja alterar."));
        return;
    }
    dialogo_->operacao = registros::Operacao::Alterar;
    ui::showModal(*dialogo_);
}

// Confirms, deletes by ID inside ui::tenta and reports one of two outcomes: exclui returning false
// means no row with that ID was left to delete.
void TfPagamentosObra::btnExcluirPagamentoClick() {
    const qint64 id = idSelecionado();
    if (id == 0) {
        ui::informacao(QStringLiteral("É necessário selecionar o pagamento que deseja excluir."));
        return;
    }
    if (!ui::confirma(QStringLiteral("Deseja realmente excluir o pagamento ?")))
        return;
    bool excluido = false;
    if (ui::tenta(QStringLiteral("Não consegui fazer a exclusão do pagamento, tente novamente, "
                                 "caso o problema persista entre em contato com o suporte "
                                 "técnico."),
                  [&] { excluido = dm_.exclui(id); }))
        ui::informacao(excluido ? QStringLiteral("Pagamento excluído com sucesso.")
                                : QStringLiteral("O pagamento não foi encontrado, ele pode ter "
                                                 "sido excluído por outra estação."));
    // Runs on every path past the confirmation, failed attempts included, so a row removed by
    // another station also leaves the grid.
    atualiza();
}

TfPagamentoObra::TfPagamentoObra(TdmPagamentos& dm, TfPagamentosObra& lista, QWidget* parent)
    : TelaModal(parent), dm_(dm), lista_(lista) {
    setObjectName(QStringLiteral("TfPagamentoObra"));
    resize(520, 150);
    // A required date field of width 20; its refusals feed the counter kept below.
    edData = ui::campo(this, QStringLiteral("edData"), 20);
    edData->setData(true);
    edData->setDataRequerida(true);
    // A refusal is followed by the field's own `exited` when it happens on leaving.
    connect(edData, &ui::TEditK::dataRecusada, this, [this] { dataRecusada_ = 2; });
    connect(edData, &ui::TEditK::exited, this, [this] {
        if (dataRecusada_ > 0)
            --dataRecusada_;
    });
    // Typing again clears any pending hold, so a corrected date is never held back.
    connect(edData, &QLineEdit::textEdited, this, [this] { dataRecusada_ = 0; });
    edValor = ui::campoDeValor(this, QStringLiteral("edValor"), true, 2);
    edObs = ui::campo(this, QStringLiteral("edObs"), 80);
    // Notes are turned to upper case as they are typed.
    edObs->setCharCase(ui::TEditK::CharCase::Upper);
    btnGravar = ui::botao(this, QStringLiteral("btnGravar"), QStringLiteral("Gravar"),
                          QStringLiteral("document-save"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    // Date and value sit side by side on row 0, and the notes span both columns on row 2; column 1
    // grows with the window's width.
    QGridLayout* grade = ui::corpoDeDialogo(this, {btnGravar, btnFechar});
    ui::rotulado(grade, 0, 0, 1, QStringLiteral("Data"), edData);
    ui::rotulado(grade, 0, 1, 1, QStringLiteral("Valor"), edValor);
    ui::rotulado(grade, 2, 0, 2, QStringLiteral("Observações"), edObs);
    grade->setColumnStretch(1, 1);
    ui::ordemDeTab({edData, edValor, edObs, btnGravar, btnFechar});
}

// Prepares a fresh entry: today's date, a zero amount, an empty note, no pending date refusal, and
// focus on the date.
void TfPagamentoObra::limpa() {
    dataRecusada_ = 0;
    edData->setText(ptbr::formatDate(QDate::currentDate()));
    edValor->setText(QStringLiteral("R$ 0,00"));
    edObs->clear();
    edData->setFocus();
}

// Clears first, so a new payment never inherits the fields of the previous one. For Alterar, the
// ID is taken from the list's current row at this moment and then loaded.
void TfPagamentoObra::FormShow() {
    limpa();
    const bool alterando = operacao == registros::Operacao::Alterar;
    setWindowTitle(alterando ? QStringLiteral("Alteração de Pagamento")
                             : QStringLiteral("Pagamento do Cliente"));
    if (!alterando)
        return;
    idPagamento = lista_.idSelecionado();
    carrega();
}

// Also keeps the version it read, which travels in the Pagamento handed to altera; a Mudou answer
// there sends the dialog back here.
bool TfPagamentoObra::carrega() {
    const auto p = dm_.pagamento(idPagamento);
    // When the payment is gone, the list is reloaded so the stale row disappears, and the dialog
    // closes.
    if (!p) {
        ui::informacao(kNaoEncontrado);
        lista_.atualiza();
        fecha();
        return false;
    }
    edData->setText(ptbr::formatDate(p->data));
    edValor->setValor(p->valor);
    edObs->setText(p->obs);
    versao_ = p->versao;
    return true;
}

void TfPagamentoObra::btnGravarClick() {
    // The date field has just refused what was typed (leaving it for this click) and put
    // today's date in its place: the user sees that date before a payment is stored with it.
    if (std::exchange(dataRecusada_, 0) > 0)
        return;
    // The text is parsed again here; if it is still not a date, nothing is stored.
    const auto data = ptbr::parseDate(edData->text());
    if (!data) {
        ui::informacao(QStringLiteral(
            "A data do pagamento não é válida, altere o campo data e tente novamente."));
        edData->setFocus();
        return;
    }
    const auto valor = edValor->valor();
    // Rejects an empty or unreadable amount, zero or a negative one, and anything above
    // db::kMaiorValor, the same bound used to size the grid's value column.
    if (!valor || !valor->isPositive() || valor->compare(db::kMaiorValor) > 0) {
        ui::informacao(
            QStringLiteral("O valor do pagamento deve ser maior que R$ 0,00 e no máximo "
                           "R$ 9.999.999.999.999,99, altere o campo valor e tente "
                           "novamente."));
        edValor->setFocus();
        return;
    }
    // Built with the list's work ID and with versao_ as it was last read.
    Pagamento p{lista_.idObra(), *data, *valor, edObs->text(), versao_};
    const bool alterando = operacao == registros::Operacao::Alterar;
    const QString falha = alterando ? QStringLiteral(
                                          "Não consegui fazer a alteração do pagamento, "
                                          "tente novamente, caso o problema persista "
                                          "entre em contato com o suporte técnico.")
                                    : QStringLiteral(
                                          "Não consegui registrar o pagamento, tente "
                                          "novamente, caso o problema persista entre "
                                          "em contato com o suporte técnico.");
    db::Alteracao feito = db::Alteracao::Feita;
    // When tenta reports a failure, the dialog stays open with the typed values so the user can
    // try again.
    if (!ui::tenta(falha, [&] {
            // insere only reports success or not; false is taken as the work being gone and mapped
            // to NaoEncontrada.
            if (!alterando)
                feito = dm_.insere(p) ? db::Alteracao::Feita : db::Alteracao::NaoEncontrada;
            else
                feito = dm_.altera(idPagamento, p);
        }))
        return;
    if (feito == db::Alteracao::Mudou) {
        // Changed by another station since it was read: nothing was saved.
        ui::informacao(ui::mudouEmOutraEstacao());
        // Reloads both sides: the list, and the fields with the newer data and version, so a
        // second Gravar acts on what is stored now.
        lista_.atualiza();
        carrega();
        return;
    }
    if (feito == db::Alteracao::NaoEncontrada) {
        // The work, or the payment, went with another station meanwhile: nothing was stored.
        ui::informacao(alterando ? kNaoEncontrado
                                 : QStringLiteral("A obra não foi encontrada, ela pode ter sido "
                                                  "excluída por outra estação. O pagamento não foi "
                                                  "registrado."));
        btnFecharClick();
        return;
    }
    // A correction closes the dialog, and btnFecharClick also reloads the list. A new payment
    // keeps the dialog open, cleared for the next one, after the list shows it.
    if (alterando) {
        ui::informacao(QStringLiteral("Pagamento alterado com sucesso."));
        btnFecharClick();
    } else {
        ui::informacao(QStringLiteral("Pagamento registrado com sucesso."));
        lista_.atualiza();
        limpa();
    }
}

// Every close goes through a reload of the list, so its total matches whatever was stored while
// the dialog was open.
void TfPagamentoObra::btnFecharClick() {
    lista_.atualiza();
    fecha();
}

}  // namespace contas
