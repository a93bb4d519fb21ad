#pragma once

#include <memory>

#include "app/deployment.h"
#include "app/settings.h"
#include "app/singleinstance.h"

namespace registros {
struct Cadastros;
}
namespace lancamentos {
struct Lancamentos;
}
namespace contas {
struct Contas;
}

namespace utilitarios {
struct Utilitarios;
class TfAtualizacoes;
}  // namespace utilitarios

namespace app {

class TdmConexao;
class TfAbertura;
class TfConfigBancoDados;
class TfPrincipal;

// The program's objects, created once in a fixed order and kept until the program ends.
class Programa {
  public:
    Programa(Deployment deployment, Settings settings);
    ~Programa();

    // Program entry up to the event loop: the single-copy lock, the connection, then every
    // screen. False when start-up ended the program (another copy runs, no database, or the user
    // left the configuration dialog).
    bool start();
    // start(), then the event loop with the main window; returns the exit code.
    int run();

    const Deployment& deployment() const { return deployment_; }
    const Settings& settings() const { return settings_; }
    TdmConexao& dmConexao() { return *dmConexao_; }
    TfPrincipal* fPrincipal() { return fPrincipal_.get(); }
    registros::Cadastros* cadastros() { return cadastros_.get(); }
    lancamentos::Lancamentos* lancamentos() { return lancamentos_.get(); }
    contas::Contas* contas() { return contas_.get(); }
    utilitarios::TfAtualizacoes* fAtualizacoes();

    // Ends the program: every event loop is left, then the screens are destroyed, the
    // connection detaches and the single-copy lock is released as the objects go.
    void encerra();

  private:
    void createScreens();

    Deployment deployment_;
    Settings settings_;
    bool encerrando_ = false;
    SingleInstance lock_{QStringLiteral("Tarvenil")};
    std::unique_ptr<TdmConexao> dmConexao_;
    std::unique_ptr<TfPrincipal> fPrincipal_;
    std::unique_ptr<registros::Cadastros> cadastros_;
    // Destroyed in reverse: the accounts and entries before the utilities whose header lines
    // they read.
    std::unique_ptr<utilitarios::Utilitarios> utilitarios_;
    std::unique_ptr<lancamentos::Lancamentos> lancamentos_;
    std::unique_ptr<contas::Contas> contas_;
};

}  // namespace app
