#pragma once

#include <QPointer>

#include "db/numeric.h"
#include "registers/common/operacao.h"
#include "ui/telamodal.h"

namespace lancamentos {
class ObraAberta;
}

namespace ui {
class TBitBtnK;
class TDBGrid;
class TEditK;
class TLabelK;
}  // namespace ui

namespace contas {

class TdmPagamentos;
class TfPagamentoObra;

// The payments the client made towards the open work: the list by date with its total, and
// the buttons that record, correct and delete one. Every new total (on showing, after every
// change) is announced by `pagamentosMudaram`, so that the open work knows it too.
class TfPagamentosObra : public ui::TelaModal {
    Q_OBJECT
  public:
    TfPagamentosObra(TdmPagamentos& dm, const lancamentos::ObraAberta& aberta,
                     QWidget* parent = nullptr);
    void ligaDialogo(TfPagamentoObra& dialogo) { dialogo_ = &dialogo; }

    // The work whose payments are shown.
    qint64 idObra() const;

    // The ID of the current payment; 0 when the list is empty.
    qint64 idSelecionado() const;
    // Reloads the list and its total, and tells the entries screen.
    void atualiza();

    void btnNovoPagamentoClick();
    void btnAlterarPagamentoClick();
    void btnExcluirPagamentoClick();

  signals:
    void pagamentosMudaram();

  protected:
    void FormShow() override;

  private:
    ui::TLabelK* lbObra = nullptr;
    ui::TDBGrid* DBGridPagamentos = nullptr;
    ui::TBitBtnK* btnNovoPagamento = nullptr;
    ui::TBitBtnK* btnAlterarPagamento = nullptr;
    ui::TBitBtnK* btnExcluirPagamento = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    ui::TLabelK* lbTotalRecebido = nullptr;
    void mostraTotal();
    TdmPagamentos& dm_;
    const lancamentos::ObraAberta& aberta_;
    QPointer<TfPagamentoObra> dialogo_;
};

// One payment: its date, its amount and a note, recorded anew or corrected.
class TfPagamentoObra : public ui::TelaModal {
    Q_OBJECT
  public:
    TfPagamentoObra(TdmPagamentos& dm, TfPagamentosObra& lista, QWidget* parent = nullptr);

    // Novo records a payment, Alterar corrects the list's current one.
    registros::Operacao operacao = registros::Operacao::Novo;
    qint64 idPagamento = 0;

    void btnGravarClick();
    void btnFecharClick();

  protected:
    void FormShow() override;

  private:
    ui::TEditK* edData = nullptr;
    ui::TEditK* edValor = nullptr;
    ui::TEditK* edObs = nullptr;
    ui::TBitBtnK* btnGravar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    void limpa();
    // Reads the payment `idPagamento` into the fields; when it is gone, says so and closes.
    bool carrega();
    TdmPagamentos& dm_;
    TfPagamentosObra& lista_;
    qint64 versao_ = 0;  // the payment's record version as read
    // Set when the date field refuses a date; counted down as the field is left after the
    // refusal and by a save, so that only the save of the very click that left the field
    // with the refusal is held back.
    int dataRecusada_ = 0;
};

}  // namespace contas
