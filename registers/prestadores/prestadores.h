#pragma once

#include "registers/common/tdmregistro.h"
#include "registers/common/tfdadosregistro.h"
#include "registers/common/tflistaregistro.h"

// The register of service providers.
namespace prestadores {

const registros::Registro& registro();

class TdmPrestadores : public registros::TdmRegistro {
    Q_OBJECT
  public:
    explicit TdmPrestadores(db::Connection& connection);
    db::Query& sqlqPrestadores = sqlq;
    db::DataSet& cdsPrestadores = cds;
};

class TfDadosPrestadores : public registros::TfDadosRegistro {
    Q_OBJECT
  public:
    explicit TfDadosPrestadores(TdmPrestadores& dm, QWidget* parent = nullptr);
};

class TfManutPrestadores : public registros::TfManutRegistro {
    Q_OBJECT
  public:
    TfManutPrestadores(TdmPrestadores& dm, TfDadosPrestadores& editor, QWidget* parent = nullptr);
};

// Opened by the service entry dialog and the service entry filter; hands back the code.
class TfBuscaPrestadores : public registros::TfBuscaRegistro {
    Q_OBJECT
  public:
    explicit TfBuscaPrestadores(TdmPrestadores& dm, QWidget* parent = nullptr);
};

}  // namespace prestadores
