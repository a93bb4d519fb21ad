#pragma once

#include <memory>

#include "app/deployment.h"
#include "app/settings.h"
#include "app/singleinstance.h"

namespace clientes {
class TdmClientes;
class TfBuscaClientes;
class TfDadosCli;
class TfManutCli;
}  // namespace clientes
namespace materiais {
class TdmMateriais;
class TfBuscaMateriais;
class TfDadosMateriais;
class TfManutMateriais;
}  // namespace materiais
namespace servicos {
class TdmServicos;
class TfBuscaServicos;
class TfDadosServicos;
class TfManutServicos;
}  // namespace servicos
namespace obras {
class TdmObras;
class TfBuscaObras;
class TfDadosObras;
class TfManutObras;
}  // namespace obras
namespace prestadores {
class TdmPrestadores;
class TfBuscaPrestadores;
class TfDadosPrestadores;
class TfManutPrestadores;
}  // namespace prestadores

namespace utilitarios {
struct TdmCabec;
class TfBackup;
class TfCabec;
class TfRestauraBackup;
}  // namespace utilitarios

namespace app {

class TdmConexao;
class TfAbertura;
class TfConfigBancoDados;
class TfPrincipal;
struct TdmConfig;
struct TdmVersao;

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
    clientes::TfManutCli* fManutCli() { return fManutCli_.get(); }
    prestadores::TfManutPrestadores* fManutPrestadores() { return fManutPrestadores_.get(); }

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
    std::unique_ptr<prestadores::TdmPrestadores> dmPrestadores_;
    std::unique_ptr<prestadores::TfBuscaPrestadores> fBuscaPrestadores_;
    std::unique_ptr<prestadores::TfDadosPrestadores> fDadosPrestadores_;
    std::unique_ptr<servicos::TdmServicos> dmServicos_;
    std::unique_ptr<servicos::TfBuscaServicos> fBuscaServicos_;
    std::unique_ptr<materiais::TdmMateriais> dmMateriais_;
    std::unique_ptr<materiais::TfDadosMateriais> fDadosMateriais_;
    std::unique_ptr<servicos::TfDadosServicos> fDadosServicos_;
    std::unique_ptr<servicos::TfManutServicos> fManutServicos_;
    std::unique_ptr<clientes::TdmClientes> dmClientes_;
    std::unique_ptr<clientes::TfBuscaClientes> fBuscaClientes_;
    std::unique_ptr<clientes::TfDadosCli> fDadosCli_;
    std::unique_ptr<clientes::TfManutCli> fManutCli_;
    std::unique_ptr<obras::TdmObras> dmObras_;
    std::unique_ptr<obras::TfBuscaObras> fBuscaObras_;
    std::unique_ptr<obras::TfDadosObras> fDadosObras_;
    std::unique_ptr<obras::TfManutObras> fManutObras_;
    std::unique_ptr<materiais::TfManutMateriais> fManutMateriais_;
    std::unique_ptr<materiais::TfBuscaMateriais> fBuscaMateriais_;
    std::unique_ptr<prestadores::TfManutPrestadores> fManutPrestadores_;
    std::unique_ptr<utilitarios::TdmCabec> dmCabec_;
    std::unique_ptr<utilitarios::TfCabec> fCabec_;
    std::unique_ptr<utilitarios::TfBackup> fBackup_;
    std::unique_ptr<utilitarios::TfRestauraBackup> fRestauraBackup_;
    std::unique_ptr<TdmVersao> dmVersao_;
    std::unique_ptr<TdmConfig> dmConfig_;
};

}  // namespace app
