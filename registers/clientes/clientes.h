#pragma once

#include "registers/common/tdmregistro.h"
#include "registers/common/tfdadosregistro.h"
#include "registers/common/tflistaregistro.h"

// The register of clients.
namespace clientes {

const registros::Registro& registro();

class TdmClientes : public registros::TdmRegistro {
    Q_OBJECT
  public:
    explicit TdmClientes(db::Connection& connection);
    db::Query& sqlqClientes = sqlq;
    db::DataSet& cdsClientes = cds;
};

class TfDadosCli : public registros::TfDadosRegistro {
    Q_OBJECT
  public:
    explicit TfDadosCli(TdmClientes& dm, QWidget* parent = nullptr);
};

class TfManutCli : public registros::TfManutRegistro {
    Q_OBJECT
  public:
    TfManutCli(TdmClientes& dm, TfDadosCli& editor, QWidget* parent = nullptr);
};

// Opened by the work editor; hands back the client's code and name.
class TfBuscaClientes : public registros::TfBuscaRegistro {
    Q_OBJECT
  public:
    explicit TfBuscaClientes(TdmClientes& dm, QWidget* parent = nullptr);
};

}  // namespace clientes
