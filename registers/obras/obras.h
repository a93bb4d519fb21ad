#pragma once

#include "registers/common/campocodigo.h"
#include "registers/common/tdmregistro.h"
#include "registers/common/tfdadosregistro.h"
#include "registers/common/tflistaregistro.h"

namespace clientes {
class TfBuscaClientes;
class TfDadosCli;
}  // namespace clientes

// The register of works: each optionally belongs to a client. Its modes are feminine ("Nova",
// "Nova_Fora"), it has no active flag, and deleting a work deletes its entries with it.
namespace obras {

const registros::Registro& registro();

class TdmObras : public registros::TdmRegistro {
    Q_OBJECT
  public:
    explicit TdmObras(db::Connection& connection);
    db::Query& sqlqObras = sqlq;
    db::DataSet& cdsObras = cds;

    // The client of a code as stored, for the work's client field.
    std::optional<registros::Escolha> cliente(const QString& codigo);
    std::optional<registros::Escolha> clientePorId(qint64 id);
};

class TfDadosObras : public registros::TfDadosRegistro {
    Q_OBJECT
  public:
    TfDadosObras(TdmObras& dm, clientes::TfBuscaClientes& buscaClientes,
                 clientes::TfDadosCli& dadosCli, QWidget* parent = nullptr);

    void edCodCliExit() { cliente->sai(); }
    void btnBCliClick();
    void btnNCliClick();

  protected:
    void FormShow() override;
    qint64 idParaMostrar() const override;
    void carrega(const db::RowSet& row) override;
    db::Params valores() const override;
    void preparaCodigo() override;

  private:
    ui::TEditK* edCodCli = nullptr;
    ui::TEditK* edNomeCli = nullptr;
    ui::TBitBtnK* btnNCli = nullptr;
    ui::TBitBtnK* btnBCli = nullptr;
    registros::CampoCodigo* cliente = nullptr;  // edCodCli, edNomeCli, btnNCli and btnBCli
    bool fora_ = false;     // shown as "Consultar_Fora": the opener chose the work
    qint64 idCliente_ = 0;  // of the client code, found when saving
};

class TfManutObras : public registros::TfManutRegistro {
    Q_OBJECT
  public:
    TfManutObras(TdmObras& dm, TfDadosObras& editor, QWidget* parent = nullptr);
};

// Opened by the work entries screen; hands back the work's code.
class TfBuscaObras : public registros::TfBuscaRegistro {
    Q_OBJECT
  public:
    explicit TfBuscaObras(TdmObras& dm, QWidget* parent = nullptr);
};

}  // namespace obras
