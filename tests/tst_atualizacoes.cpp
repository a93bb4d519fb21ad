// The update check against a real HTTP server on 127.0.0.1, started by the test: version files,
// failures and time limits, and installers that run only with a good signature.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "utilities/assinatura.h"
#include "utilities/fatualizacoes.h"

using testing::click;
using testing::messages;
using testing::modalHost;

namespace {

// A small HTTP/1.0 server: each path answers with its status and body; "silent" paths accept
// and never answer, "truncated" ones announce more bytes than they send.
class Servidor : public QTcpServer {
  public:
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        enum class Modo { Normal, Silencio, Truncado } modo = Modo::Normal;
    };
    std::map<QString, Resposta> rotas;
    QStringList pedidos;

    Servidor() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { responde(s); });
        });
    }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

  private:
    void responde(QTcpSocket* s) {
        const QByteArray pedido = s->readAll();
        if (!pedido.contains("\r\n\r\n"))
            return;
        const QString caminho = QString::fromLatin1(pedido.split(' ').value(1));
        pedidos << caminho;
        const auto it = rotas.find(caminho);
        const Resposta r = it == rotas.end() ? Resposta{404, "nao encontrado"} : it->second;
        if (r.modo == Resposta::Modo::Silencio)
            return;
        const qsizetype anunciado =
            r.modo == Resposta::Modo::Truncado ? r.corpo.size() * 2 : r.corpo.size();
        s->write("HTTP/1.0 " + QByteArray::number(r.status) +
                 " X\r\nContent-Length: " + QByteArray::number(anunciado) + "\r\n\r\n" + r.corpo);
        s->disconnectFromHost();
    }
};

// An Ed25519 key pair made for the run: the public half as the program's setting takes it.
struct Chave {
    EVP_PKEY* k = nullptr;
    Chave() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &k);
        EVP_PKEY_CTX_free(ctx);
    }
    ~Chave() { EVP_PKEY_free(k); }
    QString publica() const {
        unsigned char* der = nullptr;
        const int n = i2d_PUBKEY(k, &der);
        const QByteArray b(reinterpret_cast<const char*>(der), n);
        OPENSSL_free(der);
        return QString::fromLatin1(b.toBase64());
    }
    QByteArray assina(const QByteArray& dados) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, k);
        size_t n = 64;
        QByteArray sig(64, '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(dados.constData()),
                       size_t(dados.size()));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
};

const QString kVersao = QStringLiteral("1.0.1-28022012");
const QString kArquivoDeVersao = QStringLiteral("/tarvenil/versoes/versao01.txt");

struct Cenario : testing::TempDatabase {
    Servidor servidor;
    Chave chave;
    std::unique_ptr<utilitarios::TfAtualizacoes> tela;
    bool terminou = false;

    Cenario() {
        c.execute("INSERT INTO config (mostrarnovasversoes) VALUES ('S')");
        utilitarios::ConfigAtualizacao cfg;
        cfg.pasta = folder.folder();
        cfg.versao = kVersao;
        cfg.site = servidor.site();
        cfg.sonda = servidor.site();
        cfg.chavePublica = chave.publica();
        cfg.versaoLimites = {2000, 700, 1500};
        cfg.instaladorLimites = {2000, 700, 5000};
        tela = std::make_unique<utilitarios::TfAtualizacoes>(c, cfg);
        tela->terminate = [this] { terminou = true; };
    }
    void versao(const QByteArray& texto) { servidor.rotas[kArquivoDeVersao] = {200, texto}; }
    // The installer of release 99.0.0-16122026: a script that leaves a marker when it runs.
    QString instalador(bool assinado, bool boaAssinatura = true,
                       Servidor::Resposta::Modo modo = Servidor::Resposta::Modo::Normal) {
        const QString marca = folder.file("instalou");
        const QByteArray script = "#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n";
        servidor.rotas["/tarvenil/16122026.exe"] = {200, script, modo};
        if (assinado)
            servidor.rotas["/tarvenil/16122026.exe.sig"] = {
                200, chave.assina(boaAssinatura ? script : script + "x")};
        return marca;
    }
};

QString falhaDownload() {
    return "Não foi possível fazer o download da nova versão, tente novamente mais tarde, se o "
           "problema persistir entre em contato com o suporte técnico.";
}

}  // namespace

class TestAtualizacoes : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { testing::resetScreens(); }

    // The site has this very version: nothing at start-up; the menu shows the dialog with
    // "Fazer Download" disabled and the focus on "Fechar". versao.txt stays in the folder.
    void sameVersion() {
        Cenario s;
        s.versao(kVersao.toUtf8() + "\r\nlixo\r\n");
        s.tela->verificaNoInicio();
        QVERIFY(modalHost().opened.isEmpty());
        QCOMPARE(messages().texts(),
                 QStringList({"Aguarde.... Verificando se existe uma nova versão disponível..."}));
        QVERIFY(!messages().waitVisible);
        modalHost().scripts.push_back([&](QDialog&) {
            QCOMPARE(s.tela->edVersao->text(), kVersao);
            QVERIFY(!s.tela->btnDownload->isEnabled());
            QCOMPARE(s.tela->focusWidget(), s.tela->btnFechar);
            QVERIFY(s.tela->cbMostrarNovasVersoes->isChecked());
        });
        s.tela->AtualizaodoSistema1Click();
        QCOMPARE(modalHost().opened, QStringList({"TfAtualizacoes"}));
        QVERIFY(QFile::exists(s.folder.file("versao.txt")));
        QCOMPARE(s.servidor.pedidos, QStringList({kArquivoDeVersao, kArquivoDeVersao}));
    }

    // Any other text, an older or an empty one, is announced and offered at start-up.
    void otherVersion_data() {
        QTest::addColumn<QByteArray>("texto");
        QTest::newRow("older") << QByteArray("0.9.9-01012010");
        QTest::newRow("empty") << QByteArray("");
    }
    void otherVersion() {
        QFETCH(QByteArray, texto);
        Cenario s;
        s.versao(texto);
        modalHost().scripts.push_back([&](QDialog&) {
            QCOMPARE(s.tela->edVersao->text(), QString::fromUtf8(texto));
            QVERIFY(s.tela->btnDownload->isEnabled());
            QCOMPARE(s.tela->focusWidget(), s.tela->btnDownload);
        });
        s.tela->verificaNoInicio();
        QCOMPARE(messages().texts().last(),
                 QStringLiteral("Nova versão disponível para download."));
        QCOMPARE(modalHost().opened, QStringList({"TfAtualizacoes"}));
    }

    // Failures: no server at all, a missing version file, a server that accepts and never
    // answers. Each ends within its time limit with its message; start-up says only its own.
    void failures_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("inicio");
        const QString falha =
            "Não foi possível verificar se existem novas versões disponíveis, tente novamente "
            "mais tarde, caso o problema perista entre em contato com o suporte técnico.";
        QTest::newRow("no server")
            << "sem servidor"
            << "Sem conexão com a internet, verifique sua conexão com a internet e tente "
               "novamente."
            << "Não foi verificar se existem novas versões disponíveis.";
        QTest::newRow("404") << "404" << falha
                             << "Não foi verificar se existem novas versões disponíveis.";
        QTest::newRow("never answers")
            << "silencio" << falha << "Não foi verificar se existem novas versões disponíveis.";
    }
    void failures() {
        QFETCH(QString, caso);
        QFETCH(QString, menu);
        QFETCH(QString, inicio);
        Cenario s;
        if (caso == "silencio")
            s.servidor.rotas[kArquivoDeVersao] = {200, "x", Servidor::Resposta::Modo::Silencio};
        if (caso == "sem servidor")
            s.servidor.close();
        QElapsedTimer t;
        t.start();
        s.tela->AtualizaodoSistema1Click();
        QCOMPARE(messages().last().text, menu);
        s.tela->verificaNoInicio();
        QCOMPARE(messages().last().text, inicio);
        QCOMPARE(messages().last().kind, ui::MessageKind::Plain);
        QVERIFY(t.elapsed() < 10000);  // bounded, whatever the server does
        QVERIFY(modalHost().opened.isEmpty());
    }

    // The installer runs only when complete and signed by the key: then it runs, made
    // executable, and the program ends. Otherwise a message, the file removed, nothing run.
    void installer_data() {
        QTest::addColumn<bool>("assinado");
        QTest::addColumn<bool>("boa");
        QTest::addColumn<bool>("truncado");
        QTest::addColumn<QString>("mensagem");
        const QString assinatura =
            "O instalador baixado não tem uma assinatura válida do fabricante e foi apagado sem "
            "ser executado. Tente novamente mais tarde, se o problema persistir entre em "
            "contato com o suporte técnico.";
        QTest::newRow("good") << true << true << false
                              << "Download do instalador da atualização finalizado com sucesso. "
                                 "O sistema será fechado e o instalador da atualização será "
                                 "aberto, instale a atualização na mesma pasta onde está "
                                 "instalado o sistema. A pasta que está instalado o sistema é:";
        QTest::newRow("bad signature") << true << false << false << assinatura;
        QTest::newRow("no signature") << false << false << false << assinatura;
        QTest::newRow("truncated") << true << true << true << falhaDownload();
    }
    void installer() {
        QFETCH(bool, assinado);
        QFETCH(bool, boa);
        QFETCH(bool, truncado);
        QFETCH(QString, mensagem);
        Cenario s;
        const QString marca = s.instalador(
            assinado, boa,
            truncado ? Servidor::Resposta::Modo::Truncado : Servidor::Resposta::Modo::Normal);
        s.tela->edVersao->setText("99.0.0-16122026");
        testing::open(*s.tela);
        click(s.tela->btnDownload);
        QVERIFY2(messages().last().text.startsWith(mensagem), qPrintable(messages().last().text));
        const QString arquivo = s.folder.file("aversoes/16122026.exe");
        const bool bom = boa && !truncado;
        QCOMPARE(QFile::exists(arquivo), bom);
        QCOMPARE(s.terminou, bom);
        if (bom) {
            QVERIFY(messages().last().text.endsWith(s.folder.folder()));
            QVERIFY(QFileInfo(arquivo).permissions() & QFile::ExeOwner);
            QTRY_VERIFY(QFile::exists(marca));
        } else {
            QTest::qWait(300);
            QVERIFY(!QFile::exists(marca));
            s.tela->btnFecharClick();
        }
    }

    // A version text whose last eight characters are not the release date asks for nothing;
    // without a connection the dialog's own words.
    void unsafeOrOffline() {
        Cenario s;
        s.tela->edVersao->setText("1.0-../../x");
        testing::open(*s.tela);
        click(s.tela->btnDownload);
        QCOMPARE(messages().last().text, falhaDownload());
        QVERIFY(s.servidor.pedidos.isEmpty());
        s.tela->edVersao->setText("99.0.0-16122026");
        s.servidor.close();
        click(s.tela->btnDownload);
        QCOMPARE(messages().last().text,
                 QStringLiteral("Sem conexão com a internet. Verifique a sua conexão com a "
                                "internet e tente novamente."));
        s.tela->btnFecharClick();
    }

    // What the site's maintainer signs with the project's script, the program accepts; one
    // changed byte, or another key, it refuses.
    void signingScript() {
        QTemporaryDir dir;
        const QString script = QStringLiteral(TARVENIL_SOURCE_DIR "/scripts/assina-instalador.sh");
        QProcess chaves;
        chaves.start(script, {"chaves", dir.filePath("k")});
        QVERIFY(chaves.waitForFinished(30000));
        QCOMPARE(chaves.exitCode(), 0);
        const QString publica = QString::fromLatin1(chaves.readAllStandardOutput()).trimmed();
        QFile f(dir.filePath("i.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("instalador");
        f.close();
        QCOMPARE(QProcess::execute(
                     script, {"assina", dir.filePath("k/tarvenil-instalador.pem"), f.fileName()}),
                 0);
        QFile sig(f.fileName() + ".sig");
        QVERIFY(sig.open(QIODevice::ReadOnly));
        const QByteArray assinatura = sig.readAll();
        QVERIFY(assinatura::confere("instalador", assinatura, publica));
        QVERIFY(!assinatura::confere("instaladoR", assinatura, publica));
        QVERIFY(!assinatura::confere("instalador", assinatura, Chave().publica()));
        QVERIFY(!assinatura::confere("instalador", assinatura, "lixo"));
    }

    // The box stores "N" with its notice and "S" without one.
    void startUpSetting() {
        Cenario s;
        s.tela->edVersao->setText(kVersao);
        testing::open(*s.tela);
        QVERIFY(s.tela->cbMostrarNovasVersoes->isChecked());
        click(s.tela->cbMostrarNovasVersoes);
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"), QStringList({"N"}));
        QCOMPARE(messages().texts(),
                 QStringList({"Para verificar se existe uma nova versões você pode utilizar o "
                              "módulo de atualizações em Utilitários->Atualizações"}));
        click(s.tela->cbMostrarNovasVersoes);
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"), QStringList({"S"}));
        QCOMPARE(messages().shown.size(), 1);
        s.tela->btnFecharClick();
    }
};

TARVENIL_TEST_MAIN(TestAtualizacoes)
#include "tst_atualizacoes.moc"
