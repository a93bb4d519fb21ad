#!/usr/bin/env bash
# Keys and signatures for the update site.
#
#   scripts/assina-instalador.sh chaves DIR        makes DIR/tarvenil-instalador.pem (the private
#                                                  key: keep it off the site) and prints the public
#                                                  key as the program's setting takes it
#   scripts/assina-instalador.sh assina CHAVE ARQ  writes ARQ.sig, the Ed25519 signature of ARQ
#   scripts/assina-instalador.sh confere PUB ARQ   checks ARQ.sig with the public key PUB (base64)
set -euo pipefail

case "${1:-}" in
    chaves)
        dir=${2:?pasta das chaves}
        mkdir -p "$dir"
        umask 077
        openssl genpkey -algorithm ed25519 -out "$dir/tarvenil-instalador.pem"
        openssl pkey -in "$dir/tarvenil-instalador.pem" -pubout -outform DER | base64 -w0
        echo
        ;;
    assina)
        chave=${2:?chave privada}
        arquivo=${3:?instalador}
        openssl pkeyutl -sign -inkey "$chave" -rawin -in "$arquivo" -out "$arquivo.sig"
        ;;
    confere)
        publica=${2:?chave pública (base64)}
        arquivo=${3:?instalador}
        tmp=$(mktemp)
        trap 'rm -f "$tmp"' EXIT
        echo "$publica" | base64 -d > "$tmp"
        openssl pkeyutl -verify -pubin -keyform DER -inkey "$tmp" -rawin -in "$arquivo" \
            -sigfile "$arquivo.sig"
        ;;
    *)
        sed -n '2,9p' "$0"
        exit 2
        ;;
esac
