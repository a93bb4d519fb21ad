/*
 * Checks a detached Ed25519 signature. The public key text is read as PEM or as base64 DER and
 * must be an Ed25519 key, and the data is then verified in a single one-shot call.
 */
#include "utilities/assinatura.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace assinatura {

bool confere(const QByteArray& dados, const QByteArray& sig, const QString& chavePublica) {
    EVP_PKEY* chave = nullptr;
    const QByteArray texto = chavePublica.trimmed().toLatin1();
    // PEM is recognised only by its armour at the start, after trimming; any other text is taken
    // as base64 of DER.
    if (texto.startsWith("-----BEGIN")) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(
            BIO_new_mem_buf(texto.constData(), int(texto.size())), &BIO_free);
        chave = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    } else {
        const QByteArray der = QByteArray::fromBase64(texto);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        chave = d2i_PUBKEY(nullptr, &p, long(der.size()));
    }
    if (!chave)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> dono(chave, &EVP_PKEY_free);
    // A key that parses but is of another type fails. Ed25519 takes no digest, hence the null
    // digest and the single EVP_DigestVerify call.
    if (EVP_PKEY_id(chave) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, chave) != 1)
        return false;
    // Only 1 means valid; 0 (bad signature) and negative values (errors) both give false.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()),
                            size_t(sig.size()),
                            reinterpret_cast<const unsigned char*>(dados.constData()),
                            size_t(dados.size())) == 1;
}

}  // namespace assinatura
