#pragma once

#include <QString>

namespace db {
class Connection;
}

// The office the bench measures, filled before any measurement: its registers (20,000 clients,
// 500 providers, 5,000 materials, 1,000 services, 200 works) and its ledger.
namespace preenche {

// What the ledger holds at full size; `escala` (TARVENIL_BENCH_SCALE, 1 by default) multiplies
// every count of entries, for a quick run while the bench itself is being worked on.
struct Tamanho {
    double escala = 1;
    int grande = 100000;  // material entries of work 1, and as many service entries
    int media = 50000;    // of work 2
    int pequena = 10000;  // of work 4
    int demais = 1900;    // of each of works 21 to 200
    int clientes = 20000, prestadores = 500, materiais = 5000, servicos = 1000, obras = 200;
    int pagamentos = 1000;  // of work 1
    qint64 lancamentos() const { return 2LL * (grande + media + pequena + 180LL * demais); }
};
Tamanho tamanhoPedido();

// Fills an empty database made by the program's own creation code. Work 1 is the large one
// (nine stages of a year each, a tenth of its entries without one, payments every three days),
// work 3 has no entries.
void preenche(db::Connection& c, const Tamanho& t);

}  // namespace preenche
