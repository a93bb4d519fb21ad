/*
 * Describes the clients register once and hands that description to the shared data module,
 * editor, list and lookup bases, which do the work. The four classes here only pass their data
 * module along and set their object name. registro() builds the texts, the table, the deletion
 * check and the widget names on its first call and keeps them for the rest of the program, so the
 * bases can hold a reference to it.
 */
#include "registers/clientes/clientes.h"

#include "registers/common/pessoa.h"

namespace clientes {

const registros::Registro& registro() {
    // A function-local static is built on the first call only, and C++ runs that first build once
    // even if two threads arrive together. Every later call returns the same object, so references
    // kept by the data modules stay valid.
    static const registros::Registro r = [] {
        registros::Textos t;
        t.tituloNovo = QStringLiteral("Inclusão de Novos Clientes");
        t.tituloAlterar = QStringLiteral("Alteração de um Cliente");
        t.tituloExcluir = QStringLiteral("Exclusão de um Cliente");
        t.tituloConsultar = QStringLiteral("Consulta de um Cliente");
        // The chained assignment gives the list window and the lookup window the same title.
        t.tituloLista = t.tituloBusca = QStringLiteral("Manutenção de Clientes");
        t.codigoEmUso = QStringLiteral(
            "O código %1 já está sendo utilizado para outro cliente, tente outro código.");
        // Two placeholders, in this order in the text: %1 for the code that was typed and %2 for
        // the code generated in its place.
        t.cadastradoNovoCodigo = QStringLiteral(
            "Cliente cadastrado com sucesso, o código %1 que foi digitado já estava sendo "
            "utilizado "
            "por outro cliente, o sistema gerou automaticamente um novo código para o cliente "
            "cadastrado, o código %2.");
        t.cadastrado = QStringLiteral("Cliente cadastrado com sucesso.");
        t.alterado = QStringLiteral("Cliente alterado com sucesso.");
        t.excluido = QStringLiteral("Cliente excluído com sucesso.");
        t.falhaInclusao = QStringLiteral(
            "Não consegui fazer a inclusão do novo cliente, tente novamente, caso o problema "
            "persista entre em contato com o suporte técnico.");
        t.falhaAlteracao = QStringLiteral(
            "Não consegui fazer a alteração do cliente, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.falhaExclusao = QStringLiteral(
            "Não consegui fazer a exclusão do cliente, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.exclusaoRecusada = QStringLiteral(
            "O cliente não pode ser excluído pois está vinculado a uma ou mais obras.");
        t.naoEncontrado = QStringLiteral(
            "O cliente não foi encontrado, tente novamente, caso o problema persista entre em "
            "contato com o suporte técnico.");
        t.selecioneAlterar =
            QStringLiteral("É necessário selecionar o cliente que deseja alterar.");
        t.selecioneConsultar =
            QStringLiteral("É necessário selecionar o cliente que deseja consultar.");
        t.selecioneExcluir =
            QStringLiteral("É necessário selecionar o cliente que deseja excluir.");
        t.buscaVazia = QStringLiteral(
            "Nenhum cliente cadastrado, faça o cadastro do cliente em Cadastros->Clientes->Novo.");
        t.mostrarInativos = QStringLiteral("Mostrar os clientes inativos");

        // The third argument finds works whose idcli is the client's id. It pairs with
        // exclusaoRecusada above, the text for a client that still has works.
        registros::Registro r =
            registros::registroDePessoa(QStringLiteral("clientes"), t,
                                        QStringLiteral("SELECT idcli FROM obras WHERE idcli=:id"));
        // These object names for the list grid, the lookup grid and the inactive-records box are
        // set after registroDePessoa returns, so they replace whatever it set.
        r.nomeGradeLista = QStringLiteral("dbGridClientes");
        r.nomeGradeBusca = QStringLiteral("dbGridBuscaCli");
        r.nomeMostrarInativos = QStringLiteral("cbInativos");
        return r;
    }();
    return r;
}

TdmClientes::TdmClientes(db::Connection& connection)
    : TdmRegistro(connection, clientes::registro()) {
    setObjectName(QStringLiteral("TdmClientes"));
}

// The editor, the list and the lookup only name themselves here. Their behaviour comes from the
// base classes and the data module passed in.
TfDadosCli::TfDadosCli(TdmClientes& dm, QWidget* parent) : TfDadosRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfDadosCli"));
}

TfManutCli::TfManutCli(TdmClientes& dm, TfDadosCli& editor, QWidget* parent)
    : TfManutRegistro(dm, editor, parent) {
    setObjectName(QStringLiteral("TfManutCli"));
}

TfBuscaClientes::TfBuscaClientes(TdmClientes& dm, QWidget* parent) : TfBuscaRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfBuscaClientes"));
}

}  // namespace clientes
