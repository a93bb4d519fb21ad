/*
 * Lists the works read from TdmResumoObras on one sortable, filterable grid, with their totals, a
 * printed report, a CSV export and a way into a work's entries. ModeloDoResumo owns the works that
 * carrega stores and a vector of pointers into them; filtra rebuilds that vector and sort reorders
 * it. The grid, the totals, the report and the export all read that same pointer list, so they
 * always show the same works in the same order. TfResumoObras drives the model: showing the window
 * calls carrega, which reloads the works and reapplies the filters, and each edit of the text or
 * toggle of the check box calls filtra, which selects the first row and redraws the totals. The
 * free helpers turn a Coluna into a text, a money figure and an order, so display, sorting and
 * export agree.
 */
#include "accounts/tfresumoobras.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/relatoriodoresumo.h"
#include "entries/tflancamentosobras.h"
#include "report/csv.h"
#include "report/tfpreview.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

namespace contas {

namespace {

// The enumerators double as grid column indexes, and kColunas is their count. The export walks
// kOrcamento through kUso as one run of money-like columns, so that run must stay contiguous.
enum Coluna {
    kCodigo,
    kNome,
    kCliente,
    kOrcamento,
    kGasto,
    kTaxa,
    kDevido,
    kRecebido,
    kSaldo,
    kUso,
    kUltimo,
    kColunas
};

// Indexed by Coluna, so the titles must stay in the same order as the enumerators. The grid header
// and the CSV header both read them.
const char* const kTitulos[kColunas] = {"Cód.Obra", "Nome da Obra", "Cliente",       "Orçamento",
                                        "Gasto",    "Taxa Adm.",    "Valor Devido",  "Recebido",
                                        "Saldo",    "% Orçam.",     "Últ.Lançamento"};

// Only these three columns compare as case-insensitive text and align left; every other column
// aligns right.
bool ehTexto(int coluna) {
    return coluna == kCodigo || coluna == kNome || coluna == kCliente;
}

// A work's figure of a money column; none for a work without a budget.
std::optional<db::Numeric> dinheiro(const ResumoDaObra& o, int coluna) {
    const Prestacao& v = o.valores;
    switch (coluna) {
        case kOrcamento:
            return v.orcamento;
        case kGasto:
            return v.custos;
        case kTaxa:
            return v.taxa;
        case kDevido:
            return v.devido;
        case kRecebido:
            return v.pago;
        case kSaldo:
            return v.saldo;
        // The budget share comes from the work itself rather than from valores, and it is empty
        // when the work has no budget.
        case kUso:
            return o.usoDoOrcamento;
        default:
            return std::nullopt;
    }
}

// The share and the last-entry date have their own formatters. A money column for a work without
// that figure shows an empty cell rather than zero.
QString texto(const ResumoDaObra& o, int coluna) {
    switch (coluna) {
        case kCodigo:
            return o.codigo;
        case kNome:
            return o.nome;
        case kCliente:
            return o.cliente;
        case kUso:
            return textoDoUso(o.usoDoOrcamento);
        case kUltimo:
            return textoDaData(o.ultimoLancamento);
        default: {
            const auto v = dinheiro(o, coluna);
            return v ? ptbr::formatCurrency(*v) : QString();
        }
    }
}

// <0, 0, >0 as `a` comes before `b` in ascending order of the column: texts by their letters,
// money and shares as numbers, dates as dates; what a work has not (a budget, an entry) first.
int compara(const ResumoDaObra& a, const ResumoDaObra& b, int coluna) {
    // The text columns compare as they are displayed, ignoring case.
    if (ehTexto(coluna))
        return texto(a, coluna).compare(texto(b, coluna), Qt::CaseInsensitive);
    if (coluna == kUltimo) {
        const QDate& x = a.ultimoLancamento;
        const QDate& y = b.ultimoLancamento;
        // An invalid date means the work has no entry. For example, if `a` has no date and `b` has
        // one, the result is -1, so `a` sorts first in ascending order.
        if (x.isValid() != y.isValid())
            return x.isValid() ? 1 : -1;
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const auto x = dinheiro(a, coluna);
    const auto y = dinheiro(b, coluna);
    // The same rule applies to missing money. For example, if `a` has no budget and `b` has
    // 1.000,00, `x` is empty, so the result is -1 and `a` comes first.
    if (x.has_value() != y.has_value())
        return x ? 1 : -1;
    // Here both figures are either present or absent, so dereferencing `y` is guarded by the check
    // on `x`.
    return x ? x->compare(*y) : 0;
}

}  // namespace

// The works the filters let through, in the order chosen: what the grid shows, the report
// prints and the export writes.
class ModeloDoResumo : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Every caller reads this list: the selection handling, the totals, the report and the export.
    // Its index is the grid row.
    const std::vector<const ResumoDaObra*>& linhas() const { return linhas_; }

    // Every work, as read now; none shown until filtered.
    void carrega(std::vector<ResumoDaObra> obras) {
        // The pointer list is cleared inside the reset before obras_ is replaced, so no pointer
        // into the old vector is ever visible. The grid stays empty until filtra runs.
        beginResetModel();
        linhas_.clear();
        obras_ = std::move(obras);
        endResetModel();
    }
    // The works shown: those that hold `filtro` in their code, name or client and, with
    // `somenteAtivas`, are active on `hoje`.
    void filtra(const QString& filtro, bool somenteAtivas, const QDate& hoje) {
        beginResetModel();
        linhas_.clear();
        // Surrounding spaces are ignored, so a filter made only of blanks matches every work.
        const QString f = filtro.trimmed();
        for (const ResumoDaObra& o : obras_) {
            if (somenteAtivas && !obraAtiva(o, hoje))
                continue;
            // A work passes when any one of its code, name or client contains the text, ignoring
            // case.
            if (!f.isEmpty() && !o.codigo.contains(f, Qt::CaseInsensitive) &&
                !o.nome.contains(f, Qt::CaseInsensitive) &&
                !o.cliente.contains(f, Qt::CaseInsensitive))
                continue;
            // The pointer stays valid because obras_ is not changed again until the next carrega,
            // which clears this list first.
            linhas_.push_back(&o);
        }
        // Refiltering keeps the column and direction chosen last, because ordena reads the stored
        // coluna_ and ordem_.
        ordena();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat, so any valid parent has no children.
        return parent.isValid() ? 0 : int(linhas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColunas;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Guards against an index left over from before a reset.
        if (!index.isValid() || size_t(index.row()) >= linhas_.size())
            return {};
        switch (role) {
            case Qt::DisplayRole:
                return texto(*linhas_[size_t(index.row())], index.column());
            case Qt::ToolTipRole:
                // A long name or client is cut on the grid; here it shows whole.
                if (index.column() == kNome || index.column() == kCliente)
                    return texto(*linhas_[size_t(index.row())], index.column());
                return {};
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(alinhamento(index.column()));
            case Qt::BackgroundRole:
                // The stripe colour depends only on the row number. When fundoDaLinha returns
                // nothing, the view's default background is used.
                if (const auto fundo = ui::fundoDaLinha(index.row()))
                    return *fundo;
                return {};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        // The vertical header and any out-of-range section fall back to Qt's default.
        if (o != Qt::Horizontal || section < 0 || section >= kColunas)
            return QAbstractTableModel::headerData(section, o, role);
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(kTitulos[section]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alinhamento(section));
        // A column clicked for the first time sorts upwards, whatever the one before showed.
        if (role == Qt::InitialSortOrderRole)
            return int(Qt::AscendingOrder);
        return {};
    }
    void sort(int column, Qt::SortOrder order) override {
        if (column < 0 || column >= kColunas)
            return;
        // The choice is stored before sorting so that later filtra calls keep it.
        coluna_ = column;
        ordem_ = order;
        beginResetModel();
        ordena();
        endResetModel();
    }

  private:
    // Text columns align left and figures align right, both vertically centred. The grid and the
    // header share this rule.
    static Qt::Alignment alinhamento(int coluna) {
        return (ehTexto(coluna) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    }
    // Equal figures keep the works by code.
    void ordena() {
        const int coluna = coluna_;
        const bool crescente = ordem_ == Qt::AscendingOrder;
        // A stable sort plus the code tie-break gives repeatable rows for equal figures. In
        // descending order the tie-break reverses too, because `c > 0` is applied to the code
        // comparison as well.
        std::stable_sort(linhas_.begin(), linhas_.end(),
                         [coluna, crescente](const ResumoDaObra* a, const ResumoDaObra* b) {
                             int c = compara(*a, *b, coluna);
                             if (c == 0)
                                 c = a->codigo.compare(b->codigo);
                             return crescente ? c < 0 : c > 0;
                         });
    }

    std::vector<ResumoDaObra> obras_;
    std::vector<const ResumoDaObra*> linhas_;  // into obras_
    // The starting order, ascending by code, matches the sort indicator that the constructor sets
    // on the header.
    int coluna_ = kCodigo;
    Qt::SortOrder ordem_ = Qt::AscendingOrder;
};

TfResumoObras::TfResumoObras(TdmResumoObras& dm, utilitarios::TdmCabec& cabec,
                             relatorio::TfPreview& preview,
                             lancamentos::TfLancamentosObras& lancamentos, QWidget* parent)
    : TelaModal(parent), dm_(dm), cabec_(cabec), preview_(preview), lancamentos_(lancamentos) {
    setObjectName(QStringLiteral("TfResumoObras"));
    setWindowTitle(QStringLiteral("Resumo das Obras"));
    resize(1280, 600);

    auto* grupoFiltro = new QGroupBox(QStringLiteral("Filtro"), this);
    grupoFiltro->setObjectName(QStringLiteral("grupoFiltro"));
    auto* filtro = new QHBoxLayout(grupoFiltro);
    auto* lbFiltro =
        new ui::TLabelK(QStringLiteral("Código, nome da obra ou cliente"), grupoFiltro);
    lbFiltro->setAutoFillBackground(false);
    edFiltro = ui::campo(grupoFiltro, QStringLiteral("edFiltro"), 50);
    // Typed text is upper-cased; matching ignores case anyway.
    edFiltro->setCharCase(ui::TEditK::CharCase::Upper);
    edFiltro->setMinimumWidth(260);
    lbFiltro->setBuddy(edFiltro);
    cbAtivas = new ui::TCheckBoxK(QStringLiteral("Somente obras ativas"), grupoFiltro);
    cbAtivas->setObjectName(QStringLiteral("cbAtivas"));
    cbAtivas->setToolTip(
        QStringLiteral("As obras não têm situação no cadastro: aqui é ativa a obra que teve "
                       "lançamento ou pagamento nos últimos 12 meses."));
    filtro->addWidget(lbFiltro);
    filtro->addWidget(edFiltro, 1);
    filtro->addSpacing(16);
    filtro->addWidget(cbAtivas);

    modelo_ = new ModeloDoResumo(this);
    grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("DBGridResumo"));
    grade->setModel(modelo_);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    grade->setWordWrap(false);
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->verticalHeader()->setVisible(false);
    QHeaderView* titulos = grade->horizontalHeader();
    QFont negrito = titulos->font();
    negrito.setBold(true);
    titulos->setFont(negrito);
    titulos->setHighlightSections(false);
    titulos->setSortIndicatorShown(true);
    // Enabling sorting on the next line makes the view call sort with this indicator, so the first
    // filtra already has code order in place.
    titulos->setSortIndicator(kCodigo, Qt::AscendingOrder);
    grade->setSortingEnabled(true);
    // The figures and codes as wide as their texts; the names share the rest.
    for (int c = 0; c < kColunas; ++c)
        titulos->setSectionResizeMode(
            c, c == kNome || c == kCliente ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // The filter catches Enter on the grid, which eventFilter turns into opening the work.
    grade->installEventFilter(this);
    connect(grade, &QTableView::doubleClicked, this, [this] { btnAbrirClick(); });

    lbTotais = new ui::TLabelK(QString(), this);
    lbTotais->setObjectName(QStringLiteral("lbTotais"));
    lbTotais->setAutoFillBackground(false);
    QFont f = lbTotais->font();
    f.setBold(true);
    lbTotais->setFont(f);
    lbTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnAbrir = ui::botao(this, QStringLiteral("btnAbrir"), QStringLiteral("&Abrir Lançamentos"),
                         QStringLiteral("financial-list"), QColor(0x6a, 0x4a, 0x9a));
    btnImprimir = ui::botao(this, QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"),
                            QStringLiteral("document-print"));
    btnExportar = ui::botao(this, QStringLiteral("btnExportar"), QStringLiteral("&Exportar"),
                            QStringLiteral("document-export"), QColor(0x4a, 0x8a, 0x3a));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    auto* botoes = new QHBoxLayout;
    for (auto* b : {btnAbrir, btnImprimir, btnExportar}) {
        b->setMinimumWidth(b == btnAbrir ? 180 : 120);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    btnFechar->setMinimumWidth(120);
    botoes->addWidget(btnFechar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grupoFiltro);
    corpo->addWidget(grade, 1);
    corpo->addWidget(lbTotais);
    corpo->addLayout(botoes);

    ui::ordemDeTab({edFiltro, cbAtivas, grade, btnAbrir, btnImprimir, btnExportar, btnFechar});

    // Each keystroke or toggle refilters the works already in memory; the database is read again
    // only by carrega.
    connect(edFiltro, &QLineEdit::textChanged, this, [this] { filtra(); });
    connect(cbAtivas, &QCheckBox::toggled, this, [this] { filtra(); });
}

// Each showing reloads from the database, so the figures are current every time the window opens.
void TfResumoObras::FormShow() {
    carrega();
    grade->setFocus();
}

void TfResumoObras::carrega() {
    // The current work's id is remembered before the reload invalidates the row pointers. When
    // nothing is selected it is 0.
    const QModelIndex atual = grade->currentIndex();
    const qint64 id = atual.isValid() ? modelo_->linhas().at(size_t(atual.row()))->id : 0;
    modelo_->carrega(dm_.obras());
    filtra();
    const auto& linhas = modelo_->linhas();
    const auto it = std::find_if(linhas.begin(), linhas.end(),
                                 [id](const ResumoDaObra* o) { return o->id == id; });
    // When the remembered work is no longer listed, the first-row selection made by filtra stays.
    if (it != linhas.end())
        grade->selectRow(int(it - linhas.begin()));
}

void TfResumoObras::filtra() {
    modelo_->filtra(edFiltro->text(), cbAtivas->isChecked(), dataDeHoje());
    // After every filter the first row is current, so Enter and Abrir have a target whenever
    // anything is listed.
    if (modelo_->rowCount() > 0)
        grade->selectRow(0);
    mostraTotais();
}

void TfResumoObras::mostraTotais() {
    // The totals cover only the listed works, so they follow both the filters and the active-works
    // switch.
    const TotaisDoResumo t = totaisDoResumo(modelo_->linhas());
    const auto r = [](const db::Numeric& v) { return ptbr::formatCurrency(v); };
    lbTotais->setText(
        (t.obras == 1 ? QStringLiteral("1 obra") : QStringLiteral("%1 obras").arg(t.obras)) +
        QStringLiteral("   Orçamento: %1   Gasto: %2   Taxa Adm.: %3   Valor Devido: %4   "
                       "Recebido: %5   Saldo: %6")
            .arg(r(t.orcamento), r(t.custos), r(t.taxa), r(t.devido), r(t.pago), r(t.saldo)));
}

QString TfResumoObras::descricaoDoFiltro() const {
    QStringList partes;
    // The date shown is the same one the filter counted back from, taken from `hoje` when that is
    // set.
    if (cbAtivas->isChecked())
        partes << QStringLiteral(
                      "Somente obras ativas (lançamento ou pagamento nos 12 meses até %1)")
                      .arg(ptbr::formatDate(dataDeHoje()));
    if (!edFiltro->text().trimmed().isEmpty())
        partes
            << QStringLiteral("Código, nome ou cliente com \"%1\"").arg(edFiltro->text().trimmed());
    // Joins the parts with " - ", giving an empty string when neither filter is in force.
    return partes.join(QStringLiteral(" - "));
}

bool TfResumoObras::eventFilter(QObject* o, QEvent* e) {
    // Only keys pressed on the grid are intercepted; every other event goes to the base class.
    if (o == grade && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnAbrirClick();
            // Returning true consumes Enter, so the view does not also act on it.
            return true;
        }
    }
    return TelaModal::eventFilter(o, e);
}

void TfResumoObras::btnAbrirClick() {
    const QModelIndex atual = grade->currentIndex();
    if (!atual.isValid()) {
        ui::informacao(QStringLiteral("É necessário selecionar a obra que deseja abrir."));
        return;
    }
    // The work is looked up by its id, not by its row; afterwards everything is reloaded while
    // keeping the selected work.
    lancamentos_.abreObra(modelo_->linhas().at(size_t(atual.row()))->id);
    // Its entries or payments may have changed meanwhile.
    carrega();
    grade->setFocus();
}

void TfResumoObras::btnImprimirClick() {
    // An empty list would print a report with no works, so printing is refused instead.
    if (modelo_->rowCount() == 0) {
        ui::informacao(QStringLiteral("Nenhuma obra na lista para imprimir."));
        return;
    }
    // The report receives the header lines, the filter description and the grid's pointer list, so
    // it prints in the grid's order.
    preview_.mostra(relatorioDoResumo({cabec_.linhas(), descricaoDoFiltro(), modelo_->linhas()},
                                      QDateTime::currentDateTime()));
}

void TfResumoObras::btnExportarClick() {
    const QString caminho = ui::fileDialogs().arquivoParaSalvar(
        {QStringLiteral("Exportar para CSV"), windowTitle() + QStringLiteral(".csv"),
         QStringLiteral("*.csv")});
    // An empty path means the dialog was cancelled.
    if (caminho.isEmpty())
        return;
    // The rows as the grid lists them, each cell with its type: amounts as numbers, dates as
    // dates, what a work has not as an empty cell.
    QStringList titulos;
    for (const char* t : kTitulos)
        titulos << QString::fromUtf8(t);
    QList<QVariantList> linhas;
    for (const ResumoDaObra* o : modelo_->linhas()) {
        QVariantList& linha = linhas.emplace_back();
        linha << o->codigo << o->nome << o->cliente;
        // Reuses the money accessor for the run from budget to share, so a missing figure becomes
        // an empty QVariant just as it shows an empty cell on the grid.
        for (int c = kOrcamento; c <= kUso; ++c) {
            const auto v = dinheiro(*o, c);
            linha << (v ? QVariant::fromValue(*v) : QVariant());
        }
        linha << (o->ultimoLancamento.isValid() ? QVariant(o->ultimoLancamento) : QVariant());
    }
    QString erro;
    // On failure escreveCsv fills `erro`, which is shown after the fixed message.
    if (!relatorio::escreveCsv(titulos, linhas, caminho, &erro))
        ui::aviso(QStringLiteral("Não consegui exportar a lista.\rMensagem de erro:  ") + erro);
}

}  // namespace contas
