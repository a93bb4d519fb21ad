#include "utilities/fcabec.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "ui/icons.h"
#include "ui/messages.h"

namespace utilitarios {

TfCabec::TfCabec(TdmCabec& dm, QWidget* parent) : ui::TelaModal(parent), dm_(dm) {
    setObjectName(QStringLiteral("TfCabec"));
    setWindowTitle(QStringLiteral("Configurações de Cabeçalho de Relatórios"));

    LabelK1 = new ui::TLabelK(
        QStringLiteral("Digite nas linhas abaixo o que deseja que seja impresso no cabeçalho dos "
                       "relatórios."),
        this);
    LabelK1->setObjectName(QStringLiteral("LabelK1"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    LabelK1->setFont(f);
    LabelK1->setAutoFillBackground(false);

    edCabec1 = new ui::TEditK(this);
    edCabec2 = new ui::TEditK(this);
    edCabec1->setObjectName(QStringLiteral("edCabec1"));
    edCabec2->setObjectName(QStringLiteral("edCabec2"));
    for (auto* e : {edCabec1, edCabec2}) {
        e->setMaxLength(80);  // letter case is kept: these lines are printed as typed
        e->setMinimumWidth(QFontMetrics(e->font()).averageCharWidth() * 82);
    }

    btnGravar = ui::botao(this, QStringLiteral("btnGravar"), QStringLiteral("Gravar"),
                          QStringLiteral("document-save"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("dialog-close"), QColor(0x60, 0x60, 0x60));
    for (auto* b : {btnGravar, btnFechar}) {
        b->setMinimumWidth(110);
        b->setAutoDefault(false);
    }
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(LabelK1);
    layout->addSpacing(8);
    layout->addWidget(edCabec1);
    layout->addWidget(edCabec2);
    layout->addSpacing(8);
    layout->addLayout(botoes);
    setTabOrder(edCabec1, edCabec2);
    setTabOrder(edCabec2, btnGravar);
    setTabOrder(btnGravar, btnFechar);
}

std::pair<QString, QString> TdmCabec::linhas() {
    db::Query& q = sqlqCabec;
    q.setSql(QStringLiteral("SELECT * FROM cabec"));
    q.open();
    std::pair<QString, QString> l;
    if (!q.isEmpty())
        l = {q.field(QStringLiteral("cabec1")).asString(),
             q.field(QStringLiteral("cabec2")).asString()};
    q.close();
    return l;
}

void TdmCabec::grava(const QString& cabec1, const QString& cabec2) {
    db::gravaLinhaUnica(
        sqlqCabec.connection(), QStringLiteral("UPDATE cabec SET cabec1 =:cabec1, cabec2=:cabec2"),
        QStringLiteral("INSERT INTO cabec (cabec1, cabec2) VALUES (:cabec1, :cabec2)"),
        {{QStringLiteral("cabec1"), cabec1}, {QStringLiteral("cabec2"), cabec2}});
}

void TfCabec::FormShow() {
    const auto [cabec1, cabec2] = dm_.linhas();
    edCabec1->setText(cabec1);
    edCabec2->setText(cabec2);
    edCabec1->setFocus();
}

void TfCabec::btnGravarClick() {
    const bool ok = ui::tenta(
        QStringLiteral(
            "Não consegui fazer a alteração do cabeçalho, tente novamente, caso o problema "
            "persista entre em contato com o suporte técnico."),
        [&] { dm_.grava(edCabec1->text(), edCabec2->text()); });
    if (!ok)
        return;
    ui::informacao(QStringLiteral("Cabeçalho alterado com sucesso."));
    fecha(QDialog::Accepted);
}

}  // namespace utilitarios
