/*
 * A modal editor for one record of a register. It builds its fields from the description through
 * MapaCampos, adds save and close buttons and a footer area, and FormShow sets it up for the
 * current operation mode. Saving checks the code and the name, then inserts, alters or deletes
 * through the data module, each call wrapped by ui::tenta with the register's failure text.
 * Several values carry over between calls: auxId (0 while creating), versao_ from the last load,
 * codigoProposto_ (the code last proposed), and codigoGerado_/codigoDigitado_ when a typed code
 * was found taken and replaced. FormShow must run before a save, since it sets auxId and the
 * proposal.
 */
#include "registers/common/tfdadosregistro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "db/dberror.h"
#include "registers/common/catalogo.h"
#include "registers/common/tdmregistro.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/silentabort.h"

namespace registros {

TfDadosRegistro::TfDadosRegistro(TdmRegistro& dm, QWidget* parent)
    : ui::TelaModal(parent), dm_(dm), registro_(dm.registro()) {
    constroi();
}

ui::TEditK* TfDadosRegistro::edit(const QString& controle) const {
    return mapa_->edit(controle);
}

ui::TMemoK* TfDadosRegistro::memo(const QString& controle) const {
    return mapa_->memo(controle);
}

QWidget* TfDadosRegistro::campo(const QString& controle) const {
    return mapa_->campo(controle);
}

void TfDadosRegistro::constroi() {
    // The control pointers below come from the map. cbAI, edMI and lbMI are null for a register
    // without an active flag, hence the check on cbAI.
    mapa_ = std::make_unique<MapaCampos>(registro_, this);
    edCodigo = mapa_->codigo();
    cbAI = mapa_->ativo();
    edMI = mapa_->motivo();
    lbMI = mapa_->rotuloMotivo();
    connect(edCodigo, &ui::TEditK::exited, this, [this] { edCodigoExit(); });
    if (cbAI)
        connect(cbAI, &QComboBox::activated, this, [this] { cbAIChange(); });
    // The buttons follow the last tab field; with no such field, the save button's tab position is
    // not set here.
    QWidget* previous = mapa_->ultimoNaTab();

    // The two icons let FormShow switch the action button between saving and deleting.
    ImageList1[0] = ui::themeIcon(QStringLiteral("document-save"), QStringLiteral("G"),
                                  QColor(0x2a, 0x6f, 0xb0));
    ImageList1[1] =
        ui::themeIcon(QStringLiteral("edit-delete"), QStringLiteral("E"), QColor(0xb0, 0x30, 0x30));
    btnGravar = new ui::TBitBtnK(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    BitBtnK2 = ui::botao(this, QStringLiteral("BitBtnK2"), QStringLiteral("Fechar"),
                         QStringLiteral("dialog-close"), QColor(0x60, 0x60, 0x60));
    for (auto* b : {btnGravar, BitBtnK2}) {
        b->setMinimumWidth(110);
        // Keeps either button from becoming the default that Enter presses while typing in a
        // field.
        b->setAutoDefault(false);
    }
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(BitBtnK2, &QPushButton::clicked, this, [this] { BitBtnK2Click(); });
    if (previous)
        setTabOrder(previous, btnGravar);
    setTabOrder(btnGravar, BitBtnK2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGravar);
    buttons->addWidget(BitBtnK2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(mapa_->grade());
    // The footer sits between the fields and the buttons and is filled through adicionaRodape,
    // which needs constroi to have run.
    rodape_ = new QVBoxLayout;
    layout->addLayout(rodape_);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

void TfDadosRegistro::adicionaRodape(QWidget* widget) {
    rodape_->addWidget(widget);
}

void TfDadosRegistro::Limpar() {
    mapa_->limpa();
}

void TfDadosRegistro::NovoCodigo() {
    // Remembered so that codigoProposto can tell whether the field still holds this proposal.
    codigoProposto_ = proximoCodigo(dm_.maiorCodigo());
    edCodigo->setText(codigoProposto_);
}

bool TfDadosRegistro::codigoProposto() const {
    // Renumbering is allowed only under the six-digit rule, and only while the field equals the
    // last proposal. If 000045 was proposed and the user typed 000046, this returns false.
    return registro_.regra == RegraCodigo::SeisDigitos && !codigoProposto_.isEmpty() &&
           edCodigo->text() == codigoProposto_;
}

bool TfDadosRegistro::codigoDeOutro() {
    // The field is rewritten in the rule's form first, so the check and the later save see the
    // same text. A code longer than the rule's width is reported as free.
    edCodigo->setText(formaDoCodigo(registro_.regra, edCodigo->text()));
    if (edCodigo->text().size() > larguraDoCodigo(registro_.regra))
        return false;
    // While creating, auxId is 0, so the query excludes only id 0.
    return dm_.codigoEmUso(edCodigo->text(), auxId);
}

bool TfDadosRegistro::ChecaCodigo() {
    // Always returns true. On a taken code the user is told, and the field gets a fresh proposal
    // and the focus.
    if (!codigoDeOutro())
        return true;
    ui::informacao(registro_.textos.codigoEmUso.arg(edCodigo->text()));
    NovoCodigo();
    edCodigo->setFocus();
    return true;
}

void TfDadosRegistro::edCodigoExit() {
    // Checked only while creating or altering, and only for a non-empty code.
    if ((criando() || operacao == Operacao::Alterar) && !edCodigo->text().isEmpty())
        ChecaCodigo();
}

void TfDadosRegistro::cbAIChange() {
    mapa_->mostraMotivo();
}

void TfDadosRegistro::FormShow() {
    // Clearing first leaves nothing from the previous showing in the fields.
    Limpar();
    btnGravar->setIcon(QIcon());
    mapa_->somenteLeitura(false);
    const Textos& t = registro_.textos;

    if (criando()) {
        auxId = 0;
        NovoCodigo();
        setWindowTitle(t.tituloNovo);
        btnGravar->setIcon(ImageList1[0]);
        btnGravar->setText(QStringLiteral("Gravar"));
        btnGravar->show();
        edCodigo->setFocus();
        return;
    }

    // Every other mode shows the list's current row. An empty list gives 0, which recarrega
    // reports as not found when no record has id 0.
    auxId = idParaMostrar();
    // recarrega has already closed the form when the record is gone.
    if (!recarrega())
        return;

    if (operacao == Operacao::Alterar) {
        setWindowTitle(t.tituloAlterar);
        btnGravar->setIcon(ImageList1[0]);
        btnGravar->setText(QStringLiteral("Gravar"));
        btnGravar->show();
        edCodigo->setFocus();
    } else if (operacao == Operacao::Excluir) {
        setWindowTitle(t.tituloExcluir);
        btnGravar->setIcon(ImageList1[1]);
        btnGravar->setText(QStringLiteral("Excluir"));
        btnGravar->show();
        BitBtnK2->setFocus();
    } else {
        setWindowTitle(t.tituloConsultar);
        btnGravar->hide();
        BitBtnK2->setFocus();
    }
    // Alterar stays editable because of the somenteLeitura(false) call above.
    if (operacao == Operacao::Consultar || operacao == Operacao::Excluir)
        mapa_->somenteLeitura(true);
}

bool TfDadosRegistro::recarrega() {
    const std::optional<db::RowSet> registro = dm_.carrega(auxId);
    if (!registro) {
        ui::informacao(registro_.textos.naoEncontrado);
        // The list is refreshed so the missing record drops out of it.
        dm_.atualizaLista();
        fecha();
        return false;
    }
    carrega(*registro);
    return true;
}

qint64 TfDadosRegistro::idParaMostrar() const {
    return dm_.cds.isEmpty() ? 0 : dm_.cds.field(QStringLiteral("ID")).asInt();
}

void TfDadosRegistro::carrega(const db::RowSet& row) {
    const int versao = row.columnIndex(QStringLiteral("versao"));
    // A row without a versao column leaves the version at 0.
    versao_ = versao < 0 ? 0 : row.integer(0, versao);
    mapa_->preenche(row);
}

db::Params TfDadosRegistro::valores() const {
    db::Params p = mapa_->valores();
    // id and versao follow the field values; the update's WHERE uses them.
    p.emplace_back(QStringLiteral("id"), auxId);
    p.emplace_back(QStringLiteral("versao"), versao_);
    return p;
}

void TfDadosRegistro::preparaCodigo() {
    // When altering, a taken code only triggers the warning and a new proposal; codigoGerado_
    // stays false.
    if (operacao == Operacao::Alterar) {
        ChecaCodigo();
        return;
    }
    edCodigo->setText(formaDoCodigo(registro_.regra, edCodigo->text()));
    if (edCodigo->text().size() > larguraDoCodigo(registro_.regra))
        return;  // no record has it; the insert is refused with its warning
    if (!dm_.codigoEmUso(edCodigo->text()))
        return;
    // A typed code found taken is kept for the message and replaced by a new proposal.
    // codigoGerado_ tells insere to show both codes.
    codigoDigitado_ = edCodigo->text();
    NovoCodigo();
    codigoGerado_ = true;
}

void TfDadosRegistro::btnGravarClick() {
    const Textos& t = registro_.textos;
    // Reset on each press so a replacement from an earlier save is not reported again.
    codigoGerado_ = false;
    if (edCodigo->text().isEmpty()) {
        ui::informacao(t.codigoVazio);
        edCodigo->setFocus();
        // Ends the click here without saving.
        ui::Abort();
    }
    if (criando() || operacao == Operacao::Alterar) {
        preparaCodigo();
        ui::TEditK* nome = edit(registro_.campoNome);
        if (nome->text().trimmed().isEmpty()) {
            ui::informacao(t.nomeVazio);
            nome->setFocus();
            ui::Abort();
        }
    }
    if (criando())
        insere();
    else if (operacao == Operacao::Alterar)
        altera();
    else if (operacao == Operacao::Excluir)
        exclui();
}

void TfDadosRegistro::insere() {
    const Textos& t = registro_.textos;
    const QString proposto = edCodigo->text();
    // Read before the save. It is also true after preparaCodigo replaced a taken typed code, since
    // NovoCodigo updated the proposal as well.
    const bool renumera = codigoProposto();
    QString gravado;
    // When tenta reports a failure, the form keeps the user's values and shows no success message.
    if (!ui::tenta(t.falhaInclusao, [&] { gravado = dm_.insere(valores(), renumera); }))
        return;
    if (atualizaListaAoIncluir())
        dm_.atualizaLista();
    if (renumera)
        edCodigo->setText(gravado);
    // A replaced typed code is reported first; otherwise a proposal renumbered at save, e.g.
    // 000045 saved as 000047, is reported with both codes.
    if (codigoGerado_)
        ui::informacao(t.cadastradoNovoCodigo.arg(codigoDigitado_, edCodigo->text()));
    else if (renumera && gravado != proposto)
        ui::informacao(t.codigoDeOutraEstacao.arg(proposto, gravado));
    else
        ui::informacao(t.cadastrado);
    // The form stays open, cleared, with a new proposal for the next record.
    Limpar();
    NovoCodigo();
    edCodigo->setFocus();
}

void TfDadosRegistro::altera() {
    auto feito = db::Alteracao::Feita;
    if (!ui::tenta(registro_.textos.falhaAlteracao, [&] { feito = dm_.altera(valores()); }))
        return;
    // On Mudou the form reloads the other station's values and stays open.
    if (feito == db::Alteracao::Mudou) {
        // The other station's change stays; the user sees it and decides again.
        ui::informacao(ui::mudouEmOutraEstacao());
        recarrega();
        return;
    }
    // Deleted by another station since it was read: nothing was changed, and the list loses it.
    ui::informacao(feito == db::Alteracao::Feita
                       ? registro_.textos.alterado
                       : QStringLiteral("O registro não foi encontrado, ele pode ter sido "
                                        "excluído por outra estação. Nada foi alterado."));
    // After a change, or after finding the record deleted, the list is refreshed and the form
    // closes as accepted.
    dm_.atualizaLista();
    fecha(QDialog::Accepted);
}

void TfDadosRegistro::exclui() {
    auto feito = TdmRegistro::Exclusao::Feita;
    if (!ui::tenta(registro_.textos.falhaExclusao, [&] { feito = dm_.exclui(auxId); }))
        return;
    // The form stays open with the record as shown.
    if (feito == TdmRegistro::Exclusao::EmUso) {
        // Found in use before, or refused by the database for another station's entry saved
        // for it meanwhile: the register's own words.
        ui::informacao(registro_.textos.exclusaoRecusada);
        ui::Abort();
    }
    ui::informacao(registro_.textos.excluido);
    // The list is refreshed before closing, so the deleted record is gone from it.
    dm_.atualizaLista();
    fecha(QDialog::Accepted);
}

}  // namespace registros
