/*
 * Shows a prepared Documento one page at a time and lets the user turn pages, zoom, find text,
 * print, set up the page, export, and save or open a prepared report. `documento_` points either
 * at the caller's document for the length of `mostra` or at `aberto_`, a document opened from a
 * file. `pagina_`, `zoom_` and `destaque_` are shared with the nested `Folha`, which reads them on
 * every repaint. After changing any of them, the code calls `atualiza` or `folha_->update()` so
 * the sheet and the toolbar follow. Every action returns early while `documento_` is null.
 */
#include "report/tfpreview.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <map>

#include "report/documento.h"
#include "report/exportacao.h"
#include "report/pdf.h"
#include "ui/controls.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/modalhost.h"

namespace relatorio {

// The sheet of paper on screen: its size follows the paper and the zoom.
class TfPreview::Folha : public QWidget {
  public:
    // The sheet reads the preview's members directly. It paints its own white background, so Qt's
    // automatic fill is switched off.
    explicit Folha(TfPreview& preview) : preview_(preview) { setAutoFillBackground(false); }
    void ajusta() {
        const Documento* d = preview_.documento_;
        if (!d)
            return;
        // Pixels per millimetre at this zoom. At 96 dpi and zoom 1.0, this is about 3.78, so a 210
        // mm wide paper gives a sheet 793 px wide. The fixed size is what lets the scroll area
        // scroll.
        const double px = logicalDpiX() / 25.4 * preview_.zoom_;
        const double py = logicalDpiY() / 25.4 * preview_.zoom_;
        setFixedSize(int(d->papel.width() * px), int(d->papel.height() * py));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const Documento* d = preview_.documento_;
        if (!d || d->numeroDePaginas() == 0)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // `pintaPagina` converts millimetres to device pixels at this widget's DPI. Scaling the
        // painter by the zoom enlarges that to match the size set in `ajusta`.
        p.scale(preview_.zoom_, preview_.zoom_);
        // The matching items are filled before the page is painted, so their text shows over the
        // yellow. The fill uses the same mm-to-pixel conversion as `pintaPagina` and sits under
        // the same zoom scale.
        if (!preview_.destaque_.isEmpty()) {
            const double sx = logicalDpiX() / 25.4, sy = logicalDpiY() / 25.4;
            for (const Item& i : d->itens(preview_.pagina_))
                if (i.texto.contains(preview_.destaque_, Qt::CaseInsensitive))
                    p.fillRect(QRectF(i.mm.left() * sx, i.mm.top() * sy, i.mm.width() * sx,
                                      i.mm.height() * sy),
                               QColor(255, 235, 80));
        }
        // `pintaPagina` saves and restores the painter, so the zoom scale set here stays in force
        // only for this paint event.
        d->pintaPagina(preview_.pagina_, p);
    }

  private:
    TfPreview& preview_;
};

TfPreview::TfPreview(QWidget* parent) : TelaModal(parent) {
    setObjectName(QStringLiteral("TfPreview"));
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    resize(1120, 760);

    btnImprimir = ui::botao(this, QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"),
                            QStringLiteral("document-print"));
    btnExportar = ui::botao(this, QStringLiteral("btnExportar"), QStringLiteral("&Exportar"),
                            QStringLiteral("document-export"));
    auto* menu = new QMenu(btnExportar);
    // Each action's lambda captures its format by value, so all five menu entries stay distinct
    // after the loop ends.
    const std::pair<QString, Formato> formatos[] = {
        {QStringLiteral("PDF"), Formato::Pdf},
        {QStringLiteral("HTML"), Formato::Html},
        {QStringLiteral("Planilha (XLSX)"), Formato::Planilha},
        {QStringLiteral("Imagem JPEG"), Formato::Jpeg},
        {QStringLiteral("Texto"), Formato::Texto},
    };
    for (const auto& [nome, formato] : formatos)
        menu->addAction(nome, this, [this, f = formato] { exporta(f); });
    btnExportar->setMenu(menu);
    btnPrimeira = ui::botaoDeFigura(this, QStringLiteral("btnPrimeira"),
                                    QStringLiteral("Primeira página"), QStringLiteral("go-first"),
                                    QStringLiteral("|<"), QColor(0x2a, 0x6f, 0xb0));
    btnAnterior = ui::botaoDeFigura(
        this, QStringLiteral("btnAnterior"), QStringLiteral("Página anterior"),
        QStringLiteral("go-previous"), QStringLiteral("<"), QColor(0x2a, 0x6f, 0xb0));
    edPagina = new QLineEdit(this);
    edPagina->setObjectName(QStringLiteral("edPagina"));
    edPagina->setFixedWidth(60);
    edPagina->setAlignment(Qt::AlignRight);
    lbPaginas = new QLabel(this);
    lbPaginas->setObjectName(QStringLiteral("lbPaginas"));
    btnProxima =
        ui::botaoDeFigura(this, QStringLiteral("btnProxima"), QStringLiteral("Próxima página"),
                          QStringLiteral("go-next"), QStringLiteral(">"), QColor(0x2a, 0x6f, 0xb0));
    btnUltima = ui::botaoDeFigura(this, QStringLiteral("btnUltima"),
                                  QStringLiteral("Última página"), QStringLiteral("go-last"),
                                  QStringLiteral(">|"), QColor(0x2a, 0x6f, 0xb0));
    btnPagina = ui::botao(this, QStringLiteral("btnPagina"), QStringLiteral("&Página"),
                          QStringLiteral("document-page-setup"));
    btnSalvar = ui::botaoDeFigura(
        this, QStringLiteral("btnSalvar"), QStringLiteral("Salva o relatório preparado"),
        QStringLiteral("document-save"), QStringLiteral("S"), QColor(0x2a, 0x6f, 0xb0));
    btnAbrir = ui::botaoDeFigura(
        this, QStringLiteral("btnAbrir"), QStringLiteral("Abre um relatório preparado"),
        QStringLiteral("document-open"), QStringLiteral("A"), QColor(0x2a, 0x6f, 0xb0));
    edLocalizar = new QLineEdit(this);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setPlaceholderText(QStringLiteral("Localizar"));
    edLocalizar->setFixedWidth(140);
    btnLocalizar = ui::botaoDeFigura(this, QStringLiteral("btnLocalizar"),
                                     QStringLiteral("Localiza o texto nas páginas seguintes"),
                                     QStringLiteral("edit-find"), QStringLiteral("?"),
                                     QColor(0x2a, 0x6f, 0xb0));
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // The item data is the zoom factor, for example 1.25 for "125%". `setZoom` finds its entry by
    // this exact value, so a factor missing from the list leaves the combo with no selection.
    for (int z : {50, 75, 100, 125, 150, 200})
        cbZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));

    auto* barra = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             btnImprimir, btnPagina, btnExportar, btnSalvar, btnAbrir, btnPrimeira, btnAnterior,
             edPagina, lbPaginas, btnProxima, btnUltima, cbZoom, edLocalizar, btnLocalizar})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(btnFechar);

    folha_ = new Folha(*this);
    area_ = new QScrollArea(this);
    area_->setWidget(folha_);
    area_->setAlignment(Qt::AlignHCenter);
    area_->setBackgroundRole(QPalette::Dark);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(barra);
    corpo->addWidget(area_, 1);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnPrimeira, &QPushButton::clicked, this, [this] { vaiPara(0); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { vaiPara(pagina_ - 1); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { vaiPara(pagina_ + 1); });
    // With no document this asks for page 0, and `vaiPara` returns at once anyway.
    connect(btnUltima, &QPushButton::clicked, this,
            [this] { vaiPara(documento_ ? documento_->numeroDePaginas() - 1 : 0); });
    // Text that is not a number gives 0, so the request is for page -1, which `vaiPara` clamps to
    // the first page.
    connect(edPagina, &QLineEdit::returnPressed, this,
            [this] { vaiPara(edPagina->text().toInt() - 1); });
    connect(cbZoom, &QComboBox::activated, this,
            [this](int i) { setZoom(cbZoom->itemData(i).toDouble()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });
    connect(btnPagina, &QPushButton::clicked, this, [this] { btnPaginaClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    // An empty search does nothing. The message appears only when `localiza` finds the text on no
    // page.
    const auto procura = [this] {
        if (!edLocalizar->text().isEmpty() && !localiza(edLocalizar->text()))
            ui::informacao(QStringLiteral("Texto não encontrado."));
    };
    connect(btnLocalizar, &QPushButton::clicked, this, procura);
    connect(edLocalizar, &QLineEdit::returnPressed, this, procura);
    printer_.setFullPage(true);  // the document places everything from the paper's corner

    // Page keys turn the pages wherever the focus is.
    const auto tecla = [this](QKeySequence k, auto f) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, f);
    };
    tecla(QKeySequence(Qt::Key_PageDown), [this] { vaiPara(pagina_ + 1); });
    tecla(QKeySequence(Qt::Key_PageUp), [this] { vaiPara(pagina_ - 1); });
    tecla(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { vaiPara(0); });
    tecla(QKeySequence(Qt::CTRL | Qt::Key_End),
          [this] { vaiPara(documento_ ? documento_->numeroDePaginas() - 1 : 0); });
    // A line edit keeps Ctrl+Home and Ctrl+End for its own text: here they turn the pages.
    edLocalizar->installEventFilter(this);
    edPagina->installEventFilter(this);
}

// A line edit accepts ShortcutOverride for Ctrl+Home and Ctrl+End to use them itself. Ignoring the
// event and filtering it out lets the window's QShortcut fire instead. Only a bare Ctrl counts, so
// Ctrl+Shift+Home still selects text in the edit.
bool TfPreview::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::ControlModifier &&
            (k->key() == Qt::Key_Home || k->key() == Qt::Key_End)) {
            e->ignore();
            return true;
        }
    }
    return TelaModal::eventFilter(o, e);
}

TfPreview::~TfPreview() = default;

// The document must outlive this call. The printer's paper is set in millimetres from the
// document's paper, so printed pages match the preview. Once `showModal` returns, the pointer is
// cleared and any report opened during this showing is freed.
void TfPreview::mostra(const Documento& documento) {
    documento_ = &documento;
    printer_.setPageSize(QPageSize(documento.papel, QPageSize::Millimeter));
    ui::showModal(*this);
    documento_ = nullptr;
    aberto_.reset();
}

// Each showing starts at the first page, at 100 %, with no highlight and the view at its top-left
// corner.
void TfPreview::FormShow() {
    pagina_ = 0;
    destaque_.clear();
    edLocalizar->clear();
    setZoom(1.0);
    topo();
    btnFechar->setFocus();
}

void TfPreview::topo() {
    area_->verticalScrollBar()->setValue(0);
    area_->horizontalScrollBar()->setValue(0);
}

// `zoom_` must be set before `ajusta` reads it to size the sheet.
void TfPreview::setZoom(double zoom) {
    zoom_ = zoom;
    cbZoom->setCurrentIndex(cbZoom->findData(zoom));
    folha_->ajusta();
    atualiza();
}

void TfPreview::vaiPara(int pagina) {
    if (!documento_)
        return;
    const int antes = pagina_;
    // The upper bound is never below 0, so an empty document still clamps to page 0. With 5 pages,
    // 7 becomes 4 and -1 becomes 0.
    pagina_ = std::clamp(pagina, 0, std::max(0, documento_->numeroDePaginas() - 1));
    if (pagina_ != antes)
        topo();  // a new page is read from its top
    atualiza();
}

// With no document the label reads "de 0", and every navigation button is disabled, because
// `pagina_` is 0.
void TfPreview::atualiza() {
    const int total = documento_ ? documento_->numeroDePaginas() : 0;
    edPagina->setText(QString::number(pagina_ + 1));
    lbPaginas->setText(QStringLiteral("de %1").arg(total));
    btnPrimeira->setEnabled(pagina_ > 0);
    btnAnterior->setEnabled(pagina_ > 0);
    btnProxima->setEnabled(pagina_ + 1 < total);
    btnUltima->setEnabled(pagina_ + 1 < total);
    folha_->update();
}

void TfPreview::btnImprimirClick() {
    if (!documento_)
        return;
    // The dialog offers pages 1 to n, numbered from 1.
    printer_.setFromTo(1, documento_->numeroDePaginas());
    QPrintDialog dialog(&printer_, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (ui::showModal(dialog) != QDialog::Accepted)
        return;
    // A from or to page of 0 means no range was chosen, so all pages are printed. A range of 2–3
    // becomes pages 1 to 2, counted from 0.
    const int de = printer_.fromPage() > 0 ? printer_.fromPage() - 1 : 0;
    const int ate =
        printer_.toPage() > 0 ? printer_.toPage() - 1 : documento_->numeroDePaginas() - 1;
    // With no callback, printing cannot be cancelled, and the result is not checked.
    documento_->pintaPaginas(printer_, de, ate);
}

void TfPreview::btnPaginaClick() {
    QPageSetupDialog dialog(&printer_, this);
    ui::showModal(dialog);
}

namespace {
const QString kFiltroPreparado = QStringLiteral("*.tvr");
}

void TfPreview::btnSalvarClick() {
    if (!documento_)
        return;
    // The suggested name is the title plus ".tvr". An empty path means the user cancelled.
    const QString caminho = ui::fileDialogs().arquivoParaSalvar(
        {QStringLiteral("Salvar relatório preparado"), documento_->titulo + QStringLiteral(".tvr"),
         kFiltroPreparado});
    QString erro;
    if (!caminho.isEmpty() && !documento_->salva(caminho, &erro))
        ui::aviso(QStringLiteral("Não consegui salvar o relatório.\rMensagem de erro:  ") + erro);
}

void TfPreview::btnAbrirClick() {
    const QString caminho = ui::fileDialogs().arquivoParaAbrir(
        {QStringLiteral("Abrir relatório preparado"), {}, kFiltroPreparado});
    if (caminho.isEmpty())
        return;
    QString erro;
    auto aberto = Documento::abre(caminho, &erro);
    if (!aberto) {
        ui::aviso(QStringLiteral("Não consegui abrir o relatório.\rMensagem de erro:  ") + erro);
        return;
    }
    // The opened report replaces the shown one only for the rest of this showing. The caller's
    // document is left untouched.
    aberto_ = std::make_unique<Documento>(std::move(*aberto));
    documento_ = aberto_.get();
    pagina_ = 0;
    destaque_.clear();
    // The opened paper may differ in size, so the sheet is resized before the view goes back to
    // its top.
    folha_->ajusta();
    topo();
    atualiza();
}

void TfPreview::mostraNaTela(const QRectF& mm) {
    // The layout may not have sized the view yet (a preview just opened).
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const double px = folha_->logicalDpiX() / 25.4 * zoom_;
    const double py = folha_->logicalDpiY() / 25.4 * zoom_;
    // This is the same mm-to-pixel conversion as the sheet's, zoom included.
    const QRectF r(mm.left() * px, mm.top() * py, mm.width() * px, mm.height() * py);
    // The whole line in view, with a margin of a few lines above and below it.
    area_->ensureVisible(int(r.center().x()), int(r.center().y()), int(r.width() / 2) + 20,
                         int(r.height() / 2) + 60);
}

bool TfPreview::localiza(const QString& texto) {
    if (!documento_)
        return false;
    // From the page after the one shown (or this one, for a new text), round to the start.
    const int n = documento_->numeroDePaginas();
    // Repeating the same text, case ignored, starts on the next page. A new text starts on the
    // current page. With 4 pages, shown page 3 and the same text, the order is 0, 1, 2, 3, so the
    // current page is searched last. Only the first match on a page is ever shown.
    const int inicio = texto.compare(destaque_, Qt::CaseInsensitive) == 0 ? pagina_ + 1 : pagina_;
    // The highlight is set before the search, so the sheet marks every matching item on the page
    // it lands on.
    destaque_ = texto;
    for (int k = 0; k < n; ++k) {
        // The modulo wraps the search back to the first page. With no pages the loop never runs.
        const int p = (inicio + k) % n;
        for (const Item& i : documento_->itens(p))
            if (i.texto.contains(texto, Qt::CaseInsensitive)) {
                // `vaiPara` scrolls to the top only when the page changes. The scroll to the item
                // then follows.
                vaiPara(p);
                mostraNaTela(i.mm);
                return true;
            }
    }
    // When nothing matches, the highlight is dropped and the sheet repainted without it.
    destaque_.clear();
    folha_->update();
    return false;
}

void TfPreview::exporta(Formato formato) {
    if (!documento_)
        return;
    struct Tipo {
        QString titulo, extensao;
    };
    // Each of the five formats has an entry, so `at` below always finds one.
    static const std::map<Formato, Tipo> tipos = {
        {Formato::Pdf, {QStringLiteral("Exportar para PDF"), QStringLiteral("pdf")}},
        {Formato::Html, {QStringLiteral("Exportar para HTML"), QStringLiteral("html")}},
        {Formato::Planilha, {QStringLiteral("Exportar para planilha"), QStringLiteral("xlsx")}},
        {Formato::Jpeg, {QStringLiteral("Exportar para imagem JPEG"), QStringLiteral("jpg")}},
        {Formato::Texto, {QStringLiteral("Exportar para texto"), QStringLiteral("txt")}},
    };
    const Tipo& t = tipos.at(formato);
    const QString caminho = ui::fileDialogs().arquivoParaSalvar(
        {t.titulo, documento_->titulo + u'.' + t.extensao, QStringLiteral("*.") + t.extensao});
    if (caminho.isEmpty())
        return;
    // The bar counts pages, from 0 to the document's page count, and appears only when the export
    // lasts over half a second.
    QProgressDialog progresso(QStringLiteral("Exportando..."), QStringLiteral("Cancelar"), 0,
                              documento_->numeroDePaginas(), this);
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(500);
    // Each writer calls this after every page. Returning false when Cancel was pressed asks the
    // writer to stop.
    const Progresso avanca = [&](int feitas, int) {
        progresso.setValue(feitas);
        return !progresso.wasCanceled();
    };
    QString erro;
    bool ok = false;
    switch (formato) {
        case Formato::Pdf:
            ok = escrevePdf(*documento_, caminho, avanca, &erro);
            break;
        case Formato::Html:
            ok = escreveHtml(*documento_, caminho, avanca, &erro);
            break;
        case Formato::Planilha:
            ok = escreveXlsx(*documento_, caminho, avanca, &erro);
            break;
        case Formato::Jpeg:
            ok = escreveJpeg(*documento_, caminho, 150, avanca, &erro);
            break;
        case Formato::Texto:
            ok = escreveTexto(*documento_, caminho, avanca, &erro);
            break;
    }
    // A cancelled export also returns false, so the warning is kept for real failures only.
    if (!ok && !progresso.wasCanceled())
        ui::aviso(QStringLiteral("Não consegui exportar o relatório.\rMensagem de erro:  ") + erro);
}

}  // namespace relatorio
