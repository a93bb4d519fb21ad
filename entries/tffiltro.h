#pragma once

#include "entries/filtro.h"
#include "ui/telamodal.h"

namespace registros {
class CampoCodigo;
class TfBuscaRegistro;
}  // namespace registros
namespace ui {
class TBitBtnK;
class TComboBoxK;
class TEditK;
}  // namespace ui

namespace lancamentos {

class TdmLancamentosObras;
class TfLancamentosObras;

// The filter of an entries list: the user fills some criteria and switches the filter on over
// the list already loaded. The fields keep what was typed between showings.
class TfFiltroLancamentos : public ui::TelaModal {
    Q_OBJECT
  public:
    // The criteria as the fields hold them now (the report prints them).
    Filtro criterios() const;
    void btnFiltrarClick();
    void btnFecharClick() { fecha(); }

  protected:
    TfFiltroLancamentos(Tipo tipo, TdmLancamentosObras& dm, TfLancamentosObras& tela,
                        registros::TfBuscaRegistro& busca,
                        registros::TfBuscaRegistro* buscaPrestadores, QWidget* parent);
    void FormShow() override;

  protected:                         // the controls, laid out by the subclasses
    ui::TEditK* edCodigo = nullptr;  // the material or service code
    ui::TEditK* edDescricao = nullptr;
    ui::TBitBtnK* btnBusca = nullptr;
    ui::TEditK* edCodigoPrestador = nullptr;  // services only
    ui::TEditK* edNomePrestador = nullptr;
    ui::TBitBtnK* btnBPRestador = nullptr;
    ui::TEditK* edDataInicial = nullptr;
    ui::TEditK* edDataFinal = nullptr;
    ui::TComboBoxK* cbEtapa = nullptr;  // any stage, "Sem etapa" or one of the work's
    ui::TBitBtnK* btnFiltrar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;

  private:
    Tipo tipo_;
    TfLancamentosObras& tela_;
    registros::CampoCodigo* item_ = nullptr;
    registros::CampoCodigo* prestador_ = nullptr;
};

class TfFiltroMateriais : public TfFiltroLancamentos {
    Q_OBJECT
  public:
    TfFiltroMateriais(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                      registros::TfBuscaRegistro& buscaMateriais, QWidget* parent = nullptr);
};

class TfFiltroServicos : public TfFiltroLancamentos {
    Q_OBJECT
  public:
    TfFiltroServicos(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                     registros::TfBuscaRegistro& buscaServicos,
                     registros::TfBuscaRegistro& buscaPrestadores, QWidget* parent = nullptr);
};

}  // namespace lancamentos
