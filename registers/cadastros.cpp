#include "registers/cadastros.h"

namespace registros {

// A screen is made after the data module and the screens it works with: the materials and
// works modules before their editors, the services editor before its list, the clients'
// screens before the works'.
Cadastros::Cadastros(db::Connection& c) {
    dmPrestadores = std::make_unique<prestadores::TdmPrestadores>(c);
    fBuscaPrestadores = std::make_unique<prestadores::TfBuscaPrestadores>(*dmPrestadores);
    fDadosPrestadores = std::make_unique<prestadores::TfDadosPrestadores>(*dmPrestadores);
    dmServicos = std::make_unique<servicos::TdmServicos>(c);
    fBuscaServicos = std::make_unique<servicos::TfBuscaServicos>(*dmServicos);
    dmMateriais = std::make_unique<materiais::TdmMateriais>(c);
    fDadosMateriais = std::make_unique<materiais::TfDadosMateriais>(*dmMateriais);
    fDadosServicos = std::make_unique<servicos::TfDadosServicos>(*dmServicos);
    fManutServicos = std::make_unique<servicos::TfManutServicos>(*dmServicos, *fDadosServicos);
    dmClientes = std::make_unique<clientes::TdmClientes>(c);
    fBuscaClientes = std::make_unique<clientes::TfBuscaClientes>(*dmClientes);
    fDadosCli = std::make_unique<clientes::TfDadosCli>(*dmClientes);
    fManutCli = std::make_unique<clientes::TfManutCli>(*dmClientes, *fDadosCli);
    dmObras = std::make_unique<obras::TdmObras>(c);
    fBuscaObras = std::make_unique<obras::TfBuscaObras>(*dmObras);
    fDadosObras = std::make_unique<obras::TfDadosObras>(*dmObras, *fBuscaClientes, *fDadosCli);
    fManutObras = std::make_unique<obras::TfManutObras>(*dmObras, *fDadosObras);
    fManutMateriais = std::make_unique<materiais::TfManutMateriais>(*dmMateriais, *fDadosMateriais);
    fBuscaMateriais = std::make_unique<materiais::TfBuscaMateriais>(*dmMateriais);
    fManutPrestadores =
        std::make_unique<prestadores::TfManutPrestadores>(*dmPrestadores, *fDadosPrestadores);
}

Cadastros::~Cadastros() = default;

}  // namespace registros
