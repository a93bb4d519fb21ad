#pragma once

#include <memory>

#include "app/deployment.h"
#include "app/settings.h"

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

    // Program entry up to the event loop: connection, then every screen. False when start-up
    // ended the program (no database, or the user left the configuration dialog).
    bool start();
    // start(), then the event loop with the main window; returns the exit code.
    int run();

    const Deployment& deployment() const { return deployment_; }
    const Settings& settings() const { return settings_; }
    TdmConexao& dmConexao() { return *dmConexao_; }
    TfPrincipal* fPrincipal() { return fPrincipal_.get(); }

  private:
    void createScreens();

    Deployment deployment_;
    Settings settings_;
    std::unique_ptr<TdmConexao> dmConexao_;
    std::unique_ptr<TfPrincipal> fPrincipal_;
};

}  // namespace app
