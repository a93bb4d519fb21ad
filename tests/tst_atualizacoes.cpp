// The update check against a real HTTP server on 127.0.0.1, started by the test: version files,
// failures and time limits, and installers that run only with a good signature.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <QDir>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>
#include <memory>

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
// and never answer, "truncated" ones announce more bytes than they send, "trickled" ones send
// their body a byte every 50 ms, "endless" ones send their body and then padding, as fast as
// the client takes it, up to 64 MB. Each records the paths whose client went away before the
// whole body was sent.
class Servidor : public QTcpServer {
  public:
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        enum class Modo { Normal, Silencio, Truncado, Gotejado, Interminavel } modo = Modo::Normal;
        qint64 anunciado = -1;  // Content-Length of a trickled or endless body; -1: none
    };
    static constexpr qint64 kInterminavel = 64 * 1024 * 1024;
    std::map<QString, Resposta> rotas;
    QStringList pedidos;
    QStringList interrompidos;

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
        using Modo = Resposta::Modo;
        if (r.modo == Modo::Silencio)
            return;
        const qsizetype anunciado = r.modo == Modo::Truncado ? r.corpo.size() * 2
                                    : r.modo == Modo::Normal ? r.corpo.size()
                                                             : r.anunciado;
        QByteArray cabecalho = "HTTP/1.0 " + QByteArray::number(r.status) + " X\r\n";
        if (anunciado >= 0)
            cabecalho += "Content-Length: " + QByteArray::number(anunciado) + "\r\n";
        s->write(cabecalho + "\r\n");
        if (r.modo == Modo::Normal || r.modo == Modo::Truncado) {
            s->write(r.corpo);
            s->disconnectFromHost();
            return;
        }
        // Sent bit by bit; a client that closes first is recorded.
        auto completo = std::make_shared<bool>(false);
        auto enviados = std::make_shared<qint64>(0);
        connect(s, &QTcpSocket::disconnected, this, [this, caminho, completo] {
            if (!*completo)
                interrompidos << caminho;
        });
        const auto termina = [s, completo] {
            *completo = true;
            s->disconnectFromHost();
        };
        if (r.modo == Modo::Gotejado) {
            auto* gota = new QTimer(s);
            connect(gota, &QTimer::timeout, s, [s, r, enviados, termina, gota] {
                if (s->state() != QAbstractSocket::ConnectedState || *enviados == r.corpo.size()) {
                    gota->stop();
                    if (s->state() == QAbstractSocket::ConnectedState)
                        termina();
                    return;
                }
                s->write(r.corpo.mid(*enviados, 1));
                ++*enviados;
            });
            gota->start(50);
            return;
        }
        const auto bombeia = [s, r, enviados, termina] {
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 1 << 20 &&
                   *enviados < kInterminavel) {
                const QByteArray parte = *enviados == 0 ? r.corpo : QByteArray(64 * 1024, 'x');
                s->write(parte);
                *enviados += parte.size();
            }
            if (*enviados >= kInterminavel && s->state() == QAbstractSocket::ConnectedState)
                termina();
        };
        connect(s, &QTcpSocket::bytesWritten, s, bombeia);
        bombeia();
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

const QString kInstalador = QStringLiteral("/tarvenil/16122026.exe");

struct Cenario : testing::TempDatabase {
    Servidor servidor;
    Chave chave;
    std::unique_ptr<utilitarios::TfAtualizacoes> tela;
    bool terminou = false;

    // Short time limits, the program's size limits; `ajusta` changes them before the dialog is
    // made.
    explicit Cenario(const std::function<void(utilitarios::ConfigAtualizacao&)>& ajusta = {}) {
        c.execute("INSERT INTO config (mostrarnovasversoes) VALUES ('S')");
        utilitarios::ConfigAtualizacao cfg;
        cfg.pasta = folder.folder();
        cfg.versao = kVersao;
        cfg.site = servidor.site();
        cfg.sonda = servidor.site();
        cfg.chavePublica = chave.publica();
        cfg.versaoLimites = {2000, 700, 1500, utilitarios::kMaximoTextoDoSite};
        cfg.instaladorLimites = {2000, 700, 5000, utilitarios::kMaximoInstalador};
        if (ajusta)
            ajusta(cfg);
        tela = std::make_unique<utilitarios::TfAtualizacoes>(c, cfg);
        tela->terminate = [this] { terminou = true; };
    }
    void versao(const QByteArray& texto) { servidor.rotas[kArquivoDeVersao] = {200, texto}; }
    // The installer of release 99.0.0-16122026: a script that leaves a marker when it runs.
    QString instalador(bool assinado, bool boaAssinatura = true,
                       Servidor::Resposta::Modo modo = Servidor::Resposta::Modo::Normal) {
        const QString marca = folder.file("instalou");
        const QByteArray script = "#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n";
        servidor.rotas[kInstalador] = {200, script, modo};
        if (assinado)
            servidor.rotas["/tarvenil/16122026.exe.sig"] = {
                200, chave.assina(boaAssinatura ? script : script + "x")};
        return marca;
    }
};

// The permissions of a file, in octal ("600").
QString modo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return QStringLiteral("ausente");
    return QString::number(st.st_mode & 07777, 8);
}

// The process's umask, for as long as it lives.
struct Umask {
    mode_t antes;
    explicit Umask(mode_t m) : antes(::umask(m)) {}
    ~Umask() { ::umask(antes); }
};

// Another window of the program (the main window's "Obras"), which counts what reaches it.
struct OutraJanela {
    QPushButton botao{"Obras"};
    int cliques = 0;
    OutraJanela() {
        QObject::connect(&botao, &QPushButton::clicked, [this] { ++cliques; });
        botao.show();
    }
    // A click and a key as the window system brings them.
    void usa() {
        QTest::mouseClick(botao.windowHandle(), Qt::LeftButton, {}, botao.rect().center());
        botao.setFocus();
        QTest::keyClick(botao.windowHandle(), Qt::Key_Space);
    }
};

// Runs `acao` once, as soon as the installer's download shows its progress.
void duranteODownload(utilitarios::TfAtualizacoes& tela, std::function<void()> acao) {
    auto* vigia = new QTimer(&tela);
    QObject::connect(vigia, &QTimer::timeout, &tela, [vigia, &tela, acao] {
        if (!testing::filho<QProgressBar>(tela, "ProgressBar1")->isVisible())
            return;
        vigia->deleteLater();
        vigia->stop();
        acao();
    });
    vigia->start(20);
}

QString falhaVersao() {
    return "Não foi possível verificar se existem novas versões disponíveis, tente novamente "
           "mais tarde, caso o problema perista entre em contato com o suporte técnico.";
}

QString assinaturaInvalida() {
    return "O instalador baixado não tem uma assinatura válida do fabricante e foi apagado sem "
           "ser executado. Tente novamente mais tarde, se o problema persistir entre em "
           "contato com o suporte técnico.";
}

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
    // "Fazer Download" disabled and the focus on "Fechar". versao.txt stays in the folder,
    // owner-only whatever the umask.
    void sameVersion() {
        const Umask umask(0);
        Cenario s;
        s.versao(kVersao.toUtf8() + "\r\nlixo\r\n");
        s.tela->verificaNoInicio();
        QVERIFY(modalHost().opened.isEmpty());
        QCOMPARE(messages().texts(),
                 QStringList({"Aguarde.... Verificando se existe uma nova versão disponível..."}));
        QVERIFY(!messages().waitVisible);
        modalHost().scripts.push_back([&](QDialog&) {
            QCOMPARE(testing::filho<ui::TEditK>(*s.tela, "edVersao")->text(), kVersao);
            QVERIFY(!testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload")->isEnabled());
            QCOMPARE(s.tela->focusWidget(), testing::filho<ui::TBitBtnK>(*s.tela, "btnFechar"));
            QVERIFY(testing::filho<ui::TCheckBoxK>(*s.tela, "cbMostrarNovasVersoes")->isChecked());
        });
        s.tela->AtualizaodoSistema1Click();
        QCOMPARE(modalHost().opened, QStringList({"TfAtualizacoes"}));
        QCOMPARE(modo(s.folder.file("versao.txt")), QStringLiteral("600"));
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
            QCOMPARE(testing::filho<ui::TEditK>(*s.tela, "edVersao")->text(),
                     QString::fromUtf8(texto));
            QVERIFY(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload")->isEnabled());
            QCOMPARE(s.tela->focusWidget(), testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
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
    // executable by its owner only, and the program ends. Otherwise a message, nothing left in
    // aversoes/, nothing run.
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
        const Umask umask(0);
        Cenario s;
        const QString marca = s.instalador(
            assinado, boa,
            truncado ? Servidor::Resposta::Modo::Truncado : Servidor::Resposta::Modo::Normal);
        testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText("99.0.0-16122026");
        testing::open(*s.tela);
        const QString aversoes = s.folder.file("aversoes");
        QStringList aoDizer;  // what aversoes/ holds when the message is shown
        messages().onShow = [&](const auto&) { aoDizer = testing::filesIn(aversoes); };
        click(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
        messages().onShow = {};
        QVERIFY2(messages().last().text.startsWith(mensagem), qPrintable(messages().last().text));
        const QString arquivo = s.folder.file("aversoes/16122026.exe");
        const bool bom = boa && !truncado;
        QCOMPARE(QFile::exists(arquivo), bom);
        QCOMPARE(s.terminou, bom);
        if (bom) {
            QVERIFY(messages().last().text.endsWith(s.folder.folder()));
            QCOMPARE(modo(arquivo), QStringLiteral("700"));
            QCOMPARE(modo(s.folder.file("aversoes")), QStringLiteral("700"));
            QTRY_VERIFY(QFile::exists(marca));
        } else {
            QTest::qWait(300);
            QVERIFY(!QFile::exists(marca));
            QCOMPARE(aoDizer, QStringList());
            QCOMPARE(testing::filesIn(aversoes), QStringList());
            s.tela->btnFecharClick();
        }
    }

    // Answers larger than they can be are given up as soon as that shows, from the announced
    // length or from the bytes as they arrive, before the server has sent them all: a version
    // text, a signature, an installer (1 MB at most here). Nothing of them is kept.
    void oversized_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<qint64>("anunciado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("version text, no length") << kArquivoDeVersao << qint64(-1) << falhaVersao();
        QTest::newRow("signature, announced")
            << kInstalador + ".sig" << qint64(400) * 1024 * 1024 << assinaturaInvalida();
        QTest::newRow("installer, no length") << kInstalador << qint64(-1) << falhaDownload();
    }
    void oversized() {
        QFETCH(QString, caminho);
        QFETCH(qint64, anunciado);
        QFETCH(QString, mensagem);
        // Time enough to take in everything the server sends, were there no size limit.
        Cenario s([](utilitarios::ConfigAtualizacao& cfg) {
            cfg.versaoLimites.totalMs = cfg.instaladorLimites.totalMs = 60000;
            cfg.instaladorLimites.maximoBytes = 1024 * 1024;
        });
        s.instalador(true);
        QByteArray inicio = "99.0.0-16122026\r\n";
        if (caminho.endsWith(".sig"))
            inicio = s.servidor.rotas[caminho].corpo;  // the good signature, then more
        s.servidor.rotas[caminho] = {200, inicio, Servidor::Resposta::Modo::Interminavel,
                                     anunciado};
        if (caminho == kArquivoDeVersao) {
            s.tela->AtualizaodoSistema1Click();
            QVERIFY(modalHost().opened.isEmpty());
            QVERIFY(!QFile::exists(s.folder.file("versao.txt")));
        } else {
            testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText("99.0.0-16122026");
            testing::open(*s.tela);
            click(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
            QCOMPARE(testing::filesIn(s.folder.file("aversoes")), QStringList());
            QVERIFY(!s.terminou);
            s.tela->btnFecharClick();
        }
        QCOMPARE(messages().last().text, mensagem);
        QTRY_COMPARE(s.servidor.interrompidos, QStringList({caminho}));
    }

    // An installer trickled a byte at a time (never silent for long) is given up once less than
    // the minimum arrives within the window, long before the server would end it.
    void stalledInstaller() {
        Cenario s([](utilitarios::ConfigAtualizacao& cfg) {
            cfg.instaladorLimites = {2000, 700, 60000, 1024 * 1024, 300, 64};
        });
        s.instalador(true);
        s.servidor.rotas[kInstalador] = {200, QByteArray(400, 'x'),
                                         Servidor::Resposta::Modo::Gotejado, 100000};
        testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText("99.0.0-16122026");
        testing::open(*s.tela);
        click(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
        QCOMPARE(messages().last().text, falhaDownload());
        QTRY_COMPARE(s.servidor.interrompidos, QStringList({kInstalador}));
        QCOMPARE(testing::filesIn(s.folder.file("aversoes")), QStringList());
        QVERIFY(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload")
                    ->isEnabled());  // another try is possible
        s.tela->btnFecharClick();
    }

    // During a download, "Fechar" and Esc ask whether to cancel it: "Sim" stops it at once,
    // leaves nothing behind and closes the dialog with no other message; "Não" lets it go on.
    // A click and a key on another window meanwhile reach nothing, then or later.
    void cancelDownload_data() {
        QTest::addColumn<bool>("esc");
        QTest::addColumn<bool>("sim");
        QTest::newRow("Fechar, Sim") << false << true;
        QTest::newRow("Esc, Sim") << true << true;
        QTest::newRow("Fechar, Não") << false << false;
    }
    void cancelDownload() {
        QFETCH(bool, esc);
        QFETCH(bool, sim);
        // No server trickles faster than this stall limit, which ends the download not cancelled.
        Cenario s([](utilitarios::ConfigAtualizacao& cfg) {
            cfg.instaladorLimites = {2000, 700, 60000, 1024 * 1024, 2000, 64};
        });
        s.instalador(true);
        s.servidor.rotas[kInstalador] = {200, QByteArray(400, 'x'),
                                         Servidor::Resposta::Modo::Gotejado, 100000};
        OutraJanela obras;
        testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText("99.0.0-16122026");
        testing::open(*s.tela);
        messages().answers = {sim};
        bool agiu = false;
        duranteODownload(*s.tela, [&] {
            agiu = true;
            obras.usa();
            if (esc)
                QTest::keyClick(s.tela->windowHandle(), Qt::Key_Escape);
            else
                click(testing::filho<ui::TBitBtnK>(*s.tela, "btnFechar"));
        });
        click(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
        QVERIFY(agiu);
        const QString pergunta = "Deseja realmente cancelar o download da atualização ?";
        QCOMPARE(messages().texts(),
                 sim ? QStringList({pergunta}) : QStringList({pergunta, falhaDownload()}));
        QCOMPARE(s.tela->isVisible(), !sim);
        QTRY_COMPARE(s.servidor.interrompidos, QStringList({kInstalador}));
        QCOMPARE(testing::filesIn(s.folder.file("aversoes")), QStringList());
        QApplication::processEvents();
        QCOMPARE(obras.cliques, 0);
        QCOMPARE(s.servidor.pedidos.filter(".sig"), QStringList());
        if (!sim)
            s.tela->btnFecharClick();
    }

    // While the site is asked for its version, from the menu or at start-up, no window takes
    // input: a click and a key on another one are dropped, not kept for later.
    void inputDuringTheCheck() {
        Cenario s;
        s.servidor.rotas[kArquivoDeVersao] = {200, "x", Servidor::Resposta::Modo::Silencio};
        OutraJanela obras;
        for (const bool menu : {true, false}) {
            QTimer::singleShot(200, &obras.botao, [&] { obras.usa(); });
            if (menu)
                s.tela->AtualizaodoSistema1Click();
            else
                s.tela->verificaNoInicio();
            QApplication::processEvents();
            QCOMPARE(obras.cliques, 0);
        }
        QCOMPARE(messages().texts().filter("verificar se existem").size(), 2);
    }

    // A version text whose last eight characters are not the release date asks for nothing;
    // without a connection the dialog's own words.
    void unsafeOrOffline() {
        Cenario s;
        testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText("1.0-../../x");
        testing::open(*s.tela);
        click(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
        QCOMPARE(messages().last().text, falhaDownload());
        QVERIFY(s.servidor.pedidos.isEmpty());
        testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText("99.0.0-16122026");
        s.servidor.close();
        click(testing::filho<ui::TBitBtnK>(*s.tela, "btnDownload"));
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

    // The box stores "N" with its notice and "S" without one, making the setting's row in a
    // database that lost it.
    void startUpSetting() {
        Cenario s;
        testing::filho<ui::TEditK>(*s.tela, "edVersao")->setText(kVersao);
        testing::open(*s.tela);
        QVERIFY(testing::filho<ui::TCheckBoxK>(*s.tela, "cbMostrarNovasVersoes")->isChecked());
        click(testing::filho<ui::TCheckBoxK>(*s.tela, "cbMostrarNovasVersoes"));
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"), QStringList({"N"}));
        QCOMPARE(messages().texts(),
                 QStringList({"Para verificar se existe uma nova versões você pode utilizar o "
                              "módulo de atualizações em Utilitários->Atualizações"}));
        click(testing::filho<ui::TCheckBoxK>(*s.tela, "cbMostrarNovasVersoes"));
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"), QStringList({"S"}));
        QCOMPARE(messages().shown.size(), 1);
        s.c.execute("DELETE FROM config");
        click(testing::filho<ui::TCheckBoxK>(*s.tela, "cbMostrarNovasVersoes"));
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"), QStringList({"N"}));
        s.tela->btnFecharClick();
    }
};

TARVENIL_TEST_MAIN(TestAtualizacoes)
#include "tst_atualizacoes.moc"
