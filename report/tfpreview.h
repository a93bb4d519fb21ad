#pragma once

#include <QPrinter>
#include <memory>

#include "ui/telamodal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QRectF;

namespace ui {
class TBitBtnK;
}

namespace relatorio {

class Documento;

// The preview of a laid-out report at 100 % zoom: page by page, printed or exported from here.
// Only the page on screen is painted; nothing is kept per page.
class TfPreview : public ui::TelaModal {
    Q_OBJECT
  public:
    explicit TfPreview(QWidget* parent = nullptr);
    ~TfPreview() override;

    // Shows `documento` modally from its first page; returns when the user closes the preview.
    void mostra(const Documento& documento);

    int paginaAtual() const { return pagina_; }
    void vaiPara(int pagina);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    enum class Formato { Pdf, Html, Planilha, Jpeg, Texto };
    void btnImprimirClick();
    void btnPaginaClick();  // page set-up of the printer
    void btnSalvarClick();
    void btnAbrirClick();
    // The next page, from the one shown, with `texto` (any case); its texts are highlighted.
    // False when no page has it.
    bool localiza(const QString& texto);
    const Documento* documento() const { return documento_; }
    // Asks for the file and writes it, with a progress dialog that can cancel.
    void exporta(Formato formato);

  protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    ui::TBitBtnK* btnImprimir = nullptr;
    ui::TBitBtnK* btnExportar = nullptr;  // its menu offers the formats
    ui::TBitBtnK* btnPagina = nullptr;
    ui::TBitBtnK* btnSalvar = nullptr;
    ui::TBitBtnK* btnAbrir = nullptr;
    QLineEdit* edLocalizar = nullptr;
    ui::TBitBtnK* btnLocalizar = nullptr;
    ui::TBitBtnK* btnPrimeira = nullptr;
    ui::TBitBtnK* btnAnterior = nullptr;
    ui::TBitBtnK* btnProxima = nullptr;
    ui::TBitBtnK* btnUltima = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    QLineEdit* edPagina = nullptr;
    QLabel* lbPaginas = nullptr;
    QComboBox* cbZoom = nullptr;
    class Folha;
    void atualiza();
    void topo();                          // the page's top left corner in view
    void mostraNaTela(const QRectF& mm);  // a place of the page (mm) in view

    const Documento* documento_ = nullptr;
    std::unique_ptr<Documento> aberto_;  // a prepared report opened from a file
    QPrinter printer_{QPrinter::HighResolution};
    QString destaque_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    Folha* folha_ = nullptr;
    QScrollArea* area_ = nullptr;
};

}  // namespace relatorio
