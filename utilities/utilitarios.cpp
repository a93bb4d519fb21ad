#include "utilities/utilitarios.h"

namespace utilitarios {

// dmCabec is made before fCabec, which keeps a reference to it; every data module and screen
// shares the one connection.
Utilitarios::Utilitarios(db::Connection& c, const QString& pasta, ConfigAtualizacao atualizacao) {
    dmCabec = std::make_unique<TdmCabec>(c);
    dmConfig = std::make_unique<TdmConfig>(c);
    fCabec = std::make_unique<TfCabec>(*dmCabec);
    fBackup = std::make_unique<TfBackup>(c);
    fRestauraBackup = std::make_unique<TfRestauraBackup>(c, pasta);
    fAtualizacoes = std::make_unique<TfAtualizacoes>(c, std::move(atualizacao));
}

Utilitarios::~Utilitarios() = default;

}  // namespace utilitarios
