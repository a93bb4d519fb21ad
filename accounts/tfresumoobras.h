#pragma once

#include <QDate>

#include "accounts/resumoobras.h"
#include "ui/telamodal.h"

class QTableView;

namespace lancamentos {
class TfLancamentosObras;
}
namespace relatorio {
class TfPreview;
}
namespace utilitarios {
struct TdmCabec;
}
namespace ui {
class TBitBtnK;
class TCheckBoxK;
class TEditK;
class TLabelK;
}  // namespace ui

namespace contas {

class ModeloDoResumo;

// "Resumo das Obras": every work with its figures on one grid, sorted by a click on a column's
// title, narrowed by a text (code, name or client) and to the active works; the totals of what
// is listed below it. From here print or export the list, or open a work's entries.
class TfResumoObras : public ui::TelaModal {
    Q_OBJECT
  public:
    TfResumoObras(TdmResumoObras& dm, utilitarios::TdmCabec& cabec, relatorio::TfPreview& preview,
                  lancamentos::TfLancamentosObras& lancamentos, QWidget* parent = nullptr);

    // The day the active filter counts its twelve months back from; today unless set.
    QDate hoje;

    void btnImprimirClick();
    void btnExportarClick();
    void btnAbrirClick();
    void btnFecharClick() { fecha(); }

  protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    ui::TEditK* edFiltro = nullptr;
    ui::TCheckBoxK* cbAtivas = nullptr;
    QTableView* grade = nullptr;
    ui::TLabelK* lbTotais = nullptr;
    ui::TBitBtnK* btnAbrir = nullptr;
    ui::TBitBtnK* btnImprimir = nullptr;
    ui::TBitBtnK* btnExportar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    ModeloDoResumo* modelo_ = nullptr;

    // Reads every work again, keeping the filters, the order and the work selected.
    void carrega();
    void filtra();
    void mostraTotais();
    QDate dataDeHoje() const { return hoje.isValid() ? hoje : QDate::currentDate(); }
    // What the filters in force say, for the report ("" when none).
    QString descricaoDoFiltro() const;

    TdmResumoObras& dm_;
    utilitarios::TdmCabec& cabec_;
    relatorio::TfPreview& preview_;
    lancamentos::TfLancamentosObras& lancamentos_;
};

}  // namespace contas
