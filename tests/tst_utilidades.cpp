// The utilities: the report header settings, backup and restore through the service manager.
#include <QTest>

#include "db/clientlibrary.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "utilities/fbackup.h"
#include "utilities/fcabec.h"

namespace {

// Answers the file dialogs from a queue; an empty answer is a cancel.
class ScriptedFiles : public ui::FileDialogService {
  public:
    std::deque<QString> answers;
    int asked = 0;
    QString arquivoParaSalvar(const ui::OpcoesArquivo&) override { return next(); }
    QString arquivoParaAbrir(const ui::OpcoesArquivo&) override { return next(); }

  private:
    QString next() {
        ++asked;
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace

using testing::click;
using testing::messages;
using testing::open;
using testing::type;

class TestUtilidades : public QObject {
    Q_OBJECT

    testing::TempDeployment* folder_ = nullptr;
    db::Connection c_;

    QStringList header() {
        return testing::column(c_, "SELECT cabec1 || '|' || cabec2 FROM cabec");
    }

  private Q_SLOTS:
    void init() {
        messages().clear();
        ui::TraduzDialogos();
        folder_ = new testing::TempDeployment;
        folder_->createDatabase();
        testing::configureEmbedded(c_, folder_->databasePath());
    }
    void cleanup() {
        c_.close();
        delete folder_;
    }

    // The lines are stored as typed (case kept, 80 characters at most); "Fechar" stores nothing.
    void reportHeader() {
        utilitarios::TdmCabec dm(c_);
        utilitarios::TfCabec f(dm);
        open(f);
        QCOMPARE(f.edCabec1->text(), QString());
        QCOMPARE(QApplication::focusWidget(), f.edCabec1);
        type(f.edCabec1,
             "Construtora Exemplo Ltda - CNPJ 00.000.000/0001-00 - Rua das Flores, 123 - Centro!!");
        QCOMPARE(f.edCabec1->text().size(), 80);
        type(f.edCabec2, "Relatório de obras");
        click(f.btnGravar);
        QCOMPARE(messages().texts(), QStringList({"Cabeçalho alterado com sucesso."}));
        QVERIFY(!f.isVisible());
        QCOMPARE(
            header(),
            QStringList(
                {"Construtora Exemplo Ltda - CNPJ 00.000.000/0001-00 - Rua das Flores, 123 - Centr"
                 "|Relatório de obras"}));

        open(f);
        type(f.edCabec2, "outra linha");
        click(f.btnFechar);
        open(f);
        QCOMPARE(f.edCabec2->text(), QStringLiteral("Relatório de obras"));  // what is stored
        f.btnFecharClick();
    }

    // A backup is reported only once the file is there; a restore puts it back and ends the
    // program.
    void backupAndRestore() {
        ScriptedFiles files;
        ui::installFileDialogService(&files);
        const utilitarios::AcessoServicos acesso{
            db::ClientLibrary::systemLibrary(), "SYSDBA", {}, folder_->deployment().folder()};
        utilitarios::TfBackup backup(c_, acesso);
        utilitarios::TfRestauraBackup restore(c_, acesso);
        bool ended = false;
        restore.terminate = [&] { ended = true; };
        c_.execute("UPDATE cabec SET cabec1 = 'ANTES'");

        files.answers = {"", folder_->file("copia"), folder_->file("nada/x.gbk")};
        click(backup.btnBackup);  // cancelled
        QVERIFY(messages().shown.isEmpty());
        click(backup.btnBackup);
        QCOMPARE(messages().last().text,
                 "Backup feito com sucesso, o backup foi salvo em:" + folder_->file("copia.gbk"));
        QVERIFY(QFileInfo(folder_->file("copia.gbk")).size() > 0);
        click(backup.btnBackup);  // a folder that does not exist: no success
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Não foi possível fazer o backup, tente novamente, caso o problema persista, "
                     "entre em contato com o suporte técnico."));

        c_.execute("UPDATE cabec SET cabec1 = 'DEPOIS'");
        messages().clear();
        messages().answers = {false};
        click(restore.btnRestaura);
        QCOMPARE(messages().texts(),
                 QStringList({"Está máquina é o servidor ?",
                              "O backup deve ser restaurado na máquina servidora."}));
        QCOMPARE(files.asked, 3);    // no file dialog after "Não"
        click(restore.btnRestaura);  // cancelled: the connection stays open
        QVERIFY(c_.isOpen());

        QFile junk(folder_->file("lixo.gbk"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a backup");
        junk.close();
        files.answers = {folder_->file("lixo.gbk"), folder_->file("copia.gbk")};
        messages().clear();
        click(restore.btnRestaura);
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Não foi possível fazer o restauração do backup, tente novamente, caso o "
                     "problema persista, entre em contato com o suporte técnico."));
        QVERIFY(!ended);
        // The database is as it was (a bad backup never replaces it) and reconnects on demand.
        QCOMPARE(header(), QStringList({"DEPOIS|"}));
        QVERIFY(!QFile::exists(folder_->file("Tarvenil.fdb.restauracao")));

        c_.close();
        click(restore.btnRestaura);
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Restauração efetuada com sucesso, para concluir o processo de restauração do "
                     "backup o sistema precisa vai ser fechado."));
        QVERIFY(ended);
        QCOMPARE(header(), QStringList({"ANTES|"}));
        ui::installFileDialogService(nullptr);
    }

    // Without the row nothing changes, yet the save reports success; a failing write warns.
    void headerEdgeCases() {
        utilitarios::TdmCabec dm(c_);
        utilitarios::TfCabec f(dm);
        c_.execute("DELETE FROM cabec");
        open(f);
        QCOMPARE(f.edCabec1->text(), QString());
        type(f.edCabec1, "X");
        click(f.btnGravar);
        QCOMPARE(messages().last().text, QStringLiteral("Cabeçalho alterado com sucesso."));
        QCOMPARE(header(), QStringList());

        c_.execute("INSERT INTO cabec VALUES ('A', 'B')");
        c_.execute("CREATE EXCEPTION somente_leitura 'cabecalho protegido'");
        c_.execute(
            "CREATE TRIGGER protege FOR cabec BEFORE UPDATE AS BEGIN EXCEPTION somente_leitura; "
            "END");
        open(f);
        type(f.edCabec1, "NOVA");
        click(f.btnGravar);
        QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
        QVERIFY(messages().last().text.startsWith(
            "Não consegui fazer a alteração do cabeçalho, tente novamente, caso o problema "
            "persista entre em "
            "contato com o suporte técnico.\rMensagem de erro:  "));
        QVERIFY(f.isVisible());
        QCOMPARE(f.edCabec1->text(), QStringLiteral("NOVA"));
        QCOMPARE(header(), QStringList({"A|B"}));
        f.btnFecharClick();
    }
};

TARVENIL_TEST_MAIN(TestUtilidades)
#include "tst_utilidades.moc"
