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
#include "ui/ptbr.h"
#include "ui/silentabort.h"

namespace registros {

namespace {

constexpr int kGridColumns = 12;

QString textOf(const QWidget* w) {
    if (auto* e = qobject_cast<const ui::TEditK*>(w))
        return e->text();
    if (auto* m = qobject_cast<const ui::TMemoK*>(w))
        return m->toPlainText();
    return {};
}

}  // namespace

TfDadosRegistro::TfDadosRegistro(TdmRegistro& dm, QWidget* parent)
    : ui::TelaModal(parent), dm_(dm), registro_(dm.registro()) {
    constroi();
}

ui::TEditK* TfDadosRegistro::edit(const QString& controle) const {
    return qobject_cast<ui::TEditK*>(campo(controle));
}

ui::TMemoK* TfDadosRegistro::memo(const QString& controle) const {
    return qobject_cast<ui::TMemoK*>(campo(controle));
}

void TfDadosRegistro::constroi() {
    auto* grid = grade_ = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    for (int c = 0; c < kGridColumns; ++c) {
        grid->setColumnStretch(c, 1);
        grid->setColumnMinimumWidth(c, 64);
    }
    QWidget* previous = nullptr;
    for (const Campo& c : registro_.campos) {
        QWidget* control = nullptr;
        QString rotulo = c.rotulo;
        switch (c.tipo) {
            case TipoCampo::Ativo: {
                cbAI = new ui::TComboBoxK(this);
                cbAI->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
                connect(cbAI, &QComboBox::activated, this, [this] { cbAIChange(); });
                control = cbAI;
                break;
            }
            case TipoCampo::Memo: {
                auto* m = new ui::TMemoK(this);
                m->setUpperCase(true);
                m->setWantReturns(false);
                m->setMaxLength(c.maxLength);
                m->setFixedHeight(64);
                control = m;
                break;
            }
            default: {
                auto* e = new ui::TEditK(this);
                e->setCharCase(ui::TEditK::CharCase::Upper);
                if (c.maxLength > 0)
                    e->setMaxLength(c.maxLength);
                if (c.tipo == TipoCampo::Data) {
                    e->setData(true);
                    e->setMaxLength(10);
                } else if (c.tipo == TipoCampo::Moeda || c.tipo == TipoCampo::Percentual) {
                    e->setNumero(true);
                    e->setMoeda(c.tipo == TipoCampo::Moeda);
                    e->setPorcentagem(c.tipo == TipoCampo::Percentual);
                    e->setCasaDecimal(2);
                    e->setDigitos(c.tipo == TipoCampo::Moeda ? 15 : 5);
                    e->setOpcional(c.opcional);
                    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                } else if (c.tipo == TipoCampo::Codigo) {
                    edCodigo = e;
                    if (registro_.regra == RegraCodigo::SeisDigitos)
                        e->setNumbersOnly(true);
                    else
                        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    connect(e, &ui::TEditK::exited, this, [this] { edCodigoExit(); });
                } else if (c.tipo == TipoCampo::Motivo) {
                    edMI = e;
                }
                control = e;
                break;
            }
        }
        control->setObjectName(c.controle);
        if (c.somenteLeitura) {
            if (auto* e = qobject_cast<ui::TEditK*>(control))
                e->setReadOnly(true);
            control->setFocusPolicy(Qt::NoFocus);
        }
        auto* label = new ui::TLabelK(rotulo, this);
        label->setAutoFillBackground(false);  // on the form's own colour, not in white boxes
        label->setBuddy(control);
        if (c.tipo == TipoCampo::Motivo) {
            lbMI = label;
            lbMI->setObjectName(QStringLiteral("lbMI"));
        }
        grid->addWidget(label, 2 * c.linha, c.colunaGrade, 1, c.largura);
        grid->addWidget(control, 2 * c.linha + 1, c.colunaGrade, 1, c.largura);
        campos_.insert(c.controle, control);
        if (c.somenteLeitura)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }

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
    layout->addLayout(grid);
    rodape_ = new QVBoxLayout;
    layout->addLayout(rodape_);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

void TfDadosRegistro::adicionaRodape(QWidget* widget) {
    rodape_->addWidget(widget);
}

void TfDadosRegistro::Limpar() {
    for (const Campo& c : registro_.campos) {
        QWidget* w = campos_.value(c.controle);
        switch (c.tipo) {
            case TipoCampo::Data:
                edit(c.controle)->setDataRequerida(true);
                edit(c.controle)->setText(ptbr::formatDate(QDate::currentDate()));
                break;
            case TipoCampo::Moeda:
            case TipoCampo::Percentual:
                if (c.opcional)
                    edit(c.controle)->clear();
                else
                    edit(c.controle)->setValor(db::Numeric{0, -2});
                break;
            case TipoCampo::Memo:
                memo(c.controle)->clear();
                break;
            case TipoCampo::Ativo:
                cbAI->setCurrentIndex(0);
                break;
            default:
                qobject_cast<ui::TEditK*>(w)->clear();
                break;
        }
    }
    if (edMI)
        edMI->hide();
    if (lbMI)
        lbMI->hide();
}

void TfDadosRegistro::somenteLeitura(bool on) {
    for (const Campo& c : registro_.campos) {
        QWidget* w = campos_.value(c.controle);
        if (c.somenteLeitura)
            continue;
        if (auto* e = qobject_cast<ui::TEditK*>(w))
            e->setReadOnly(on);
        else if (auto* m = qobject_cast<ui::TMemoK*>(w))
            m->setReadOnly(on);
    }
    if (cbAI)
        cbAI->setEnabled(!on);
}

void TfDadosRegistro::NovoCodigo() {
    edCodigo->setText(proximoCodigo(dm_.maiorCodigo()));
}

bool TfDadosRegistro::codigoDeOutro() {
    edCodigo->setText(formaDoCodigo(registro_.regra, edCodigo->text()));
    if (edCodigo->text().size() > larguraDoCodigo(registro_.regra))
        return false;
    return dm_.codigoEmUso(edCodigo->text(), auxId);
}

bool TfDadosRegistro::ChecaCodigo() {
    if (!codigoDeOutro())
        return true;
    ui::informacao(registro_.textos.codigoEmUso.arg(edCodigo->text()));
    NovoCodigo();
    edCodigo->setFocus();
    return true;
}

void TfDadosRegistro::edCodigoExit() {
    if ((criando() || operacao == Operacao::Alterar) && !edCodigo->text().isEmpty())
        ChecaCodigo();
}

void TfDadosRegistro::cbAIChange() {
    const bool inativo = cbAI->currentIndex() == 1;
    lbMI->setVisible(inativo);
    edMI->setVisible(inativo);
    if (!inativo)
        edMI->clear();
}

void TfDadosRegistro::FormShow() {
    Limpar();
    btnGravar->setIcon(QIcon());
    somenteLeitura(false);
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

    auxId = idParaMostrar();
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
    if (operacao == Operacao::Consultar || operacao == Operacao::Excluir)
        somenteLeitura(true);
}

bool TfDadosRegistro::recarrega() {
    const std::optional<db::RowSet> registro = dm_.carrega(auxId);
    if (!registro) {
        ui::informacao(registro_.textos.naoEncontrado);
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
    versao_ = versao < 0 ? 0 : row.integer(0, versao);
    for (const Campo& c : registro_.campos) {
        const int col = row.columnIndex(c.coluna);
        if (col < 0)
            continue;
        const QString text = row.text(0, col);
        switch (c.tipo) {
            case TipoCampo::Data:
                // A date never given (older databases, rows from elsewhere) may stay so.
                edit(c.controle)->setDataRequerida(!row.isNull(0, col));
                edit(c.controle)
                    ->setText(row.isNull(0, col) ? QString() : ptbr::formatDate(row.date(0, col)));
                break;
            case TipoCampo::Moeda:
            case TipoCampo::Percentual:
                // A value never given (a column older databases lacked) shows as zero, or as
                // nothing where the field may stay empty.
                if (!row.isNull(0, col))
                    edit(c.controle)->setValor(row.numeric(0, col));
                else if (c.opcional)
                    edit(c.controle)->clear();
                else
                    edit(c.controle)->setValor(db::Numeric{0, -2});
                break;
            case TipoCampo::Memo:
                memo(c.controle)->setPlainText(text);
                break;
            case TipoCampo::Ativo: {
                const bool ativo = text == u"A";
                cbAI->setCurrentIndex(ativo ? 0 : 1);
                lbMI->setVisible(!ativo);
                edMI->setVisible(!ativo);
                break;
            }
            case TipoCampo::Motivo: {
                const int ai = row.columnIndex(QStringLiteral("ai"));
                if (ai >= 0 && row.text(0, ai) != u"A")
                    edMI->setText(text);
                break;
            }
            default:
                edit(c.controle)->setText(text);
                break;
        }
    }
}

db::Params TfDadosRegistro::valores() const {
    db::Params p;
    const bool inativo = cbAI && cbAI->currentIndex() == 1;
    for (const Campo& c : registro_.campos) {
        QWidget* w = campos_.value(c.controle);
        switch (c.tipo) {
            case TipoCampo::Data: {
                if (textOf(w).trimmed().isEmpty() && !edit(c.controle)->DataRequerida()) {
                    p.emplace_back(c.coluna, QVariant());
                    break;
                }
                const auto d = ptbr::parseDate(textOf(w));
                if (!d)
                    throw std::runtime_error(
                        QStringLiteral("'%1' não é uma data válida.").arg(textOf(w)).toStdString());
                p.emplace_back(c.coluna, *d);
                break;
            }
            case TipoCampo::Moeda:
            case TipoCampo::Percentual: {
                ui::TEditK* e = edit(c.controle);
                if (c.opcional && e->text().trimmed().isEmpty()) {
                    p.emplace_back(c.coluna, QVariant());
                    break;
                }
                const auto v = e->valor();
                if (!v)
                    throw std::runtime_error(
                        (e->recusa().isEmpty()
                             ? QStringLiteral("'%1' não é um valor válido.").arg(textOf(w))
                             : e->recusa())
                            .toStdString());
                p.emplace_back(c.coluna, QVariant::fromValue(*v));
                break;
            }
            case TipoCampo::Ativo:
                p.emplace_back(c.coluna, inativo ? QStringLiteral("I") : QStringLiteral("A"));
                break;
            case TipoCampo::Motivo:
                p.emplace_back(c.coluna, inativo ? edMI->text() : QString(u""_qs));
                break;
            default:
                p.emplace_back(c.coluna, textOf(w));
                break;
        }
    }
    p.emplace_back(QStringLiteral("id"), auxId);
    p.emplace_back(QStringLiteral("versao"), versao_);
    return p;
}

void TfDadosRegistro::preparaCodigo() {
    if (operacao == Operacao::Alterar) {
        ChecaCodigo();
        return;
    }
    edCodigo->setText(formaDoCodigo(registro_.regra, edCodigo->text()));
    if (edCodigo->text().size() > larguraDoCodigo(registro_.regra))
        return;  // no record has it; the insert is refused with its warning
    if (!dm_.codigoEmUso(edCodigo->text()))
        return;
    codigoDigitado_ = edCodigo->text();
    NovoCodigo();
    codigoGerado_ = true;
}

void TfDadosRegistro::btnGravarClick() {
    const Textos& t = registro_.textos;
    codigoGerado_ = false;
    if (edCodigo->text().isEmpty()) {
        ui::informacao(t.codigoVazio);
        edCodigo->setFocus();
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
    if (!ui::tenta(t.falhaInclusao, [&] { dm_.insere(valores()); }))
        return;
    if (atualizaListaAoIncluir())
        dm_.atualizaLista();
    ui::informacao(codigoGerado_ ? t.cadastradoNovoCodigo.arg(codigoDigitado_, edCodigo->text())
                                 : t.cadastrado);
    Limpar();
    NovoCodigo();
    edCodigo->setFocus();
}

void TfDadosRegistro::altera() {
    auto feito = db::Alteracao::Feita;
    if (!ui::tenta(registro_.textos.falhaAlteracao, [&] { feito = dm_.altera(valores()); }))
        return;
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
    dm_.atualizaLista();
    fecha(QDialog::Accepted);
}

void TfDadosRegistro::exclui() {
    auto feito = TdmRegistro::Exclusao::Feita;
    if (!ui::tenta(registro_.textos.falhaExclusao, [&] { feito = dm_.exclui(auxId); }))
        return;
    if (feito == TdmRegistro::Exclusao::EmUso) {
        // Found in use before, or refused by the database for another station's entry saved
        // for it meanwhile: the register's own words.
        ui::informacao(registro_.textos.exclusaoRecusada);
        ui::Abort();
    }
    ui::informacao(registro_.textos.excluido);
    dm_.atualizaLista();
    fecha(QDialog::Accepted);
}

}  // namespace registros
