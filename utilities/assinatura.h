#pragma once

#include <QByteArray>
#include <QString>

namespace assinatura {

// Whether `sig` is a valid Ed25519 signature of `dados` by the public key given as the base64
// of its DER form (what `openssl pkey -pubout -outform DER | base64` prints), or as PEM.
bool confere(const QByteArray& dados, const QByteArray& sig, const QString& chavePublica);

}  // namespace assinatura
