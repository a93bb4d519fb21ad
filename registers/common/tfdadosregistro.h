#pragma once

#include <QIcon>
#include <memory>

#include "db/connection.h"
#include "registers/common/mapacampos.h"
#include "registers/common/operacao.h"
#include "registers/common/registro.h"
#include "ui/telamodal.h"

class QVBoxLayout;

namespace ui {
class TBitBtnK;
}  // namespace ui

namespace registros {

class TdmRegistro;

// The record editor every register shares: one window for the modes "Novo", "Novo_Fora",
// "Alterar", "Consultar" and "Excluir", built from the register's description. The opener sets
// `operacao` and shows it; the editor loads the list's current row, runs the save through the
// data module (the code checks, the typed outcome and its message) and refreshes the list. The
// fields themselves and the record's columns behind them are a MapaCampos.
class TfDadosRegistro : public ui::TelaModal {
    Q_OBJECT
  public:
    TfDadosRegistro(TdmRegistro& dm, QWidget* parent = nullptr);

    Operacao operacao = Operacao::Novo;
    qint64 auxId = 0;

    QIcon ImageList1[2];  // 0: save, 1: delete

    // A field by its control name ("edNome"): a TEditK or, for the note, a TMemoK.
    QWidget* campo(const QString& controle) const;
    ui::TEditK* edit(const QString& controle) const;
    ui::TMemoK* memo(const QString& controle) const;

    void Limpar();
    // Puts the next free code into edCodigo (a register without generated codes shows a hint).
    virtual void NovoCodigo();
    // Tests the code against the other records: a code held by another record is replaced by the
    // next free one (true), or, in a register without generated codes, emptied (false).
    virtual bool ChecaCodigo();
    void edCodigoExit();
    void cbAIChange();
    void btnGravarClick();
    void BitBtnK2Click() { fecha(); }

  protected:
    void FormShow() override;
    TdmRegistro& dm() const { return dm_; }
    const Registro& registro() const { return registro_; }
    bool criando() const { return operacao == Operacao::Novo || operacao == Operacao::NovoFora; }
    // Whether a new record refreshes the list: not when created from another screen.
    virtual bool atualizaListaAoIncluir() const { return operacao == Operacao::Novo; }

    // The values the insert and update take from the fields, named as the statements' parameters,
    // with the record's id and the version read.
    virtual db::Params valores() const;
    // Puts the row of the load statement into the fields and keeps its version.
    virtual void carrega(const db::RowSet& row);
    // Step 2 of a save: checks the code; may replace it, or stop with the silent abort.
    virtual void preparaCodigo();
    // Whether edCodigo holds the code NovoCodigo proposed, as the user left it: a station that
    // finds it taken meanwhile saves under the next free code.
    bool codigoProposto() const;
    // Puts the code into its stored form; true when another record holds it.
    bool codigoDeOutro();
    // The id of the record a showing loads: the list's current row.
    virtual qint64 idParaMostrar() const;
    // The form's grid (12 columns; a field's label on row 2n, its control on row 2n+1).
    QGridLayout* grade() const { return mapa_->grade(); }
    // A line under the fields (the materials editor shows its last code there).
    void adicionaRodape(QWidget* widget);

    ui::TEditK* edCodigo = nullptr;

  private:
    ui::TComboBoxK* cbAI = nullptr;
    ui::TLabelK* lbMI = nullptr;
    ui::TEditK* edMI = nullptr;
    ui::TBitBtnK* btnGravar = nullptr;
    ui::TBitBtnK* BitBtnK2 = nullptr;

    void constroi();
    void insere();
    void altera();
    void exclui();
    // Reads the record `auxId` into the fields; when it is gone, says so and closes.
    bool recarrega();

    TdmRegistro& dm_;
    const Registro& registro_;
    std::unique_ptr<MapaCampos> mapa_;  // the fields and the record's columns behind them
    QVBoxLayout* rodape_ = nullptr;
    QString codigoDigitado_;  // the padded code typed before a new one was generated
    QString codigoProposto_;  // the code NovoCodigo put into edCodigo last
    bool codigoGerado_ = false;
    qint64 versao_ = 0;  // the record version read with the record: an alteration needs it still
};

}  // namespace registros
