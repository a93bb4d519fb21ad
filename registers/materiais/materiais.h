#pragma once

#include "registers/common/tdmregistro.h"
#include "registers/common/tfdadosregistro.h"
#include "registers/common/tflistaregistro.h"

namespace ui {
class TLabelK;
}

// The catalogue of materials. Their codes are typed by the user (up to 15 characters, stored
// right-aligned); the editor only shows the code registered last as a hint.
namespace materiais {

const registros::Registro& registro();

class TdmMateriais : public registros::TdmRegistro {
    Q_OBJECT
  public:
    explicit TdmMateriais(db::Connection& connection);
    // The code of the material registered last; empty without materials.
    QString ultimoCodigo();
    db::Query& sqlqMateriais = sqlq;
    db::DataSet& cdsMateriais = cds;
};

class TfDadosMateriais : public registros::TfDadosRegistro {
    Q_OBJECT
  public:
    explicit TfDadosMateriais(TdmMateriais& dm, QWidget* parent = nullptr);

    // The code of the material inserted last, as a hint under the fields.
    void UltimoCodigo();
    // No code is proposed: the field stays empty for the user's code.
    void NovoCodigo() override;
    // A code held by another material is refused: message, hint, empty field.
    bool ChecaCodigo() override;

  protected:
    void FormShow() override;
    void preparaCodigo() override;

  private:
    ui::TLabelK* lbUltimoCodigo = nullptr;
    TdmMateriais& dmMateriais_;
};

class TfManutMateriais : public registros::TfManutRegistro {
    Q_OBJECT
  public:
    TfManutMateriais(TdmMateriais& dm, TfDadosMateriais& editor, QWidget* parent = nullptr);
};

// Opened by the material entry dialog and the material entries filter; hands back the code.
class TfBuscaMateriais : public registros::TfBuscaRegistro {
    Q_OBJECT
  public:
    explicit TfBuscaMateriais(TdmMateriais& dm, QWidget* parent = nullptr);
};

}  // namespace materiais
