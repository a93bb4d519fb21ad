#pragma once

#include "registers/common/tdmregistro.h"
#include "registers/common/tfdadosregistro.h"
#include "registers/common/tflistaregistro.h"

// The catalogue of services: six-digit codes proposed like the clients'.
namespace servicos {

const registros::Registro& registro();

class TdmServicos : public registros::TdmRegistro {
    Q_OBJECT
  public:
    explicit TdmServicos(db::Connection& connection);
    db::Query& sqlqServicos = sqlq;
    db::DataSet& cdsServicos = cds;
};

class TfDadosServicos : public registros::TfDadosRegistro {
    Q_OBJECT
  public:
    explicit TfDadosServicos(TdmServicos& dm, QWidget* parent = nullptr);

  protected:
    // A service created from the service entry dialog also shows in the list at once.
    bool atualizaListaAoIncluir() const override { return true; }
};

class TfManutServicos : public registros::TfManutRegistro {
    Q_OBJECT
  public:
    TfManutServicos(TdmServicos& dm, TfDadosServicos& editor, QWidget* parent = nullptr);
};

// Opened by the service entry dialog and the service entries filter; hands back the code.
class TfBuscaServicos : public registros::TfBuscaRegistro {
    Q_OBJECT
  public:
    explicit TfBuscaServicos(TdmServicos& dm, QWidget* parent = nullptr);
};

}  // namespace servicos
