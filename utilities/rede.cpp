/*
 * Runs one HTTP GET or one TCP probe at a time inside a local QEventLoop. Each request waits
 * through an Andamento. While it lives, the Andamento drops input outside espera.janela and lends
 * the Cancelamento a function that breaks the wait. Its destructor takes that function back, so a
 * cancel after the request has returned only sets the flag.
 */
#include "utilities/rede.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include "ui/entradadescartada.h"

namespace rede {

void Cancelamento::cancela() {
    // The flag is set before interrupting, so the request sees pedido() once its loop ends and
    // fails.
    pedido_ = true;
    if (interrompe_)
        interrompe_();
}

// What a request holds while it waits: the input that may reach the user's windows, and the
// user's way to stop it.
class Andamento {
  public:
    Andamento(const Espera& espera, std::function<void()> interrompe)
        : espera_(espera), entrada_(espera.janela) {
        if (espera_.cancelamento)
            espera_.cancelamento->interrompe_ = std::move(interrompe);
    }
    ~Andamento() {
        if (espera_.cancelamento)
            espera_.cancelamento->interrompe_ = {};
    }
    Andamento(const Andamento&) = delete;
    Andamento& operator=(const Andamento&) = delete;

  private:
    Espera espera_;
    ui::EntradaDescartada entrada_;
};

bool baixa(const QUrl& url, QIODevice& destino, const Limites& limites, const Espera& espera,
           const std::function<void(qint64, qint64)>& progresso) {
    // A request cancelled before it starts never opens a connection.
    if (espera.cancelamento && espera.cancelamento->pedido())
        return false;
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Accept", "text/html, */*");
    pedido.setHeader(QNetworkRequest::UserAgentHeader,
                     QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    pedido.setTransferTimeout(limites.silencioMs);  // silence aborts the reply
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* resposta = rede.get(pedido);
    // What arrives is taken out as it comes; the reply never holds more than this meanwhile.
    resposta->setReadBufferSize(256 * 1024);
    QEventLoop laco;
    bool aceito = true;  // no write failed, no limit passed
    qint64 recebidos = 0;
    qint64 naJanela = 0;
    // aceito is cleared before abort, so recebe and the progress callback ignore anything
    // signalled during the abort.
    const auto recusa = [&] {
        aceito = false;
        resposta->abort();
    };
    const auto grandeDemais = [&](qint64 n) {
        return limites.maximoBytes > 0 && n > limites.maximoBytes;
    };
    const auto recebe = [&] {
        if (!aceito || !resposta->isOpen())
            return;
        const QByteArray parte = resposta->read(resposta->bytesAvailable());
        // The total is checked before writing, so nothing beyond the limit reaches destino. With
        // maximoBytes 1000, 900 received and a 200-byte chunk, 1100 exceeds it and the chunk is
        // dropped.
        if (grandeDemais(recebidos + parte.size())) {
            recusa();
            return;
        }
        recebidos += parte.size();
        naJanela += parte.size();
        if (destino.write(parte) != parte.size())
            recusa();
    };
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, &laco, [&] {
        const QVariant anunciado = resposta->header(QNetworkRequest::ContentLengthHeader);
        if (anunciado.isValid() && grandeDemais(anunciado.toLongLong()))
            recusa();
    });
    QObject::connect(resposta, &QNetworkReply::readyRead, &laco, recebe);
    QObject::connect(resposta, &QNetworkReply::downloadProgress, &laco,
                     [&](qint64 r, qint64 total) {
                         if (progresso && aceito)
                             progresso(r, total);
                     });
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, resposta, &QNetworkReply::abort);
    limite.start(limites.totalMs);
    QTimer janela;
    if (limites.janelaMs > 0 && limites.minimoPorJanela > 0) {
        // With janelaMs 10000 and minimoPorJanela 1024, fewer than 1024 bytes in any tick's 10
        // seconds refuses the download; the count restarts each tick.
        QObject::connect(&janela, &QTimer::timeout, &laco, [&] {
            if (naJanela < limites.minimoPorJanela)
                recusa();
            naJanela = 0;
        });
        janela.start(limites.janelaMs);
    }
    {
        // Scoped so the cancel hook is withdrawn before the results are read.
        Andamento andamento(espera, [&] { resposta->abort(); });
        if (!resposta->isFinished())
            laco.exec();
    }
    const bool cancelado = espera.cancelamento && espera.cancelamento->pedido();
    limite.stop();
    janela.stop();
    // Takes in the bytes still buffered after the last readyRead.
    recebe();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without an HTTP status gives 0 and fails.
    const bool ok = aceito && !cancelado && resposta->error() == QNetworkReply::NoError &&
                    status >= 200 && status < 300;
    resposta->deleteLater();
    return ok;
}

bool sonda(const QUrl& endereco, const Limites& limites, const Espera& espera) {
    if (espera.cancelamento && espera.cancelamento->pedido())
        return false;
    QTcpSocket s;
    QEventLoop laco;
    QObject::connect(&s, &QTcpSocket::connected, &laco, &QEventLoop::quit);
    QObject::connect(&s, &QTcpSocket::errorOccurred, &laco, &QEventLoop::quit);
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    const int porta = endereco.port(endereco.scheme() == u"https" ? 443 : 80);
    {
        Andamento andamento(espera, [&] { laco.quit(); });
        s.connectToHost(endereco.host(), quint16(porta));
        limite.start(limites.conexaoMs);
        // The loop runs only while the connection is still pending, since a connection that has
        // already come up or already failed would leave nothing to end it.
        if (s.state() != QAbstractSocket::ConnectedState &&
            s.state() != QAbstractSocket::UnconnectedState)
            laco.exec();
    }
    const bool cancelado = espera.cancelamento && espera.cancelamento->pedido();
    const bool ok = !cancelado && s.state() == QAbstractSocket::ConnectedState;
    s.abort();
    return ok;
}

}  // namespace rede
