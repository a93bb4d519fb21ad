#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QIODevice;
class QWidget;

// HTTP downloads and the connectivity probe of the update check. One request at a time, run in
// a local event loop so that the screens stay painted; none waits without bound, and none takes
// in more than its answer may be.
namespace rede {

struct Limites {
    int conexaoMs = 5000;    // the probe's connection attempt
    int silencioMs = 10000;  // a request fails when nothing arrives for this long
    int totalMs = 600000;    // and when it takes longer than this in all
    // An answer larger than this fails as soon as it is announced (Content-Length) or as soon
    // as the bytes received pass it; nothing beyond it is kept. 0: no limit.
    qint64 maximoBytes = 0;
    // A stalled download fails: fewer than `minimoPorJanela` bytes in a window of `janelaMs`
    // (a server trickling a byte now and then never lets the silence limit run out). 0: not
    // checked.
    int janelaMs = 0;
    qint64 minimoPorJanela = 0;
};

// Lets the user stop the request under way (the dialog's "Fechar" and Esc, from the input the
// wait lets through). A request asked to stop fails at once.
class Cancelamento {
  public:
    void cancela();
    bool pedido() const { return pedido_; }

  private:
    friend class Andamento;
    bool pedido_ = false;
    std::function<void()> interrompe_;  // set by the request while it runs
};

// How a request waits. User input goes only to `janela` and to the boxes opened over it
// (nullptr: to no window at all); every other click, key or shortcut made meanwhile is dropped,
// never kept to be replayed once the wait is over.
struct Espera {
    QWidget* janela = nullptr;
    Cancelamento* cancelamento = nullptr;
};

// GET `url` into `destino`. False on any failure: no connection, an HTTP error status, a time
// limit reached, a stalled transfer, an answer above the size limit, a body shorter than
// announced, a write that failed, a cancel. `progresso` is told (received, expected) as bytes
// arrive; expected is -1 when the server does not say.
bool baixa(const QUrl& url, QIODevice& destino, const Limites& limites, const Espera& espera = {},
           const std::function<void(qint64, qint64)>& progresso = {});

// Whether a connection to the address's host and port (80 or 443 by its scheme) can be made
// within the limit.
bool sonda(const QUrl& endereco, const Limites& limites, const Espera& espera = {});

}  // namespace rede
