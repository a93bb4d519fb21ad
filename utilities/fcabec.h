#pragma once

#include "db/query.h"
#include "ui/telamodal.h"

namespace ui {
class TBitBtnK;
class TEditK;
class TLabelK;
}  // namespace ui

namespace utilitarios {

// The report header: two lines kept in the one row of `cabec`.
struct TdmCabec {
    explicit TdmCabec(db::Connection& c) : sqlqCabec(c) {}
    db::Query sqlqCabec;

    // The two lines as stored (empty without a row).
    std::pair<QString, QString> linhas();
    // Stores them in a transaction of its own, making the row when there is none.
    void grava(const QString& cabec1, const QString& cabec2);
};

class TfCabec : public ui::TelaModal {
    Q_OBJECT
  public:
    explicit TfCabec(TdmCabec& dm, QWidget* parent = nullptr);

    void btnGravarClick();
    void btnFecharClick() { fecha(); }

  protected:
    void FormShow() override;

  private:
    ui::TLabelK* LabelK1 = nullptr;
    ui::TEditK* edCabec1 = nullptr;
    ui::TEditK* edCabec2 = nullptr;
    ui::TBitBtnK* btnGravar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    TdmCabec& dm_;
};

}  // namespace utilitarios
