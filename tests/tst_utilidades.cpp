// The utilities: the report header settings.
#include <QTest>

#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "utilities/fcabec.h"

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
