/*
 * Builds the two screens that show a register's list. TfListaRegistro lays out one radio button
 * per search mode of the register description, a filter label, an edit field and a "Filtrar"
 * button, and a grid bound to the data module's `cds`. Choosing a mode checks its radio, sets the
 * filter label and empties the filter; "Filtrar" then asks the data module to reopen the list with
 * the mode, the filter text and the active-only flag. TfManutRegistro opens the shared record
 * editor with an operation once a row is selected, while TfBuscaRegistro hands the chosen row to
 * the screen registered for `destino` and closes.
 */
#include "registers/common/tflistaregistro.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "registers/common/tdmregistro.h"
#include "registers/common/tfdadosregistro.h"
#include "report/csv.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/filedialogs.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/modalhost.h"

namespace registros {

namespace {

// Every button of these screens goes through here, so each one is at least 100 pixels wide; the
// icon name is converted from Latin-1 for ui::botao.
ui::TBitBtnK* botao(QWidget* parent, const QString& name, const QString& text, const char* icon,
                    QColor colour) {
    auto* b = ui::botao(parent, name, text, QString::fromLatin1(icon), colour);
    b->setMinimumWidth(100);
    return b;
}

}  // namespace

// `papel` only picks the window title and the grid's object name; the controls are the same for
// both roles.
TfListaRegistro::TfListaRegistro(TdmRegistro& dm, Papel papel, QWidget* parent)
    : ui::TelaModal(parent), dm_(dm), registro_(dm.registro()) {
    const bool busca = papel == Papel::Busca;
    setWindowTitle(busca ? registro_.textos.tituloBusca : registro_.textos.tituloLista);
    resize(940, 580);

    grupoOrdem = new QGroupBox(QStringLiteral("Ordenar/Filtrar por"), this);
    grupoOrdem->setObjectName(QStringLiteral("grupoOrdem"));
    auto* ordem = new QHBoxLayout(grupoOrdem);
    // The group makes the mode radios exclusive; `radios_` maps each mode to its button, and a
    // second mode with the same `ordem` would replace the first in the map.
    auto* radios = new QButtonGroup(this);
    for (const ModoBusca& m : registro_.modos) {
        auto* rb = new ui::TRadioButtonK(m.legenda, grupoOrdem);
        rb->setObjectName(m.controle);
        if (!m.dica.isEmpty())
            rb->setToolTip(m.dica);
        radios->addButton(rb);
        ordem->addWidget(rb);
        radios_.insert(m.ordem, rb);
        // The mode is captured by value, so each radio keeps its own mode; a click re-marks it and
        // reloads the list at once.
        connect(rb, &QRadioButton::clicked, this, [this, modo = m.ordem] { escolheModo(modo); });
    }

    grupoFiltro = new QGroupBox(QStringLiteral("Filtro"), this);
    grupoFiltro->setObjectName(QStringLiteral("grupoFiltro"));
    auto* filtro = new QHBoxLayout(grupoFiltro);
    lbFiltro = new ui::TLabelK(QString(), grupoFiltro);
    lbFiltro->setObjectName(QStringLiteral("lbFiltro"));
    lbFiltro->setAutoFillBackground(false);
    lbFiltro->setMinimumWidth(130);
    edFiltro = new ui::TEditK(grupoFiltro);
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    // Filter text is typed in upper case.
    edFiltro->setCharCase(ui::TEditK::CharCase::Upper);
    edFiltro->setMinimumWidth(220);
    lbFiltro->setBuddy(edFiltro);
    // Leaving the filter field gives a code filter its stored form (see edFiltroExit).
    connect(edFiltro, &ui::TEditK::exited, this, [this] { edFiltroExit(); });
    btnFiltrar = botao(grupoFiltro, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"),
                       "view-filter", QColor(0x2a, 0x6f, 0xb0));
    // As the default button, Filtrar is the one Enter presses while the screen is open.
    btnFiltrar->setDefault(true);
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    filtro->addWidget(lbFiltro);
    filtro->addWidget(edFiltro, 1);
    filtro->addWidget(btnFiltrar);
    // Kept so the lookup can add its inactive-records checkbox beside the filter.
    areaFiltro_ = filtro;

    auto* topo = new QHBoxLayout;
    topo->addWidget(grupoOrdem);
    topo->addWidget(grupoFiltro, 1);

    grade = new ui::TDBGrid(this);
    grade->setObjectName(busca ? registro_.nomeGradeBusca : registro_.nomeGradeLista);
    // The grid reads the rows of `dm_.cds` through the register's column list; the "AI" column
    // name is passed only when the register has an active flag, and an empty name otherwise.
    grade->setDataSet(dm_.cds, registro_.grade,
                      registro_.temAtivo() ? QStringLiteral("AI") : QString());

    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), "dialog-close",
                      QColor(0x60, 0x60, 0x60));
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    auto* botoes = new QHBoxLayout;
    // Left empty here: each subclass fills this row and adds btnFechar itself, at the right after
    // a stretch.
    areaBotoes_ = botoes;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grade, 1);
    layout->addLayout(botoes);
}

// Sets the mode shown, checks its radio when the register has one (QMap::value gives nullptr
// otherwise), takes the label text from the matching mode (the last one when several match) and
// empties the filter.
void TfListaRegistro::marcaModo(Ordem modo) {
    ordenado = modo;
    if (auto* rb = radios_.value(modo))
        rb->setChecked(true);
    for (const ModoBusca& m : registro_.modos)
        if (m.ordem == modo)
            lbFiltro->setText(m.rotulo);
    edFiltro->clear();
}

// Marking alone does not reload; the search after it refreshes the grid with the filter just
// emptied.
void TfListaRegistro::escolheModo(Ordem modo) {
    marcaModo(modo);
    btnFiltrarClick();
}

// Each showing starts over from the register's initial mode; for the works register that is the
// search by name.
void TfListaRegistro::iniciaBusca() {
    escolheModo(registro_.modoInicial);
}

// Only the code mode reformats: the typed text goes through filtroDeCodigo with the register's
// code rule, so the filter matches codes as stored.
void TfListaRegistro::edFiltroExit() {
    if (ordenado == Ordem::Codigo && radios_.value(ordenado)->isChecked())
        edFiltro->setText(filtroDeCodigo(registro_.regra, edFiltro->text()));
}

// The list screen always passes false for the active-only flag; the lookup passes its checkbox
// state.
void TfListaRegistro::btnFiltrarClick() {
    dm_.abreLista(ordenado, edFiltro->text(), somenteAtivos());
}

// Adds Novo, Alterar, Consultar, Excluir and Exportar to the button row, then a stretch and
// Fechar; the cast relies on the button row being the QHBoxLayout built by the base constructor.
TfManutRegistro::TfManutRegistro(TdmRegistro& dm, TfDadosRegistro& editor, QWidget* parent)
    : TfListaRegistro(dm, Papel::Lista, parent), editor_(editor) {
    btnNovo = botao(this, QStringLiteral("btnNovo"), QStringLiteral("&Novo"), "document-new",
                    QColor(0x4a, 0x8a, 0x3a));
    btnAlterar = botao(this, QStringLiteral("btnAlterar"), QStringLiteral("&Alterar"),
                       "document-edit", QColor(0x2a, 0x6f, 0xb0));
    btnConsultar = botao(this, QStringLiteral("btnConsultar"), QStringLiteral("&Consultar"),
                         "document-preview", QColor(0x6a, 0x4a, 0x9a));
    btnExcluir = botao(this, QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"),
                       "edit-delete", QColor(0xb0, 0x30, 0x30));
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnConsultar, &QPushButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    btnExportar = botao(this, QStringLiteral("btnExportar"), QStringLiteral("Exportar CS&V"),
                        "document-export", QColor(0x4a, 0x8a, 0x3a));
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    auto* b = static_cast<QHBoxLayout*>(areaBotoes());
    for (auto* w : {btnNovo, btnAlterar, btnConsultar, btnExcluir, btnExportar})
        b->addWidget(w);
    b->addStretch();
    b->addWidget(btnFechar);
}

// Writes the rows of `cds` to a CSV file: one title per grid column, and for each row one typed
// value per column. A grid field that `cds` lacks has index below zero and gives an empty cell;
// for the works register that makes six titles and six cells per row. A cancelled dialog gives an
// empty path and nothing is written; a failed write shows the error text.
void TfManutRegistro::btnExportarClick() {
    const QString caminho = ui::fileDialogs().arquivoParaSalvar(
        {QStringLiteral("Exportar para CSV"), windowTitle() + QStringLiteral(".csv"),
         QStringLiteral("*.csv")});
    if (caminho.isEmpty())
        return;
    // The rows as the grid lists them, each cell with its type.
    const db::DataSet& lista = dm().cds;
    QStringList titulos;
    std::vector<int> colunas;
    for (const auto& c : registro().grade) {
        titulos << c.title;
        colunas.push_back(lista.columnIndex(c.field));
    }
    QList<QVariantList> linhas;
    for (int r = 0; r < lista.rowCount(); ++r) {
        QVariantList& linha = linhas.emplace_back();
        for (int i : colunas)
            linha << (i < 0 ? QVariant() : lista.value(r, i));
    }
    QString erro;
    if (!relatorio::escreveCsv(titulos, linhas, caminho, &erro))
        ui::aviso(QStringLiteral("Não consegui exportar a lista.\rMensagem de erro:  ") + erro);
}

// When the first search finds no rows, the editor opens straight away to create a record; the
// filter gets the focus after it closes.
void TfManutRegistro::FormShow() {
    iniciaBusca();
    if (dm().cds.isEmpty())
        btnNovoClick();
    edFiltro->setFocus();
}

// The operation is set before showing because the editor reads `operacao` when it is shown.
void TfManutRegistro::btnNovoClick() {
    editor_.operacao = Operacao::Novo;
    ui::showModal(editor_);
}

// Refuses with the register's "select" message when the list is empty or the current row's ID is
// 0; otherwise the editor loads that current row.
void TfManutRegistro::abreEditor(Operacao operacao, const QString& semSelecao) {
    if (dm().cds.isEmpty() || dm().cds.field(QStringLiteral("ID")).asInt() == 0) {
        ui::informacao(semSelecao);
        return;
    }
    editor_.operacao = operacao;
    ui::showModal(editor_);
}

// The inactive-records checkbox exists only in registers with an active flag, placed in the filter
// group beside "Filtrar".
TfBuscaRegistro::TfBuscaRegistro(TdmRegistro& dm, QWidget* parent)
    : TfListaRegistro(dm, Papel::Busca, parent) {
    if (registro().temAtivo()) {
        cbInativos = new ui::TCheckBoxK(registro().textos.mostrarInativos, grupoFiltro);
        cbInativos->setObjectName(registro().nomeMostrarInativos);
        areaFiltro()->addWidget(cbInativos);
    }
    btnSelecionar = botao(this, QStringLiteral("btnSelecionar"), QStringLiteral("&Selecionar"),
                          "dialog-ok-apply", QColor(0x4a, 0x8a, 0x3a));
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { btnSelecionarClick(); });
    auto* b = static_cast<QHBoxLayout*>(areaBotoes());
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnFechar);
}

// True only when the checkbox exists and is unchecked, so registers without an active flag always
// list every record.
bool TfBuscaRegistro::somenteAtivos() const {
    return cbInativos && !cbInativos->isChecked();
}

// Unless the register keeps the choice between showings, inactive records are hidden again on each
// showing. An empty first search closes the lookup with the register's message, but only when that
// message is set; otherwise it stays open on an empty grid.
void TfBuscaRegistro::FormShow() {
    if (cbInativos && !registro().buscaMantemInativos)
        cbInativos->setChecked(false);
    iniciaBusca();
    if (dm().cds.isEmpty() && !registro().textos.buscaVazia.isEmpty()) {
        ui::informacao(registro().textos.buscaVazia);
        fecha();
        return;
    }
    edFiltro->setFocus();
}

void TfBuscaRegistro::btnSelecionarClick() {
    const db::DataSet& cds = dm().cds;
    // `currentRow` is translated by `sourceRow` into the index of `cds.rows()` that escolhaDe
    // reads; an empty list gives a default-built Escolha.
    const Escolha escolha =
        cds.isEmpty() ? Escolha{} : escolhaDe(cds.rows(), cds.sourceRow(cds.currentRow()));
    // A screen that did not register here (a lookup opened for another) only closes it.
    if (const auto it = destino ? destinos_.find(*destino) : destinos_.end(); it != destinos_.end())
        it->second->recebeBusca(escolha);
    // The lookup closes as accepted whether or not a screen received the choice.
    fecha(QDialog::Accepted);
}

}  // namespace registros
