#pragma once

#include <map>
#include <optional>

#include "registers/common/escolha.h"
#include "registers/common/operacao.h"
#include "registers/common/registro.h"
#include "ui/telamodal.h"

class QButtonGroup;
class QGroupBox;

namespace ui {
class TBitBtnK;
class TCheckBoxK;
class TDBGrid;
class TEditK;
class TLabelK;
class TRadioButtonK;
}  // namespace ui

namespace registros {

class TdmRegistro;
class TfDadosRegistro;

// What the list and the lookup of a register share: the sort and search modes, the filter field,
// "Filtrar" and the grid of the register's list rows.
class TfListaRegistro : public ui::TelaModal {
    Q_OBJECT
  public:
    Ordem ordenado = Ordem::Codigo;  // the mode shown

    ui::TRadioButtonK* radio(Ordem modo) const { return radios_.value(modo); }
    // Chooses a mode as a click on its radio button does: empties the filter and searches.
    void escolheModo(Ordem modo);
    void edFiltroExit();
    void btnFiltrarClick();
    void btnFecharClick() { fecha(); }

  protected:
    // The register's list, or its lookup: they differ in the title and the grid's name.
    enum class Papel { Lista, Busca };
    TfListaRegistro(TdmRegistro& dm, Papel papel, QWidget* parent);
    TdmRegistro& dm() const { return dm_; }
    const Registro& registro() const { return registro_; }
    // Only active records unless the user asks for the others (the lookup).
    virtual bool somenteAtivos() const { return false; }
    // Puts the mode of each showing in place, empties the filter and searches.
    void iniciaBusca();
    // Where a screen adds its own controls: beside the filter, and below the grid.
    QLayout* areaFiltro() const { return areaFiltro_; }
    QLayout* areaBotoes() const { return areaBotoes_; }

    // The controls the list and the lookup share.
    QGroupBox* grupoOrdem = nullptr;   // "Ordenar/Filtrar por"
    QGroupBox* grupoFiltro = nullptr;  // "Filtro"
    ui::TLabelK* lbFiltro = nullptr;
    ui::TEditK* edFiltro = nullptr;
    ui::TBitBtnK* btnFiltrar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    ui::TDBGrid* grade = nullptr;

  private:
    void marcaModo(Ordem modo);

    TdmRegistro& dm_;
    const Registro& registro_;
    QMap<Ordem, ui::TRadioButtonK*> radios_;
    QLayout* areaFiltro_ = nullptr;
    QLayout* areaBotoes_ = nullptr;
};

// The list of a register: opens its editor to create, alter, consult or delete.
class TfManutRegistro : public TfListaRegistro {
    Q_OBJECT
  public:
    TfManutRegistro(TdmRegistro& dm, TfDadosRegistro& editor, QWidget* parent = nullptr);

    void btnNovoClick();
    void btnExportarClick();
    void btnAlterarClick() { abreEditor(Operacao::Alterar, registro().textos.selecioneAlterar); }
    void btnConsultarClick() {
        abreEditor(Operacao::Consultar, registro().textos.selecioneConsultar);
    }
    void btnExcluirClick() { abreEditor(Operacao::Excluir, registro().textos.selecioneExcluir); }

  protected:
    void FormShow() override;

  private:
    ui::TBitBtnK* btnNovo = nullptr;
    ui::TBitBtnK* btnAlterar = nullptr;
    ui::TBitBtnK* btnConsultar = nullptr;
    ui::TBitBtnK* btnExcluir = nullptr;
    ui::TBitBtnK* btnExportar = nullptr;  // the rows shown, to a CSV file

    void abreEditor(Operacao operacao, const QString& semSelecao);
    TfDadosRegistro& editor_;
};

// A screen that receives the record chosen in a lookup.
class DestinoBusca {
  public:
    virtual ~DestinoBusca() = default;
    // The chosen record (an empty pick when the list was empty); the receiver puts its code in
    // its code field and gives that field the focus.
    virtual void recebeBusca(const Escolha& escolha) = 0;
};

// The lookup of a register: hides inactive records unless asked, and hands the chosen code
// back to the screen its opener named.
class TfBuscaRegistro : public TfListaRegistro {
    Q_OBJECT
  public:
    explicit TfBuscaRegistro(TdmRegistro& dm, QWidget* parent = nullptr);

    // Where the choice goes; none: the lookup only closes.
    std::optional<Destino> destino;

    // The screen that receives the choice when its opener names `destino`.
    void registraDestino(Destino destino, DestinoBusca* tela) { destinos_[destino] = tela; }
    void btnSelecionarClick();

  protected:
    void FormShow() override;
    bool somenteAtivos() const override;

  private:
    ui::TCheckBoxK* cbInativos = nullptr;  // only in registers with an active flag
    ui::TBitBtnK* btnSelecionar = nullptr;

    std::map<Destino, DestinoBusca*> destinos_;
};

}  // namespace registros
