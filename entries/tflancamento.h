#pragma once

#include <functional>
#include <optional>

#include "db/connection.h"
#include "entries/filtro.h"
#include "registers/common/escolha.h"
#include "registers/common/operacao.h"
#include "ui/telamodal.h"

class QGridLayout;

namespace registros {
class CampoCodigo;
class TfBuscaRegistro;
class TfDadosRegistro;
}  // namespace registros
namespace ui {
class TBitBtnK;
class TComboBoxK;
class TEditK;
}  // namespace ui

namespace lancamentos {

class TdmLancamentosObras;
class TfLancamentosObras;
struct Lancamento;

// The dialog that records one entry of the loaded work, or corrects one: the item by its code,
// the date, the unit value (the item's registered one is proposed), the quantity, the line
// total and a note. The service dialog adds the optional provider.
class TfLancamentoObra : public ui::TelaModal {
    Q_OBJECT
  public:
    registros::Operacao operacao = registros::Operacao::Novo;  // Novo or Alterar
    qint64 idLancamento = 0;

    void LimpaDados();
    void CalculaTotal();
    void edCodigoExit();
    void btnGravarClick();
    void btnFecharClick();

  protected:
    struct Textos {
        QString tituloNovo, tituloAlterar;
        QString codigoVazio, lancado, alterado, falhaAlteracao;
        QString naoEncontrado, inativo;  // the item's refusals, on leaving and on saving
        QString dicaBusca, dicaNovo;
    };
    // The item is looked up in `busca` and registered in `editor`.
    TfLancamentoObra(Tipo tipo, const Textos& textos, TdmLancamentosObras& dm,
                     TfLancamentosObras& tela, registros::TfBuscaRegistro& busca,
                     registros::TfDadosRegistro& editor, QWidget* parent);
    QGridLayout* grade() const { return grade_; }
    void FormShow() override;
    virtual void limpaExtra() {}
    virtual void mostraExtra(const Lancamento&) {}
    // The parts of a save after the item: the provider of a service entry, looked up...
    virtual void confereExtra(Lancamento&) {}
    // ...or its code taken for the insert to find it; false when no record can have it.
    virtual bool codigosExtra(Lancamento&) { return true; }
    // A look-up by code. During a save it runs in the save's transaction, which the first
    // look-up starts and the write ends; a refusal (none found, or inactive) ends it before its
    // message shows, so no transaction stays open while the user reads.
    std::optional<registros::Escolha> procura(
        const std::function<std::optional<registros::Escolha>()>& busca);

    TdmLancamentosObras& dm_;
    TfLancamentosObras& tela_;

  protected:                         // the controls, laid out by the subclasses
    ui::TEditK* edCodigo = nullptr;  // the material or service code
    ui::TEditK* edDescricao = nullptr;
    ui::TEditK* edUnidade = nullptr;
    ui::TEditK* edData = nullptr;
    ui::TEditK* edVUnitario = nullptr;
    ui::TEditK* edQuantidade = nullptr;
    ui::TEditK* edValorTotal = nullptr;
    ui::TEditK* edObs = nullptr;
    ui::TBitBtnK* btnBusca = nullptr;
    ui::TBitBtnK* btnNovo = nullptr;
    ui::TBitBtnK* btnGravar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    registros::CampoCodigo* item = nullptr;
    ui::TComboBoxK* cbEtapa = nullptr;  // the work's stage, or "Sem etapa"
    // Places the stage at `linha` of the form (its label above it).
    void colocaEtapa(int linha);

  private:
    // The work's stages in the stage box, `idEtapa` chosen (0: none).
    void mostraEtapas(qint64 idEtapa);
    // Whether the stage `idEtapa` went with another station; if so says so, shows the stages
    // there are and leaves the choice to the user.
    bool etapaSumiu(qint64 idEtapa);
    // Reads the entry `idLancamento` into the fields; when it is gone, says so and closes.
    bool carrega();
    // The item's code, and those of codigosExtra, for a new entry's insert; false when one is
    // wider than any record's.
    bool codigos(Lancamento& l);
    void grava(Lancamento& l);
    void iniciaGravacao();
    void encerraGravacao() noexcept;
    bool gravando_ = false;
    std::optional<db::Transaction> gravacao_;
    Tipo tipo_;
    Textos textos_;
    QGridLayout* grade_ = nullptr;
    qint64 versao_ = 0;  // the entry's record version as read
};

// TfMateriaisObras: the material entry dialog.
class TfMateriaisObras : public TfLancamentoObra {
    Q_OBJECT
  public:
    TfMateriaisObras(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                     registros::TfBuscaRegistro& buscaMateriais,
                     registros::TfDadosRegistro& dadosMateriais, QWidget* parent = nullptr);
};

// TfServicosObras: the service entry dialog, with the provider who did the work.
class TfServicosObras : public TfLancamentoObra {
    Q_OBJECT
  public:
    TfServicosObras(TdmLancamentosObras& dm, TfLancamentosObras& tela,
                    registros::TfBuscaRegistro& buscaServicos,
                    registros::TfDadosRegistro& dadosServicos,
                    registros::TfBuscaRegistro& buscaPrestadores,
                    registros::TfDadosRegistro& dadosPrestadores, QWidget* parent = nullptr);

    void edCodigoPrestadorExit();

  protected:
    void limpaExtra() override;
    void mostraExtra(const Lancamento& l) override;
    void confereExtra(Lancamento& l) override;
    bool codigosExtra(Lancamento& l) override;

  private:
    ui::TEditK* edCodigoPrestador = nullptr;
    ui::TEditK* edNomePrestador = nullptr;
    ui::TBitBtnK* btnBPrestador = nullptr;
    ui::TBitBtnK* btnNPrestador = nullptr;
    registros::CampoCodigo* prestador = nullptr;
};

}  // namespace lancamentos
