#pragma once

#include <memory>

#include "registers/clientes/clientes.h"
#include "registers/materiais/materiais.h"
#include "registers/obras/obras.h"
#include "registers/prestadores/prestadores.h"
#include "registers/servicos/servicos.h"

namespace registros {

// The five registers, each with its data module, editor, list and lookup, made from one
// connection in the program's creation order. The program and the tests build them so.
struct Cadastros {
    explicit Cadastros(db::Connection& c);
    ~Cadastros();

    std::unique_ptr<prestadores::TdmPrestadores> dmPrestadores;
    std::unique_ptr<prestadores::TfBuscaPrestadores> fBuscaPrestadores;
    std::unique_ptr<prestadores::TfDadosPrestadores> fDadosPrestadores;
    std::unique_ptr<servicos::TdmServicos> dmServicos;
    std::unique_ptr<servicos::TfBuscaServicos> fBuscaServicos;
    std::unique_ptr<materiais::TdmMateriais> dmMateriais;
    std::unique_ptr<materiais::TfDadosMateriais> fDadosMateriais;
    std::unique_ptr<servicos::TfDadosServicos> fDadosServicos;
    std::unique_ptr<servicos::TfManutServicos> fManutServicos;
    std::unique_ptr<clientes::TdmClientes> dmClientes;
    std::unique_ptr<clientes::TfBuscaClientes> fBuscaClientes;
    std::unique_ptr<clientes::TfDadosCli> fDadosCli;
    std::unique_ptr<clientes::TfManutCli> fManutCli;
    std::unique_ptr<obras::TdmObras> dmObras;
    std::unique_ptr<obras::TfBuscaObras> fBuscaObras;
    std::unique_ptr<obras::TfDadosObras> fDadosObras;
    std::unique_ptr<obras::TfManutObras> fManutObras;
    std::unique_ptr<materiais::TfManutMateriais> fManutMateriais;
    std::unique_ptr<materiais::TfBuscaMateriais> fBuscaMateriais;
    std::unique_ptr<prestadores::TfManutPrestadores> fManutPrestadores;
};

}  // namespace registros
