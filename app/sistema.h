#pragma once

#include <functional>

#include "accounts/contas.h"
#include "entries/lancamentos.h"
#include "registers/cadastros.h"
#include "utilities/utilitarios.h"

namespace app {

class TfPrincipal;

// Everything the program shows over one connection: the registers, the utilities, the work
// entries and their accounts, made in the order they need one another (and destroyed in
// reverse). The program, the tests and the bench build it the same way; the main window's
// commands open its screens.
struct Sistema {
    // `pasta` is the deployment folder (where a restore puts the database back and the update
    // check keeps its files); tests leave it and the update site empty.
    explicit Sistema(db::Connection& c, const QString& pasta = {},
                     utilitarios::ConfigAtualizacao atualizacao = {});
    ~Sistema();
    Sistema(const Sistema&) = delete;
    Sistema& operator=(const Sistema&) = delete;

    // The main window's menu and tool bar open these screens; `encerra` ends the program (from
    // the main window, after a restore, or to run a downloaded installer).
    void liga(TfPrincipal& principal, const std::function<void()>& encerra);

    registros::Cadastros cadastros;
    utilitarios::Utilitarios utilitarios;
    lancamentos::Lancamentos lancamentos;
    contas::Contas contas;
};

}  // namespace app
