#pragma once

#include <memory>

#include "app/deployment.h"
#include "app/settings.h"
#include "app/singleinstance.h"

namespace app {

class TdmConexao;
class TfAbertura;
class TfConfigBancoDados;
class TfPrincipal;
struct Sistema;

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
    // Null until start() has connected.
    Sistema* sistema() { return sistema_.get(); }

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
    std::unique_ptr<Sistema> sistema_;
};

}  // namespace app
