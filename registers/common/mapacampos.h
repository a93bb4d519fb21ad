#pragma once

#include <QMap>
#include <QString>

#include "db/connection.h"
#include "registers/common/registro.h"

class QGridLayout;
class QWidget;

namespace db {
class RowSet;
}

namespace ui {
class TComboBoxK;
class TEditK;
class TLabelK;
class TMemoK;
}  // namespace ui

namespace registros {

// The fields of a register's editor and the record's columns behind them: makes a control and a
// label for each field of the description, placed on a grid of 12 columns (a field's label on
// row 2n, its control on row 2n+1) in the description's tab order; fills them from a stored
// record and reads them back into the values a save takes. It knows nothing of the database.
class MapaCampos {
  public:
    // The controls are children of `tela`; the grid is the caller's to place.
    MapaCampos(const Registro& registro, QWidget* tela);

    // A field by its control name ("edNome"): a TEditK or, for the note, a TMemoK.
    QWidget* campo(const QString& controle) const { return campos_.value(controle); }
    ui::TEditK* edit(const QString& controle) const;
    ui::TMemoK* memo(const QString& controle) const;

    ui::TEditK* codigo() const { return codigo_; }
    ui::TComboBoxK* ativo() const { return ativo_; }  // none without an active flag
    ui::TEditK* motivo() const { return motivo_; }    // the inactivity's reason, with ativo()
    ui::TLabelK* rotuloMotivo() const { return rotuloMotivo_; }
    QGridLayout* grade() const { return grade_; }
    // The last field that takes the focus by tab; none when no field does.
    QWidget* ultimoNaTab() const { return ultimo_; }

    // Each field at its value for a new record: today's date, zero or nothing, active.
    void limpa();
    // Every field that may be typed in, read-only or not.
    void somenteLeitura(bool on);
    // The reason of the inactivity shows only while the record is inactive; emptied otherwise.
    void mostraMotivo();

    // Puts the row of the load statement into the fields; a column the row lacks leaves its
    // field as it is.
    void preenche(const db::RowSet& row) const;
    // The values of the fields named as the statements' parameters. A date or a value that does
    // not read throws std::runtime_error with the words to show.
    db::Params valores() const;

  private:
    QWidget* criaControle(const Campo& c, QWidget* tela);

    const Registro& registro_;
    QMap<QString, QWidget*> campos_;
    ui::TEditK* codigo_ = nullptr;
    ui::TComboBoxK* ativo_ = nullptr;
    ui::TEditK* motivo_ = nullptr;
    ui::TLabelK* rotuloMotivo_ = nullptr;
    QGridLayout* grade_ = nullptr;
    QWidget* ultimo_ = nullptr;
};

}  // namespace registros
