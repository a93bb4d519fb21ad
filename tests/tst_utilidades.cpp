// The utilities: the report header settings, backup and restore through the service manager;
// the mode of the files the program writes.
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "accounts/graficodecustos.h"
#include "app/deployment.h"
#include "app/inifile.h"
#include "db/clientlibrary.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/numeric.h"
#include "db/servicemanager.h"
#include "report/csv.h"
#include "report/documento.h"
#include "report/exportacao.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "utilities/fbackup.h"
#include "utilities/fcabec.h"

using testing::click;
using testing::messages;
using testing::open;
using testing::type;

namespace {

// A one-page report with a text and a line.
relatorio::Documento relatorioPequeno() {
    relatorio::Documento d;
    relatorio::Banda b{"PH", relatorio::Banda::Tipo::CabecalhoDePagina, 20, {}, -1};
    relatorio::Objeto texto;
    texto.nome = "Texto";
    texto.mm = QRectF(0, 0, 100, 5);
    texto.texto = "Obra 1 - R$ 1.234,56";
    relatorio::Objeto linha;
    linha.nome = "Linha";
    linha.tipo = relatorio::Objeto::Tipo::Linha;
    linha.mm = QRectF(0, 10, 100, 0);
    b.objetos << texto << linha;
    d.bandas = {b};
    d.pagina();
    return d;
}

// The writers of the files the program makes for the user, each writing `nome` in `pasta`.
using Escritor = std::function<bool(const QString& caminho)>;
std::map<QString, Escritor> escritores(const relatorio::Documento& d) {
    return {
        {"r.pdf", [&d](const QString& c) { return relatorio::escrevePdf(d, c); }},
        {"r.html", [&d](const QString& c) { return relatorio::escreveHtml(d, c); }},
        {"r.txt", [&d](const QString& c) { return relatorio::escreveTexto(d, c); }},
        {"r.jpg", [&d](const QString& c) { return relatorio::escreveJpeg(d, c, 50); }},
        {"r.xlsx", [&d](const QString& c) { return relatorio::escreveXlsx(d, c); }},
        {"r.tvr", [&d](const QString& c) { return d.salva(c); }},
        {"Config.INI",
         [](const QString& c) {
             return app::IniFile(c).writeString("PASTA", "PATH", "192.168.0.2:/srv/tarvenil");
         }},
        {"g.png",
         [](const QString& c) {
             QString erro;
             return contas::exportaGrafico({}, c, &erro);
         }},
        {"l.csv",
         [](const QString& c) {
             return relatorio::escreveCsv({"Código"}, {{QStringLiteral("000002")}}, c);
         }},
    };
}

QString modo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return QStringLiteral("ausente");
    return QString::number(st.st_mode & 07777, 8);
}

}  // namespace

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
        QCOMPARE(testing::filho<ui::TEditK>(f, "edCabec1")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), testing::filho<ui::TEditK>(f, "edCabec1"));
        type(testing::filho<ui::TEditK>(f, "edCabec1"),
             "Construtora Exemplo Ltda - CNPJ 00.000.000/0001-00 - Rua das Flores, 123 - Centro!!");
        QCOMPARE(testing::filho<ui::TEditK>(f, "edCabec1")->text().size(), 80);
        type(testing::filho<ui::TEditK>(f, "edCabec2"), "Relatório de obras");
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().texts(), QStringList({"Cabeçalho alterado com sucesso."}));
        QVERIFY(!f.isVisible());
        QCOMPARE(
            header(),
            QStringList(
                {"Construtora Exemplo Ltda - CNPJ 00.000.000/0001-00 - Rua das Flores, 123 - Centr"
                 "|Relatório de obras"}));

        open(f);
        type(testing::filho<ui::TEditK>(f, "edCabec2"), "outra linha");
        click(testing::filho<ui::TBitBtnK>(f, "btnFechar"));
        open(f);
        QCOMPARE(testing::filho<ui::TEditK>(f, "edCabec2")->text(),
                 QStringLiteral("Relatório de obras"));  // what is stored
        f.btnFecharClick();
    }

    // The logo: a PNG or a JPEG is kept as a PNG no higher than a header needs (never made
    // larger), saved with the lines, shown again at the next opening; "Remover Logotipo" and
    // "Gravar" leave no logo (NULL); "Fechar" keeps what is stored.
    void headerLogo() {
        testing::ScriptedFiles files;
        utilitarios::TdmCabec dm(c_);
        utilitarios::TfCabec f(dm);
        QImage grande(1200, 900, QImage::Format_ARGB32);
        grande.fill(Qt::transparent);
        for (int y = 300; y < 600; ++y)
            for (int x = 400; x < 800; ++x)
                grande.setPixelColor(x, y, QColor(0x10, 0x60, 0x20));
        QVERIFY(grande.save(folder_->file("logo.png")));
        QImage foto(300, 200, QImage::Format_RGB32);
        foto.fill(QColor(0xc0, 0x20, 0x20));
        QVERIFY(foto.save(folder_->file("foto.jpg"), "JPEG", 95));
        const auto guardado = [&] {
            const db::RowSet r = c_.query("SELECT logotipo FROM cabec");
            return r.isNull(0, 0) ? QImage() : QImage::fromData(r.bytes(0, 0), "PNG");
        };
        const auto previa = [&] {
            return !testing::filho<QLabel>(f, "imgLogotipo")->pixmap().isNull();
        };

        open(f);
        QVERIFY(!previa());
        QVERIFY(!testing::filho<ui::TBitBtnK>(f, "btnRemoverLogotipo")->isEnabled());
        files.answers = {folder_->file("logo.png")};
        click(testing::filho<ui::TBitBtnK>(f, "btnEscolherLogotipo"));
        QVERIFY(previa());
        type(testing::filho<ui::TEditK>(f, "edCabec1"), "Construtora");
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().texts(), QStringList({"Cabeçalho alterado com sucesso."}));
        QCOMPARE(header(), QStringList({"Construtora|"}));
        QImage g = guardado();
        QCOMPARE(g.size(), QSize(800, 600));
        QVERIFY(g.hasAlphaChannel());
        QCOMPARE(g.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(g.pixelColor(400, 300), QColor(0x10, 0x60, 0x20));
        QCOMPARE(dm.linhas().imagem().size(), QSize(800, 600));

        // The lines alone saved again keep the logo; "Fechar" after choosing another too.
        open(f);
        QVERIFY(previa());
        QVERIFY(testing::filho<ui::TBitBtnK>(f, "btnRemoverLogotipo")->isEnabled());
        files.answers = {folder_->file("foto.jpg")};
        click(testing::filho<ui::TBitBtnK>(f, "btnEscolherLogotipo"));
        click(testing::filho<ui::TBitBtnK>(f, "btnFechar"));
        QCOMPARE(guardado().size(), QSize(800, 600));
        dm.grava("Construtora", "Linha 2");
        QCOMPARE(guardado().size(), QSize(800, 600));

        // A JPEG, small already: kept at its size, its colour through the compression.
        open(f);
        files.answers = {folder_->file("foto.jpg")};
        click(testing::filho<ui::TBitBtnK>(f, "btnEscolherLogotipo"));
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        g = guardado();
        QCOMPARE(g.size(), QSize(300, 200));
        const QColor c = g.pixelColor(150, 100);
        QVERIFY(std::abs(c.red() - 0xc0) < 8 && c.green() < 0x30 && c.blue() < 0x30);
        QCOMPARE(header(), QStringList({"Construtora|Linha 2"}));

        open(f);
        click(testing::filho<ui::TBitBtnK>(f, "btnRemoverLogotipo"));
        QVERIFY(!previa());
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QVERIFY(c_.query("SELECT logotipo FROM cabec").isNull(0, 0));
        QVERIFY(dm.linhas().imagem().isNull());
    }

    // A database whose upgrade has not yet added the logo's column (another station held the
    // table at the start): the lines are read and saved as before, a logo is refused with the
    // database's own text, and after the upgrade it is stored.
    void headerBeforeTheLogoColumn() {
        testing::ScriptedFiles files;
        c_.execute("ALTER TABLE cabec DROP logotipo");
        c_.close();
        c_.execute("UPDATE cabec SET cabec1 = 'A', cabec2 = 'B'");
        utilitarios::TdmCabec dm(c_);
        utilitarios::TfCabec f(dm);
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QVERIFY(logo.save(folder_->file("logo.png")));

        open(f);
        QCOMPARE(testing::filho<ui::TEditK>(f, "edCabec1")->text(), QStringLiteral("A"));
        type(testing::filho<ui::TEditK>(f, "edCabec2"), "C");
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().texts(), QStringList({"Cabeçalho alterado com sucesso."}));
        QCOMPARE(header(), QStringList({"A|C"}));

        open(f);
        files.answers = {folder_->file("logo.png")};
        click(testing::filho<ui::TBitBtnK>(f, "btnEscolherLogotipo"));
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
        QVERIFY(messages().last().text.contains("Mensagem de erro:  "));
        QVERIFY(messages().last().text.contains("LOGOTIPO"));
        QVERIFY(f.isVisible());

        c_.close();
        QCOMPARE(db::atualizaEsquema(c_), QStringList({"CABEC.LOGOTIPO"}));
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Cabeçalho alterado com sucesso."));
        QCOMPARE(dm.linhas().imagem().size(), QSize(300, 100));
    }

    // What is no logo is refused in the house's words and changes nothing: not the preview,
    // not what is stored.
    void headerLogoRefused() {
        testing::ScriptedFiles files;
        utilitarios::TdmCabec dm(c_);
        utilitarios::TfCabec f(dm);
        QImage bom(200, 100, QImage::Format_RGB32);
        bom.fill(Qt::darkBlue);
        QVERIFY(bom.save(folder_->file("bom.png")));
        dm.grava("A", "B", utilitarios::logotipoDoArquivo(folder_->file("bom.png")).png);

        const auto arquivo = [&](const QString& nome, const QByteArray& bytes) {
            QFile a(folder_->file(nome));
            a.open(QIODevice::WriteOnly);
            a.write(bytes);
            return a.fileName();
        };
        const auto png = [](const QImage& i) {
            QByteArray b;
            QBuffer buffer(&b);
            buffer.open(QIODevice::WriteOnly);
            i.save(&buffer, "PNG");
            return b;
        };
        QImage foto(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)  // enough to compress to more than a few rows' bytes
            for (int x = 0; x < 400; ++x)
                foto.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
        const QByteArray inteiro = png(foto);
        const QString naoLe = QStringLiteral(
            "Não consegui ler o arquivo escolhido como imagem, escolha um logotipo em PNG, JPEG, "
            "BMP ou GIF e tente novamente.");
        const QString grande = QStringLiteral(
            "A imagem escolhida é grande demais para um logotipo (%1 x %2 pixels), escolha uma "
            "imagem de até 5000 pixels de cada lado e tente novamente.");
        QString pesado;
        {
            QFile a(folder_->file("pesado.png"));
            a.open(QIODevice::WriteOnly);
            a.write(inteiro);
            a.resize(5 * 1024 * 1024 + 1);
            pesado = a.fileName();
        }
        const struct {
            QString arquivo, recusa;
        } casos[] = {
            {arquivo("texto.png", "Construtora Exemplo Ltda\n"), naoLe},
            {arquivo("cortado.png", inteiro.left(inteiro.size() / 2)), naoLe},
            {arquivo("vazio.jpg", {}), naoLe},
            {arquivo("largo.png", png(QImage(5001, 10, QImage::Format_Mono))),
             grande.arg(5001).arg(10)},
            {arquivo("alto.bmp",
                     [] {
                         QByteArray b;
                         QBuffer buffer(&b);
                         buffer.open(QIODevice::WriteOnly);
                         QImage(8, 6000, QImage::Format_Mono).save(&buffer, "BMP");
                         return b;
                     }()),
             grande.arg(8).arg(6000)},
            {pesado, QStringLiteral("O arquivo escolhido é grande demais para um logotipo (5,0 "
                                    "MB), escolha uma imagem de até 5 MB e tente novamente.")},
        };
        for (const auto& caso : casos) {
            messages().clear();
            open(f);
            const QImage antes = testing::filho<QLabel>(f, "imgLogotipo")->pixmap().toImage();
            QVERIFY(!antes.isNull());
            files.answers = {caso.arquivo};
            click(testing::filho<ui::TBitBtnK>(f, "btnEscolherLogotipo"));
            QCOMPARE(messages().texts(), QStringList({caso.recusa}));
            QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
            QCOMPARE(testing::filho<QLabel>(f, "imgLogotipo")->pixmap().toImage(), antes);
            click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
            QCOMPARE(dm.linhas().imagem().size(), QSize(200, 100));
        }
    }

    // A backup is reported only once the whole file is there, readable by its owner only; a
    // backup that fails leaves the file it was to replace as it was, and nothing else behind.
    void backup() {
        testing::ScriptedFiles files;
        utilitarios::TfBackup backup(c_);
        const QString falha = QStringLiteral(
            "Não foi possível fazer o backup, tente novamente, caso o problema persista, entre em "
            "contato com o suporte técnico.");
        testing::addClients(c_, 3000);

        files.answers = {"", folder_->file("copia"), folder_->file("nada/x.gbk")};
        click(testing::filho<ui::TBitBtnK>(backup, "btnBackup"));  // cancelled
        QVERIFY(messages().shown.isEmpty());
        // A click and a key on another window while the copy runs go nowhere, then or later.
        QPushButton obras("Obras");
        int cliques = 0;
        connect(&obras, &QPushButton::clicked, [&] { ++cliques; });
        obras.show();
        QTimer::singleShot(0, &obras, [&] {  // runs inside the wait, as the window system would
            QTest::mouseClick(obras.windowHandle(), Qt::LeftButton, {}, obras.rect().center());
            obras.setFocus();
            QTest::keyClick(obras.windowHandle(), Qt::Key_Space);
        });
        click(testing::filho<ui::TBitBtnK>(backup, "btnBackup"));
        QCoreApplication::processEvents();
        QCOMPARE(cliques, 0);
        QCOMPARE(messages().texts(),
                 QStringList({"Fazendo o backup dos dados, aguarde...",
                              "Backup feito com sucesso, o backup foi salvo em:" +
                                  folder_->file("copia.gbk")}));
        const QFileInfo copia(folder_->file("copia.gbk"));
        QVERIFY(copia.size() > 100000);
        QCOMPARE(copia.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        click(testing::filho<ui::TBitBtnK>(backup, "btnBackup"));  // a folder that does not exist
        QCOMPARE(messages().last().text, falha);
        // The house message, and the reason behind it in the box's details.
        QCOMPARE(messages().last().details, "Não foi possível criar " +
                                                folder_->file("nada/x.gbk") +
                                                ": No such file or directory");

        // A real full disk while a new backup overwrites an older one.
        testing::SmallDisk disk(64 * 1024);
        if (!disk.mounted())
            QSKIP("mounting a small file system needs root");
        QFile old(disk.file("backup.gbk"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(16 * 1024, 'x'));
        old.close();
        files.answers = {disk.file("backup.gbk")};
        click(testing::filho<ui::TBitBtnK>(backup, "btnBackup"));
        QCOMPARE(messages().last().text, falha);
        QCOMPARE(messages().last().details, "Não foi possível gravar " + disk.file("backup.gbk") +
                                                ": No space left on device");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray(16 * 1024, 'x'));
        QCOMPARE(testing::filesIn(disk.path()), QStringList({"backup.gbk"}));
    }

    // A restore that cannot be completed and checked leaves the database exactly as it was,
    // online, with no file left behind; nothing is ever asked on standard input.
    void restoreRefused_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");  // what the message's details say
        QTest::newRow("not a backup") << "junk"
                                      << "expected backup description record";
        QTest::newRow("truncated backup") << "truncated"
                                          << "Unexpected I/O error while reading from backup file";
        QTest::newRow("disk full") << "full"
                                   << "I/O error during \"write\" operation for file";
        QTest::newRow("database in use") << "in use"
                                         << "database shutdown unsuccessful";
    }
    // A database more than 255 bytes down: a backup would keep a cut name that no restore
    // reads, so it is refused before anything is written.
    void backupOfADatabaseTooDeep() {
        QTemporaryDir dir;
        const QString fundo =
            dir.filePath(QString(120, u'a') + u'/' + QString(120, u'b') + u'/' + QString(20, u'c'));
        QVERIFY(QDir().mkpath(fundo));
        const QString banco = fundo + "/Tarvenil.fdb";
        QVERIFY(banco.toUtf8().size() > 255);
        db::createDatabase(db::ClientLibrary::systemLibrary(), banco, "SYSDBA", {});
        const QString copia = dir.filePath("copia.gbk");
        try {
            db::ServiceManager(db::ClientLibrary::systemLibrary(), "SYSDBA", {})
                .backup(db::DatabaseLocation::parse(banco), copia);
            QFAIL("the backup was taken");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains("no máximo 255"), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(copia));
    }

    void restoreRefused() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        testing::addClients(c_, 3000);
        const QString good = folder_->file("bom.gbk");
        db::ServiceManager(db::ClientLibrary::systemLibrary(), "SYSDBA", {})
            .backup(db::DatabaseLocation::parse(folder_->databasePath()), good);
        c_.execute("DELETE FROM clientes WHERE codigo > '002000'");
        c_.execute("UPDATE cabec SET cabec1 = 'DEPOIS'");

        // The program's folder: the temporary one, or a small disk with room for one database.
        std::unique_ptr<testing::SmallDisk> disk;
        QString pasta = folder_->folder();
        if (fault == "full") {
            disk = std::make_unique<testing::SmallDisk>(QFileInfo(folder_->databasePath()).size() +
                                                        256 * 1024);
            if (!disk->mounted())
                QSKIP("mounting a small file system needs root");
            c_.close();
            QVERIFY(QFile::copy(folder_->databasePath(), disk->file("Tarvenil.fdb")));
            testing::configureEmbedded(c_, disk->file("Tarvenil.fdb"));
            pasta = disk->path();
        }
        QString arquivo = good;
        if (fault == "junk" || fault == "truncated") {
            QFile f(folder_->file("ruim.gbk"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (fault == "junk") {
                f.write("not a backup");
            } else {
                QFile whole(good);
                QVERIFY(whole.open(QIODevice::ReadOnly));
                f.write(whole.read(whole.size() * 3 / 4));
            }
            arquivo = f.fileName();
        }
        db::Connection other;  // another station, or another window of the server
        if (fault == "in use") {
            testing::configureEmbedded(other, folder_->databasePath());
            QCOMPARE(other.query("SELECT COUNT(*) FROM clientes").integer(0, 0), 2000);
        }
        const QStringList before = testing::filesIn(pasta);

        // Standard input is a pipe that never brings anything: a prompt would hang here.
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        const int savedStdin = ::dup(0);
        ::dup2(pipeFds[0], 0);

        testing::ScriptedFiles files;
        files.answers = {arquivo};
        utilitarios::TfRestauraBackup restore(c_, pasta + "/");
        bool ended = false;
        restore.terminate = [&] { ended = true; };
        messages().clear();
        click(testing::filho<ui::TBitBtnK>(restore, "btnRestaura"));
        ::dup2(savedStdin, 0);
        ::close(savedStdin);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);

        QCOMPARE(messages().texts(),
                 QStringList({"Está máquina é o servidor ?", "Restaurando o backup, aguarde...",
                              "Não foi possível fazer o restauração do backup, tente novamente, "
                              "caso o problema persista, entre em contato com o suporte "
                              "técnico."}));
        QVERIFY2(messages().last().details.contains(reason), qPrintable(messages().last().details));
        QVERIFY(!ended);
        QCOMPARE(testing::filesIn(pasta), before);
        // As it was, and open for writing again (not left in a maintenance mode).
        other.close();
        QCOMPARE(header(), QStringList({"DEPOIS|"}));
        QCOMPARE(c_.query("SELECT COUNT(*) FROM clientes").integer(0, 0), 2000);
        QCOMPARE(c_.query("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE").integer(0, 0), 0);
        c_.execute("UPDATE cabec SET cabec2 = 'ESCRITA'");
        c_.close();
    }

    // A good backup replaces the database, which keeps its permissions, and the program ends.
    void restoreReplaces() {
        testing::addClients(c_, 3000);
        c_.execute("UPDATE cabec SET cabec1 = 'ANTES'");
        const QString good = folder_->file("bom.gbk");
        db::ServiceManager(db::ClientLibrary::systemLibrary(), "SYSDBA", {})
            .backup(db::DatabaseLocation::parse(folder_->databasePath()), good);
        c_.execute("DELETE FROM clientes");
        c_.execute("UPDATE cabec SET cabec1 = 'DEPOIS'");
        const QStringList before = testing::filesIn(folder_->folder());

        testing::ScriptedFiles files;
        messages().answers = {false};
        utilitarios::TfRestauraBackup restore(c_, folder_->deployment().folder());
        bool ended = false;
        restore.terminate = [&] { ended = true; };
        click(testing::filho<ui::TBitBtnK>(restore, "btnRestaura"));
        QCOMPARE(messages().texts(),
                 QStringList({"Está máquina é o servidor ?",
                              "O backup deve ser restaurado na máquina servidora."}));
        QCOMPARE(files.asked, 0);  // no file dialog after "Não"
        click(testing::filho<ui::TBitBtnK>(restore,
                                           "btnRestaura"));  // cancelled: the connection stays open
        QVERIFY(c_.isOpen());

        files.answers = {good};
        messages().clear();
        click(testing::filho<ui::TBitBtnK>(restore, "btnRestaura"));
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Restauração efetuada com sucesso, para concluir o processo de restauração do "
                     "backup o sistema precisa vai ser fechado."));
        QVERIFY(ended);
        QCOMPARE(testing::filesIn(folder_->folder()), before);
        QCOMPARE(QFileInfo(folder_->databasePath()).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(header(), QStringList({"ANTES|"}));
        QCOMPARE(c_.query("SELECT COUNT(*) FROM clientes").integer(0, 0), 3000);
        c_.execute("UPDATE cabec SET cabec2 = 'ESCRITA'");
    }

    // Without the row the save makes it (it used to change nothing and report success); a
    // failing write warns.
    void headerEdgeCases() {
        utilitarios::TdmCabec dm(c_);
        utilitarios::TfCabec f(dm);
        c_.execute("DELETE FROM cabec");
        open(f);
        QCOMPARE(testing::filho<ui::TEditK>(f, "edCabec1")->text(), QString());
        type(testing::filho<ui::TEditK>(f, "edCabec1"), "X");
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Cabeçalho alterado com sucesso."));
        QCOMPARE(header(), QStringList({"X|"}));

        c_.execute("DELETE FROM cabec");
        c_.execute("INSERT INTO cabec (cabec1, cabec2) VALUES ('A', 'B')");
        c_.execute("CREATE EXCEPTION somente_leitura 'cabecalho protegido'");
        c_.execute(
            "CREATE TRIGGER protege FOR cabec BEFORE UPDATE AS BEGIN EXCEPTION somente_leitura; "
            "END");
        open(f);
        type(testing::filho<ui::TEditK>(f, "edCabec1"), "NOVA");
        click(testing::filho<ui::TBitBtnK>(f, "btnGravar"));
        QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
        QVERIFY(messages().last().text.startsWith(
            "Não consegui fazer a alteração do cabeçalho, tente novamente, caso o problema "
            "persista entre em "
            "contato com o suporte técnico.\rMensagem de erro:  "));
        QVERIFY(f.isVisible());
        QCOMPARE(testing::filho<ui::TEditK>(f, "edCabec1")->text(), QStringLiteral("NOVA"));
        QCOMPARE(header(), QStringList({"A|B"}));
        f.btnFecharClick();
    }

    // A list for a spreadsheet, hostile and tricky cells read back by Python's csv reader as a
    // spreadsheet gets them: amounts, quantities and dates stay values, a negative amount too; a
    // text that would run as a formula gets a quote before it; one that would turn into a number
    // or a date is the formula of its own text; ";", quotes, line breaks and accents intact; the
    // texts without their padding. The file: UTF-8 with a BOM, a CRLF after each row.
    void csvCells() {
        struct Caso {
            QString nome;
            QVariant celula;
            QString lido;  // the field as a CSV reader gives it to the spreadsheet
        };
        const QList<Caso> casos = {
            {"formula", QStringLiteral("=1+1 ANA"), QStringLiteral("'=1+1 ANA")},
            {"minus", QStringLiteral("-SALDO"), QStringLiteral("'-SALDO")},
            {"at", QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
            {"plus", QStringLiteral("+CMD|' /C calc'!A0"), QStringLiteral("'+CMD|' /C calc'!A0")},
            {"link", QStringLiteral("=HIPERLINK(\"http://x\";\"clique\")"),
             QStringLiteral("'=HIPERLINK(\"http://x\";\"clique\")")},
            {"tab", QStringLiteral("\t=1+1"), QStringLiteral("'=1+1")},
            {"zeros", QStringLiteral("000002"), QStringLiteral("=\"000002\"")},
            {"padded", QStringLiteral("            123"), QStringLiteral("=\"123\"")},
            {"half", QStringLiteral("1/2"), QStringLiteral("=\"1/2\"")},
            {"phone", QStringLiteral("(11) 3333-4444"), QStringLiteral("=\"(11) 3333-4444\"")},
            {"intl", QStringLiteral("+55 11 98888-7777"), QStringLiteral("=\"+55 11 98888-7777\"")},
            {"negtext", QStringLiteral("-5"), QStringLiteral("=\"-5\"")},
            {"exponent", QStringLiteral("12E3"), QStringLiteral("=\"12E3\"")},
            {"month", QStringLiteral("MAR/24"), QStringLiteral("=\"MAR/24\"")},
            {"time", QStringLiteral("10:30"), QStringLiteral("=\"10:30\"")},
            {"truth", QStringLiteral("VERDADEIRO"), QStringLiteral("=\"VERDADEIRO\"")},
            {"words", QStringLiteral("TUBO 1/2 PVC"), QStringLiteral("TUBO 1/2 PVC")},
            {"semicolon", QStringLiteral("TUBO 1/2\"; PVC"), QStringLiteral("TUBO 1/2\"; PVC")},
            {"lines", QStringLiteral("LINHA 1\nLINHA 2"), QStringLiteral("LINHA 1\nLINHA 2")},
            {"accents", QStringLiteral("CAÇAMBA – AÇÃO"), QStringLiteral("CAÇAMBA – AÇÃO")},
            {"amount", QVariant::fromValue(db::Numeric{123450, -2}), QStringLiteral("1234,50")},
            {"negative", QVariant::fromValue(db::Numeric{-123450, -2}), QStringLiteral("-1234,50")},
            {"quantity", QVariant::fromValue(db::Numeric{100, -3}), QStringLiteral("0,100")},
            {"largest", QVariant::fromValue(db::Numeric{999999999999999, -2}),
             QStringLiteral("9999999999999,99")},
            {"integer", QVariant::fromValue<qlonglong>(-7), QStringLiteral("-7")},
            {"date", QDate(2024, 2, 29), QStringLiteral("29/02/2024")},
            {"null", QVariant(), QString()},
            {"empty", QString(), QString()},
        };
        QList<QVariantList> linhas;
        for (const Caso& c : casos)
            linhas.append({c.nome, c.celula});
        QTemporaryDir dir;
        const QString caminho = dir.filePath("lista.csv");
        QVERIFY(relatorio::escreveCsv({"Caso", "Célula"}, linhas, caminho));

        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray bruto = arquivo.readAll();
        QVERIFY(
            bruto.startsWith("\xEF\xBB\xBF"
                             "Caso;Célula\r\n"));
        QVERIFY(bruto.endsWith("empty;\r\n"));
        QCOMPARE(bruto.count("\r\n"), casos.size() + 1);  // the line break in a cell is its own
        // The values bare, so that a spreadsheet reads them as values.
        for (const char* linha : {"\r\nnegative;-1234,50\r\n", "\r\ndate;29/02/2024\r\n",
                                  "\r\nzeros;\"=\"\"000002\"\"\"\r\n"})
            QVERIFY2(bruto.contains(linha), linha);

        QProcess py;
        py.start("/usr/bin/python3",
                 {"-c",
                  "import csv, json, sys\n"
                  "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                  "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n",
                  caminho});
        QVERIFY(py.waitForFinished(30000));
        const QJsonArray lidas = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
        QCOMPARE(lidas.size(), casos.size() + 1);
        QCOMPARE(lidas.at(0).toVariant().toStringList(), QStringList({"Caso", "Célula"}));
        for (int i = 0; i < casos.size(); ++i)
            QCOMPARE(lidas.at(i + 1).toVariant().toStringList(),
                     QStringList({casos[i].nome, casos[i].lido}));
    }

    // Every file the program writes for the user ends read-write for its owner only, whatever
    // the umask, and whatever mode an older file of that name had: the exports in each format,
    // a prepared report, a list's CSV, the chart's PNG, Config.INI, the first start's `single`.
    void fileModes_data() {
        QTest::addColumn<int>("mascara");
        QTest::newRow("umask 000") << 0000;
        QTest::newRow("umask 022") << 0022;
        QTest::newRow("umask 277") << 0277;
    }
    void fileModes() {
        QFETCH(int, mascara);
        const relatorio::Documento d = relatorioPequeno();
        QTemporaryDir dir;
        const mode_t antes = ::umask(mode_t(mascara));
        std::map<QString, QString> novos, sobreAntigos, esperado;
        for (const auto& [nome, escreve] : escritores(d)) {
            QVERIFY2(escreve(dir.filePath(nome)), qPrintable(nome));
            novos[nome] = modo(dir.filePath(nome));
            QVERIFY(QFile::setPermissions(dir.filePath(nome),
                                          QFileDevice::Permissions(0x6666)));  // rw for all
            QVERIFY2(escreve(dir.filePath(nome)), qPrintable(nome));
            sobreAntigos[nome] = modo(dir.filePath(nome));
            esperado[nome] = "600";
        }
        testing::TempDeployment primeiroInicio;
        app::createDeployment(primeiroInicio.deployment(), "SYSDBA", "", true);
        novos["single"] = modo(primeiroInicio.file("single"));
        esperado["single"] = "600";
        ::umask(antes);
        QCOMPARE(novos, esperado);
        esperado.erase("single");
        QCOMPARE(sobreAntigos, esperado);
    }

    // A file that cannot be written whole (a full disk) is not put in place: the older one of
    // that name stays as it was, and nothing else is left.
    void writeOnAFullDisk() {
        testing::SmallDisk disk(256 * 1024);
        if (!disk.mounted())
            QSKIP("mounting a small file system needs root");
        const relatorio::Documento d = relatorioPequeno();
        QStringList antigos;
        for (const auto& entrada : escritores(d)) {
            QFile antigo(disk.file(entrada.first));
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("older");
            antigos << entrada.first;
        }
        {
            QFile cheio(disk.file("enche"));
            QVERIFY(cheio.open(QIODevice::WriteOnly));
            while (cheio.write(QByteArray(4096, 'x')) > 0 && cheio.flush()) {
            }
        }
        for (const auto& [nome, escreve] : escritores(d)) {
            QVERIFY2(!escreve(disk.file(nome)), qPrintable(nome));
            QFile f(disk.file(nome));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("older"));
        }
        antigos << "enche";
        antigos.sort();
        QCOMPARE(testing::filesIn(disk.path()), antigos);
    }
};

TARVENIL_TEST_MAIN(TestUtilidades)
#include "tst_utilidades.moc"
