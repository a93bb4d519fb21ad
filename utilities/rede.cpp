#include "utilities/rede.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

namespace rede {

bool baixa(const QUrl& url, QIODevice& destino, const Limites& limites,
           const std::function<void(qint64, qint64)>& progresso) {
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Accept", "text/html, */*");
    pedido.setHeader(QNetworkRequest::UserAgentHeader,
                     QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    pedido.setTransferTimeout(limites.silencioMs);  // silence aborts the reply
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* resposta = rede.get(pedido);
    QEventLoop laco;
    bool gravou = true;
    QObject::connect(resposta, &QNetworkReply::readyRead, &laco, [&] {
        const QByteArray parte = resposta->readAll();
        if (destino.write(parte) != parte.size())
            gravou = false;
    });
    QObject::connect(resposta, &QNetworkReply::downloadProgress, &laco,
                     [&](qint64 recebidos, qint64 total) {
                         if (progresso)
                             progresso(recebidos, total);
                     });
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, resposta, &QNetworkReply::abort);
    limite.start(limites.totalMs);
    if (!resposta->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray resto = resposta->readAll();
    if (destino.write(resto) != resto.size())
        gravou = false;
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok =
        gravou && resposta->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    resposta->deleteLater();
    return ok;
}

bool sonda(const QUrl& endereco, const Limites& limites) {
    QTcpSocket s;
    const int porta = endereco.port(endereco.scheme() == u"https" ? 443 : 80);
    s.connectToHost(endereco.host(), quint16(porta));
    const bool ok = s.waitForConnected(limites.conexaoMs);
    s.abort();
    return ok;
}

}  // namespace rede
