#include "utilities/fbackup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>

#include "db/connection.h"
#include "db/servicemanager.h"
#include "ui/controls.h"
#include "ui/filedialogs.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/silentabort.h"

namespace utilitarios {

namespace {

void monta(ui::TelaModal* tela, ui::TBitBtnK* acao, ui::TBitBtnK* fechar) {
    auto* layout = new QHBoxLayout(tela);
    layout->setContentsMargins(24, 24, 24, 24);
    for (auto* b : {acao, fechar}) {
        b->setMinimumSize(150, 40);
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    QObject::connect(fechar, &QPushButton::clicked, tela, [tela] { tela->fecha(); });
}

}  // namespace

TfBackup::TfBackup(db::Connection& conexao, AcessoServicos acesso, QWidget* parent)
    : ui::TelaModal(parent), conexao_(conexao), acesso_(std::move(acesso)) {
    setObjectName(QStringLiteral("TfBackup"));
    setWindowTitle(QStringLiteral("Cópia de Segurança dos Dados - Backup"));
    btnBackup = ui::botao(this, QStringLiteral("btnBackup"), QStringLiteral("Fazer Backup"),
                          QStringLiteral("document-save-as"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("dialog-close"));
    monta(this, btnBackup, btnFechar);
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
}

void TfBackup::btnBackupClick() {
    QString arquivo = ui::fileDialogs().arquivoParaSalvar(
        {QStringLiteral("Escolha um local para salvar o backup"), QStringLiteral("backup.gbk"),
         QStringLiteral("*.gbk")});
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".gbk");
    try {
        // The service waits for the copy to end: success is only reported for a finished file.
        db::ServiceManager(acesso_.biblioteca, acesso_.usuario, acesso_.senha)
            .backup(conexao_.param(QStringLiteral("database")), arquivo);
    } catch (const std::exception&) {
        ui::informacao(QStringLiteral(
            "Não foi possível fazer o backup, tente novamente, caso o problema persista, entre em "
            "contato com o suporte técnico."));
        return;
    }
    ui::informacao(QStringLiteral("Backup feito com sucesso, o backup foi salvo em:") + arquivo);
}

TfRestauraBackup::TfRestauraBackup(db::Connection& conexao, AcessoServicos acesso, QWidget* parent)
    : ui::TelaModal(parent), conexao_(conexao), acesso_(std::move(acesso)) {
    setObjectName(QStringLiteral("TfRestauraBackup"));
    setWindowTitle(QStringLiteral("Restauração de Backup"));
    btnRestaura = ui::botao(this, QStringLiteral("btnRestaura"), QStringLiteral("Restaura Backup"),
                            QStringLiteral("document-open"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("dialog-close"));
    monta(this, btnRestaura, btnFechar);
    connect(btnRestaura, &QPushButton::clicked, this, [this] { btnRestauraClick(); });
    terminate = [] { QCoreApplication::exit(0); };
}

void TfRestauraBackup::btnRestauraClick() {
    if (!ui::confirma(QStringLiteral("Está máquina é o servidor ?"))) {
        ui::informacao(QStringLiteral("O backup deve ser restaurado na máquina servidora."));
        ui::Abort();
    }
    const QString arquivo =
        ui::fileDialogs().arquivoParaAbrir({QString(), QString(), QStringLiteral("*.gbk")});
    if (arquivo.isEmpty())
        return;
    try {
        conexao_.close();
        db::ServiceManager(acesso_.biblioteca, acesso_.usuario, acesso_.senha)
            .restore(arquivo, acesso_.pastaDoPrograma + QStringLiteral("Tarvenil.fdb"));
    } catch (const std::exception&) {
        // The connection opens again by itself at the next database operation.
        ui::informacao(QStringLiteral(
            "Não foi possível fazer o restauração do backup, tente novamente, caso o problema "
            "persista, entre em contato com o suporte técnico."));
        return;
    }
    ui::informacao(QStringLiteral(
        "Restauração efetuada com sucesso, para concluir o processo de restauração do backup o "
        "sistema precisa vai ser fechado."));
    terminate();
}

}  // namespace utilitarios
