/*
 * Lays a register's fields out on a twelve-column grid, making one control per field according to
 * its type. It then moves values between those controls, a result row and query parameters. The
 * constructor builds the controls and remembers them by object name. limpa readies them for a new
 * record, preenche loads a row and valores reads them back into parameters by column.
 * somenteLeitura and mostraMotivo adjust the controls while the screen runs. The status combo, the
 * reason edit and its label are kept apart, because the inactive state shows or hides the reason.
 */
#include "registers/common/mapacampos.h"

#include <QGridLayout>
#include <stdexcept>

#include "db/rowset.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/ptbr.h"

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

MapaCampos::MapaCampos(const Registro& registro, QWidget* tela) : registro_(registro) {
    // The layout is kept in grade_ and is not installed on tela here.
    auto* grid = grade_ = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    for (int c = 0; c < kGridColumns; ++c) {
        grid->setColumnStretch(c, 1);
        // Equal stretch and a minimum width keep the twelve columns the same size, so a field
        // spanning 3 takes a quarter of the line.
        grid->setColumnMinimumWidth(c, 64);
    }
    for (const Campo& c : registro_.campos) {
        QWidget* control = criaControle(c, tela);
        control->setObjectName(c.controle);
        // Read-only fields take no focus and, further down, stay out of the tab chain.
        if (c.somenteLeitura) {
            if (auto* e = qobject_cast<ui::TEditK*>(control))
                e->setReadOnly(true);
            control->setFocusPolicy(Qt::NoFocus);
        }
        auto* label = new ui::TLabelK(c.rotulo, tela);
        label->setAutoFillBackground(false);  // on the form's own colour, not in white boxes
        label->setBuddy(control);
        if (c.tipo == TipoCampo::Motivo) {
            rotuloMotivo_ = label;
            rotuloMotivo_->setObjectName(QStringLiteral("lbMI"));
        }
        grid->addWidget(label, 2 * c.linha, c.colunaGrade, 1, c.largura);
        grid->addWidget(control, 2 * c.linha + 1, c.colunaGrade, 1, c.largura);
        campos_.insert(c.controle, control);
        if (c.somenteLeitura)
            continue;
        // The tab order follows the order of the fields in the register.
        if (ultimo_)
            QWidget::setTabOrder(ultimo_, control);
        ultimo_ = control;
    }
}

QWidget* MapaCampos::criaControle(const Campo& c, QWidget* tela) {
    switch (c.tipo) {
        case TipoCampo::Ativo:
            // Index 0 is Ativo and index 1 is Inativo. limpa, preenche, mostraMotivo and valores
            // all rely on that order.
            ativo_ = new ui::TComboBoxK(tela);
            ativo_->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
            return ativo_;
        case TipoCampo::Memo: {
            auto* m = new ui::TMemoK(tela);
            m->setUpperCase(true);
            m->setWantReturns(false);
            m->setMaxLength(c.maxLength);
            m->setFixedHeight(64);
            return m;
        }
        default:
            break;
    }
    auto* e = new ui::TEditK(tela);
    e->setCharCase(ui::TEditK::CharCase::Upper);
    if (c.maxLength > 0)
        e->setMaxLength(c.maxLength);
    if (c.tipo == TipoCampo::Data) {
        e->setData(true);
        // Ten characters hold a dd/mm/yyyy date.
        e->setMaxLength(10);
    } else if (c.tipo == TipoCampo::Moeda || c.tipo == TipoCampo::Percentual) {
        e->setNumero(true);
        e->setMoeda(c.tipo == TipoCampo::Moeda);
        e->setPorcentagem(c.tipo == TipoCampo::Percentual);
        e->setCasaDecimal(2);
        // Money allows 15 digits and percentages allow 5, both with two decimals.
        e->setDigitos(c.tipo == TipoCampo::Moeda ? 15 : 5);
        e->setOpcional(c.opcional);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (c.tipo == TipoCampo::Codigo) {
        codigo_ = e;
        // Six-digit codes take digits only. Material codes may hold other characters and are
        // right-aligned like their stored form.
        if (registro_.regra == RegraCodigo::SeisDigitos)
            e->setNumbersOnly(true);
        else
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (c.tipo == TipoCampo::Motivo) {
        motivo_ = e;
    }
    return e;
}

ui::TEditK* MapaCampos::edit(const QString& controle) const {
    // Returns null when the control is not a TEditK.
    return qobject_cast<ui::TEditK*>(campo(controle));
}

ui::TMemoK* MapaCampos::memo(const QString& controle) const {
    return qobject_cast<ui::TMemoK*>(campo(controle));
}

void MapaCampos::limpa() {
    // Readies the fields for a new record: dates become required and are set to today, compulsory
    // values become zero and optional ones empty, the status becomes Ativo, and the reason is
    // hidden.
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
                ativo_->setCurrentIndex(0);
                break;
            default:
                qobject_cast<ui::TEditK*>(w)->clear();
                break;
        }
    }
    if (motivo_)
        motivo_->hide();
    if (rotuloMotivo_)
        rotuloMotivo_->hide();
}

void MapaCampos::somenteLeitura(bool on) {
    for (const Campo& c : registro_.campos) {
        QWidget* w = campos_.value(c.controle);
        // Fields that are read-only by definition stay read-only whatever on is. The status combo
        // is disabled rather than made read-only.
        if (c.somenteLeitura)
            continue;
        if (auto* e = qobject_cast<ui::TEditK*>(w))
            e->setReadOnly(on);
        else if (auto* m = qobject_cast<ui::TMemoK*>(w))
            m->setReadOnly(on);
    }
    if (ativo_)
        ativo_->setEnabled(!on);
}

void MapaCampos::mostraMotivo() {
    const bool inativo = ativo_->currentIndex() == 1;
    rotuloMotivo_->setVisible(inativo);
    motivo_->setVisible(inativo);
    // Going back to active empties any reason typed for the inactivity.
    if (!inativo)
        motivo_->clear();
}

void MapaCampos::preenche(const db::RowSet& row) const {
    // Only row 0 is read, and a column the row lacks leaves its control as it was.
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
                // Any status other than "A" is shown as Inativo, with the reason visible.
                const bool ativo = text == u"A";
                ativo_->setCurrentIndex(ativo ? 0 : 1);
                rotuloMotivo_->setVisible(!ativo);
                motivo_->setVisible(!ativo);
                break;
            }
            case TipoCampo::Motivo: {
                const int ai = row.columnIndex(QStringLiteral("ai"));
                // The reason is loaded only when the row's status is not active. Otherwise the
                // edit is left as it was.
                if (ai >= 0 && row.text(0, ai) != u"A")
                    motivo_->setText(text);
                break;
            }
            default:
                edit(c.controle)->setText(text);
                break;
        }
    }
}

db::Params MapaCampos::valores() const {
    db::Params p;
    // The status is read once, before the loop, because it decides both the status value and the
    // reason value whatever their order among the fields.
    const bool inativo = ativo_ && ativo_->currentIndex() == 1;
    for (const Campo& c : registro_.campos) {
        QWidget* w = campos_.value(c.controle);
        switch (c.tipo) {
            case TipoCampo::Data: {
                // Only a date that preenche found NULL may be saved empty. limpa, or a date that
                // was filled in, makes the field required.
                if (textOf(w).trimmed().isEmpty() && !edit(c.controle)->DataRequerida()) {
                    p.emplace_back(c.coluna, QVariant());
                    break;
                }
                const auto d = ptbr::parseDate(textOf(w));
                // A bad date throws and stops building the parameters, with the typed text in the
                // message.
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
                // The field's own refusal text, when it has one, is used instead of the generic
                // message.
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
                // An active record saves an empty reason, never NULL.
                p.emplace_back(c.coluna, inativo ? motivo_->text() : QString(u""_qs));
                break;
            default:
                // Other fields, the code included, are passed as their text exactly as it appears
                // in the control.
                p.emplace_back(c.coluna, textOf(w));
                break;
        }
    }
    return p;
}

}  // namespace registros
