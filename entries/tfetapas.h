#pragma once

#include <optional>

#include "entries/etapas.h"
#include "ui/telamodal.h"

class QComboBox;

namespace ui {
class TBitBtnK;
class TDBGrid;
class TEditK;
class TLabelK;
}  // namespace ui

namespace lancamentos {

class ObraAberta;

// A stage chooser's items: "0 - SEM ETAPA" and the work's stages as "N - NOME" (typing the
// number chooses one), each holding its id; `qualquer`, when not empty, goes first and holds
// none ("any stage"). The item of `id` becomes current; the first one when it is not there.
void listaEtapas(QComboBox& combo, const QList<Etapa>& etapas, std::optional<qint64> id,
                 const QString& qualquer = {});
// The stage an item of such a chooser holds: none for `qualquer`.
std::optional<qint64> etapaEscolhida(const QComboBox& combo);

// The stages of the open work: its list in order, with the budget and planned months of each
// and how many entries it holds, and the fields of the stage chosen. A new stage goes at the end;
// "Subir" and "Descer" move the chosen one. "Usar Modelo" gives the work the contractor's usual
// stages in one click; "Gravar como Modelo" keeps this work's as the usual list. A stage with
// entries is deleted only once the user agrees that they go to "Sem etapa".
class TfEtapas : public ui::TelaModal {
    Q_OBJECT
  public:
    TfEtapas(ObraAberta& aberta, QWidget* parent = nullptr);

    void btnNovaClick();
    void btnGravarClick();
    void btnExcluirClick();
    void btnSubirClick() { move(-1); }
    void btnDescerClick() { move(+1); }
    void btnModeloClick();
    void btnGravarModeloClick();

  protected:
    void FormShow() override;

  private:
    // The list again (after any change, or another station's), the row of `id` current.
    void recarrega(qint64 id);
    // The chosen row's stage into the fields; a new one when the list is empty.
    void mostraEscolhida();
    std::optional<Etapa> escolhida() const;
    void move(int passo);

    ObraAberta& aberta_;
    TdmEtapas& dm_;
    ui::TLabelK* lbObra = nullptr;
    ui::TDBGrid* grade = nullptr;
    ui::TEditK* edNome = nullptr;
    ui::TEditK* edOrcamento = nullptr;
    ui::TEditK* edInicio = nullptr;
    ui::TEditK* edFim = nullptr;
    ui::TBitBtnK* btnNova = nullptr;
    ui::TBitBtnK* btnGravar = nullptr;
    ui::TBitBtnK* btnExcluir = nullptr;
    ui::TBitBtnK* btnSubir = nullptr;
    ui::TBitBtnK* btnDescer = nullptr;
    ui::TBitBtnK* btnModelo = nullptr;
    ui::TBitBtnK* btnGravarModelo = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    qint64 editando_ = 0;  // the stage in the fields; 0: a new one
};

}  // namespace lancamentos
