#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QIODevice;

// HTTP downloads and the connectivity probe of the update check. One request at a time, run in
// a local event loop so that the screens stay painted; none waits without bound.
namespace rede {

struct Limites {
    int conexaoMs = 5000;    // the probe's connection attempt
    int silencioMs = 10000;  // a request fails when nothing arrives for this long
    int totalMs = 600000;    // and when it takes longer than this in all
};

// GET `url` into `destino`. False on any failure: no connection, an HTTP error status, a time
// limit reached, a body shorter than announced. `progresso` is told (received, expected) as
// bytes arrive; expected is -1 when the server does not say.
bool baixa(const QUrl& url, QIODevice& destino, const Limites& limites,
           const std::function<void(qint64, qint64)>& progresso = {});

// Whether a connection to the address's host and port (80 or 443 by its scheme) can be made
// within the limit.
bool sonda(const QUrl& endereco, const Limites& limites);

}  // namespace rede
