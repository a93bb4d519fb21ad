#include "utilities/fbackup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>

#include "db/connection.h"
#include "db/servicemanager.h"
#include "ui/controls.h"
#include "ui/entradadescartada.h"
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

// The service manager that serves the connection's database, as the connection's user and with
// its wire encryption. While a service runs the wait box shows and the windows keep being painted;
// the user's input is dropped meanwhile (the caller holds a ui::EntradaDescartada), never replayed
// afterwards.
db::ServiceManager servicos(const db::Connection& conexao) {
    db::ServiceManager sm = db::ServiceManager::forConnection(conexao);
    sm.setProgress([] { QCoreApplication::processEvents(); });
    return sm;
}

}  // namespace

TfBackup::TfBackup(db::Connection& conexao, QWidget* parent)
    : ui::TelaModal(parent), conexao_(conexao) {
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
        const ui::EntradaDescartada semEntrada;
        ui::WaitBox espera(QStringLiteral("Fazendo o backup dos dados, aguarde..."));
        servicos(conexao_).backup(
            db::DatabaseLocation::parse(conexao_.param(QStringLiteral("database"))), arquivo);
    } catch (const std::exception& e) {
        // The house message, and the database's reason behind it for whoever looks.
        ui::informacao(QStringLiteral("Não foi possível fazer o backup, tente novamente, caso o "
                                      "problema persista, entre em contato com o suporte técnico."),
                       QString::fromUtf8(e.what()));
        return;
    }
    ui::informacao(QStringLiteral("Backup feito com sucesso, o backup foi salvo em:") + arquivo);
}

TfRestauraBackup::TfRestauraBackup(db::Connection& conexao, QString pastaDoPrograma,
                                   QWidget* parent)
    : ui::TelaModal(parent), conexao_(conexao), pastaDoPrograma_(std::move(pastaDoPrograma)) {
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
        // The database file of this machine's program folder, through the service manager that
        // serves the connection's database (this machine's, or the server's on the server).
        db::DatabaseLocation destino =
            db::DatabaseLocation::parse(conexao_.param(QStringLiteral("database")));
        destino.path = pastaDoPrograma_ + QStringLiteral("Tarvenil.fdb");
        const ui::EntradaDescartada semEntrada;
        ui::WaitBox espera(QStringLiteral("Restaurando o backup, aguarde..."));
        servicos(conexao_).restore(arquivo, destino);
    } catch (const std::exception& e) {
        // The connection opens again by itself at the next database operation.
        ui::informacao(QStringLiteral("Não foi possível fazer o restauração do backup, tente "
                                      "novamente, caso o problema persista, entre em contato com "
                                      "o suporte técnico."),
                       QString::fromUtf8(e.what()));
        return;
    }
    ui::informacao(QStringLiteral(
        "Restauração efetuada com sucesso, para concluir o processo de restauração do backup o "
        "sistema precisa vai ser fechado."));
    terminate();
}

}  // namespace utilitarios
