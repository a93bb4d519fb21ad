/*
 * Builds the description of the service-provider register and the four classes that use it.
 * registro() fills it once: window titles, messages, the table name, a query over service entries,
 * and the names of the grids and the inactive checkbox. Each class hands its registros base either
 * that description or the data module that holds it. The data module must therefore be built
 * first. The editor, list and search screens take it by reference, and the list screen also takes
 * the editor. Apart from that, the constructors only set each object's Qt name.
 */
#include "registers/prestadores/prestadores.h"

#include "registers/common/pessoa.h"

namespace prestadores {

// Every call returns the same object. The lambda runs only on the first call, because a
// function-local static is initialized once, and the reference stays valid until the program ends.
const registros::Registro& registro() {
    static const registros::Registro r = [] {
        registros::Textos t;
        t.tituloNovo = QStringLiteral("Inclusão de Novos Prestadores de Serviço");
        t.tituloAlterar = QStringLiteral("Alteração de um Prestador de Serviços");
        t.tituloExcluir = QStringLiteral("Exclusão de um Prestador de Serviços");
        t.tituloConsultar = QStringLiteral("Consulta de um Prestador de Serviços");
        // The chained assignment gives the list window and the search window the same title.
        t.tituloLista = t.tituloBusca = QStringLiteral("Manutenção de Prestadores de Serviço");
        // The placeholders are left for the caller to fill. By their wording, %1 is the code typed
        // and, in cadastradoNovoCodigo, %2 is the code generated in its place.
        t.codigoEmUso = QStringLiteral(
            "O código %1 já está sendo utilizado para outro prestador de serviço, tente outro "
            "código.");
        t.cadastradoNovoCodigo = QStringLiteral(
            "Prestador de serviço cadastrado com sucesso, o código %1 que foi digitado já estava "
            "sendo utilizado por outro prestador de serviço, o sistema gerou automaticamente um "
            "novo "
            "código para o prestador de serviço cadastrado, o código %2.");
        t.cadastrado = QStringLiteral("Prestador de serviço cadastrado com sucesso.");
        t.alterado = QStringLiteral("Prestador de serviço alterado com sucesso.");
        t.excluido = QStringLiteral("Prestador de serviço excluído com sucesso.");
        t.falhaInclusao = QStringLiteral(
            "Não consegui fazer a inclusão do novo prestador de serviço, tente novamente, caso o "
            "problema persista entre em contato com o suporte técnico.");
        t.falhaAlteracao = QStringLiteral(
            "Não consegui fazer a alteração do prestador de serviço, tente novamente, caso o "
            "problema persista entre em contato com o suporte técnico.");
        t.falhaExclusao = QStringLiteral(
            "Não consegui fazer a exclusão do prestador de serviço, tente novamente, caso o "
            "problema "
            "persista entre em contato com o suporte técnico.");
        t.exclusaoRecusada = QStringLiteral(
            "O prestador de serviço não pode ser excluído pois está vinculado a um ou mais "
            "lançamentos de serviços.");
        t.naoEncontrado = QStringLiteral(
            "O prestador de serviço não foi encontrado, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.selecioneAlterar =
            QStringLiteral("É necessário selecionar o prestador de serviço que deseja alterar.");
        t.selecioneConsultar =
            QStringLiteral("É necessário selecionar o prestador de serviço que deseja consultar.");
        t.selecioneExcluir =
            QStringLiteral("É necessário selecionar o prestador de serviço que deseja excluir.");
        t.mostrarInativos = QStringLiteral("Mostrar Prestadores de Serviço Inativos");

        // registroDePessoa builds the register for the prestadores table. The third argument
        // selects the service entries whose idprestador equals :id, which is the link the
        // exclusaoRecusada message speaks of.
        registros::Registro r = registros::registroDePessoa(
            QStringLiteral("prestadores"), t,
            QStringLiteral("SELECT idprestador FROM servicosobras WHERE idprestador=:id"));
        // These names are assigned after registroDePessoa returns, so they take precedence over
        // any the helper set.
        r.nomeGradeLista = QStringLiteral("dbGridPrestadores");
        r.nomeGradeBusca = QStringLiteral("dbGridBuscaPrestadores");
        r.nomeMostrarInativos = QStringLiteral("cbMostrarI");
        return r;
    }();
    return r;
}

// Passes the shared description to the base, so every TdmPrestadores works from the same texts and
// SQL.
TdmPrestadores::TdmPrestadores(db::Connection& connection)
    : TdmRegistro(connection, prestadores::registro()) {
    setObjectName(QStringLiteral("TdmPrestadores"));
}

TfDadosPrestadores::TfDadosPrestadores(TdmPrestadores& dm, QWidget* parent)
    : TfDadosRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfDadosPrestadores"));
}

// Takes the editor as well as the data module. Both must outlive this window, since they are
// passed by reference.
TfManutPrestadores::TfManutPrestadores(TdmPrestadores& dm, TfDadosPrestadores& editor,
                                       QWidget* parent)
    : TfManutRegistro(dm, editor, parent) {
    setObjectName(QStringLiteral("TfManutPrestadores"));
}

TfBuscaPrestadores::TfBuscaPrestadores(TdmPrestadores& dm, QWidget* parent)
    : TfBuscaRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfBuscaPrestadores"));
}

}  // namespace prestadores
