/*
 * Builds the description of the services catalogue and the four classes that use it. registro()
 * fills it once with titles, messages, a six-digit code rule, a value-column title and a query
 * over service entries. The data module takes that description at construction. The editor, list
 * and search screens take the data module by reference, and the list screen also takes the editor,
 * so the data module must exist before them and outlive them. Apart from that, the constructors
 * only set each object's Qt name.
 */
#include "registers/servicos/servicos.h"

#include "registers/common/catalogo.h"

namespace servicos {

const registros::Registro& registro() {
    // Initialized on the first call only. Later calls, including those from every TdmServicos
    // constructor, get a reference to this same object.
    static const registros::Registro r = [] {
        registros::Textos t;
        t.tituloNovo = QStringLiteral("Inclusão de Novos Serviços");
        t.tituloAlterar = QStringLiteral("Alteração de um Serviço");
        t.tituloExcluir = QStringLiteral("Exclusão de um Serviço");
        t.tituloConsultar = QStringLiteral("Consulta de um Serviço");
        t.tituloLista = QStringLiteral("Manutenção de Serviços");
        // The list window and the search window get different titles here, whereas the providers'
        // register uses one title for both.
        t.tituloBusca = QStringLiteral("Busca de Serviços");
        // nomeVazio is a text the providers' register leaves unset. It reports an empty service
        // description.
        t.nomeVazio = QStringLiteral(
            "O campo da descrição do serviço precisa ser preenchido, preencha o campo da descrição "
            "do serviço e tente novamente.");
        t.codigoEmUso = QStringLiteral(
            "O código %1 já está sendo utilizado para outro serviço, tente outro código.");
        t.cadastradoNovoCodigo = QStringLiteral(
            "Serviço cadastrado com sucesso, o código %1 que foi digitado já estava sendo "
            "utilizado "
            "por outro serviço, o sistema gerou automaticamente um novo código para o serviço "
            "cadastrado, o código %2.");
        t.cadastrado = QStringLiteral("Serviço cadastrado com sucesso.");
        t.alterado = QStringLiteral("Serviço alterado com sucesso.");
        t.excluido = QStringLiteral("Serviço excluído com sucesso.");
        t.falhaInclusao = QStringLiteral(
            "Não consegui fazer a inclusão do novo serviço, tente novamente, caso o problema "
            "persista entre em contato com o suporte técnico.");
        t.falhaAlteracao = QStringLiteral(
            "Não consegui fazer a alteração do serviço, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.falhaExclusao = QStringLiteral(
            "Não consegui fazer a exclusão do serviço, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.exclusaoRecusada = QStringLiteral(
            "O serviço não pode ser excluído pois está vinculado a um ou mais lançamentos de "
            "serviços em obra.");
        t.naoEncontrado = QStringLiteral(
            "O servico não foi encontrado, tente novamente, caso o problema persista entre em "
            "contato com o suporte técnico.");
        t.selecioneAlterar =
            QStringLiteral("É necessário selecionar o serviço que deseja alterar.");
        t.selecioneConsultar =
            QStringLiteral("É necessário selecionar o serviço que deseja consultar.");
        t.selecioneExcluir =
            QStringLiteral("É necessário selecionar o serviço que deseja excluir.");
        t.mostrarInativos = QStringLiteral("Mostrar Serviços Inativos");
        // Labels the catalogue's value as a unit value.
        t.tituloValor = QStringLiteral("Valor Unitário");

        // registroDeCatalogo takes a code rule, here SeisDigitos, before the texts. The query
        // selects the service entries whose idservico equals :id, which is the link the
        // exclusaoRecusada message speaks of.
        registros::Registro r = registros::registroDeCatalogo(
            QStringLiteral("servicos"), registros::RegraCodigo::SeisDigitos, t,
            QStringLiteral("SELECT idservico FROM servicosobras WHERE idservico=:id"));
        // Assigned after the helper returns, so they take precedence over any names it set.
        r.nomeGradeLista = QStringLiteral("dbGridServicos");
        r.nomeGradeBusca = QStringLiteral("dbGridBuscaServicos");
        r.nomeMostrarInativos = QStringLiteral("cbMostrarI");
        return r;
    }();
    return r;
}

// Hands the one shared description to the base. The alias members declared in the header refer to
// the base's query and data set.
TdmServicos::TdmServicos(db::Connection& connection)
    : TdmRegistro(connection, servicos::registro()) {
    setObjectName(QStringLiteral("TdmServicos"));
}

TfDadosServicos::TfDadosServicos(TdmServicos& dm, QWidget* parent) : TfDadosRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfDadosServicos"));
}

// Takes the editor as well as the data module. Both must outlive this window, since they are
// passed by reference.
TfManutServicos::TfManutServicos(TdmServicos& dm, TfDadosServicos& editor, QWidget* parent)
    : TfManutRegistro(dm, editor, parent) {
    setObjectName(QStringLiteral("TfManutServicos"));
}

TfBuscaServicos::TfBuscaServicos(TdmServicos& dm, QWidget* parent) : TfBuscaRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfBuscaServicos"));
}

}  // namespace servicos
