/*
 * Describes the works register and its editor, which ties each work to a client. registro() builds
 * the description once: six-digit codes, a list joined with the clients, deletion of the work's
 * dependent rows first, and the layout of the fields. TdmObras adds two client queries on the
 * shared `sqlq`. TfDadosObras links a CampoCodigo to the client code and name fields, with buttons
 * for a new client and a client lookup. It fills those fields from idcli on loading, checks the
 * client before the code when saving, and passes its id as idcli; a ConsultarFora opening reads
 * the record `auxId` instead of the list's current row.
 */
#include "registers/obras/obras.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "registers/clientes/clientes.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "ui/silentabort.h"

namespace obras {

const registros::Registro& registro() {
    static const registros::Registro r = [] {
        registros::Registro r;
        // Codes follow the six-digit rule.
        r.regra = registros::RegraCodigo::SeisDigitos;
        registros::Textos& t = r.textos;
        t.tituloNovo = QStringLiteral("Inclusão de Novas Obras");
        t.tituloAlterar = QStringLiteral("Alteração de uma Obra");
        t.tituloExcluir = QStringLiteral("Exclusão de uma Obra");
        t.tituloConsultar = QStringLiteral("Consulta de uma Obra");
        t.tituloLista = QStringLiteral("Manutenção de Obras");
        t.tituloBusca = QStringLiteral("Busca de Obras");
        t.codigoVazio = QStringLiteral(
            "O campo do código precisa ser preenchido, preencha o campo do código e tente "
            "novamente.");
        t.nomeVazio = QStringLiteral(
            "O campo do nome precisa ser preenchido, preencha o campo do nome e tente novamente.");
        t.codigoEmUso = QStringLiteral(
            "O código %1 já está sendo utilizado para outra obra, tente outro código.");
        t.cadastradoNovoCodigo = QStringLiteral(
            "Obra cadastrada com sucesso, o código %1 que foi digitado já estava sendo utilizado "
            "por outra obra, o sistema gerou automaticamente um novo código para a obra "
            "cadastrado, o código %2.");
        t.cadastrado = QStringLiteral("Obra cadastrada com sucesso.");
        t.alterado = QStringLiteral("Obra alterada com sucesso.");
        t.excluido = QStringLiteral("Obra excluída com sucesso.");
        t.falhaInclusao = QStringLiteral(
            "Não consegui fazer a inclusão da nova obra, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.falhaAlteracao = QStringLiteral(
            "Não consegui fazer a alteração da obra, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.falhaExclusao = QStringLiteral(
            "Não consegui fazer a exclusão da obra, tente novamente, caso o problema persista "
            "entre "
            "em contato com o suporte técnico.");
        t.naoEncontrado = QStringLiteral(
            "A obra não foi encontrada, tente novamente, caso o problema persista entre em contato "
            "com o suporte técnico.");
        t.selecioneAlterar = QStringLiteral("É necessário selecionar a obra que deseja alterar.");
        t.selecioneConsultar =
            QStringLiteral("É necessário selecionar a obra que deseja consultar.");
        t.selecioneExcluir = QStringLiteral("É necessário selecionar a obra que deseja excluir.");

        // Starts from the table's default statements, then joins the clients so each list row
        // carries the client's code and name as codcli and nomecli, which the grid columns CODCLI
        // and NOMECLI show; the "o." alias qualifies the work's own columns in the join.
        registros::Sql& s = r.sql = registros::sqlDaTabela(QStringLiteral("obras"));
        // The list shows each work with its client.
        s.tabela = QStringLiteral("obras o LEFT OUTER JOIN clientes c ON (o.idcli=c.id)");
        s.alias = QStringLiteral("o.");
        s.colunasLista = QStringLiteral(
            "o.id, o.codigo, o.nome, o.responsavel, o.fone, c.codigo AS codcli, c.nome AS nomecli");
        // Every parameter here is filled by valores(); idcli is the one the override adds.
        s.insere = QStringLiteral(
            "INSERT INTO obras (idcli, codigo, nome, ender, numero, bairro, cidade, uf, cep,\n"
            "comple, fone, responsavel, obs, orcamento, taxaadm) VALUES (\n"
            ":idcli, :codigo, :nome, :ender, :numero, :bairro, :cidade, :uf, :cep,\n"
            ":comple, :fone, :responsavel, :obs, :orcamento, :taxaadm)");
        // The rdb$record_version condition makes the update match no row when the record changed
        // after it was read, so the version kept at loading must still be current.
        s.altera = QStringLiteral(
            "UPDATE obras set idcli=:idcli, codigo=:codigo, nome=:nome, ender=:ender,\n"
            "numero=:numero, bairro=:bairro, cidade=:cidade, uf=:uf, cep=:cep, comple=:comple,\n"
            "fone=:fone, responsavel=:responsavel, obs=:obs, orcamento=:orcamento,\n"
            "taxaadm=:taxaadm WHERE id=:id AND rdb$record_version = :versao");
        // Never refused: the work's entries and the client's payments go with it, in the same
        // transaction, before it (the database holds them to their work).
        s.exclui = QStringList{QStringLiteral("DELETE FROM materiaisobras WHERE idobra=:id"),
                               QStringLiteral("DELETE FROM servicosobras WHERE idobra=:id"),
                               QStringLiteral("DELETE FROM pagamentos WHERE idobra=:id")} +
                   s.exclui;

        using T = registros::TipoCampo;
        // Each field gives its control, column, label, length, type, then form row, start column
        // and span on the 12-column grid. Row 0: the code takes columns 0 and 1, the name 2 to 11.
        // Row 3: district 0 to 3, city 4 to 7, UF 8, CEP 9 to 11.
        r.campos = {
            {"edCodigo", "codigo", "Código", 6, T::Codigo, 0, 0, 2},
            {"edNome", "nome", "Nome", 50, T::Texto, 0, 2, 10},
            {"edCodCli", "codcli", "Cód.Cliente", 6, T::Texto, 1, 0, 2},
            {"edNomeCli", "nomecli", "Nome do Cliente", 50, T::Texto, 1, 4, 8, true},
            {"edEnder", "ender", "Endereço", 40, T::Texto, 2, 0, 6},
            {"edNumero", "numero", "Número", 10, T::Texto, 2, 6, 2},
            {"edComple", "comple", "Complemento", 25, T::Texto, 2, 8, 4},
            {"edBairro", "bairro", "Bairro", 25, T::Texto, 3, 0, 4},
            {"edCidade", "cidade", "Cidade", 25, T::Texto, 3, 4, 4},
            {"edUF", "uf", "UF", 2, T::Texto, 3, 8, 1},
            {"edCEP", "cep", "CEP", 10, T::Texto, 3, 9, 3},
            {"edFone", "fone", "Telefone", 15, T::Texto, 4, 0, 3},
            {"edResponsavel", "responsavel", "Responsável", 50, T::Texto, 4, 3, 9},
            {"edObs", "obs", "Obervações", 1000, T::Memo, 5, 0, 12},
            // The budget planned for the work (none until one is given) and the administration
            // fee charged on its costs.
            {"edOrcamento", "orcamento", "Orçamento Previsto", 23, T::Moeda, 6, 0, 3, false, true},
            {"edTaxaAdm", "taxaadm", "Taxa de Administração", 8, T::Percentual, 6, 3, 3},
        };
        r.campoNome = QStringLiteral("edNome");
        // Two modes, by code and by name; the list opens in the name mode.
        r.modos = {
            {registros::Ordem::Codigo, "rbCodigo", "Código", "Código:", {}},
            {registros::Ordem::Nome, "rbNome", "Nome", "Nome:", {}},
        };
        r.modoInicial = registros::Ordem::Nome;
        // Grid columns by result field, title and width; CODCLI and NOMECLI are the join's
        // aliases.
        r.grade = {
            {"CODIGO", "Código", 6},
            {"NOME", "Nome da Obra", 32},
            {"CODCLI", "Cód.Cli.", 6},
            {"NOMECLI", "Nome do Cliente", 28},
            {"RESPONSAVEL", "Responsável", 22},
            {"FONE", "Telefone", 15},
        };
        r.nomeGradeLista = QStringLiteral("dbGridObras");
        r.nomeGradeBusca = QStringLiteral("dbGridBuscaObras");
        return r;
    }();
    return r;
}

TdmObras::TdmObras(db::Connection& connection) : TdmRegistro(connection, obras::registro()) {
    setObjectName(QStringLiteral("TdmObras"));
}

// Replaces the shared query's statement with a lookup by client code; no row gives nullopt,
// otherwise the pick is built from the first row's id, ai and nome.
std::optional<registros::Escolha> TdmObras::cliente(const QString& codigo) {
    sqlq.setSql(QStringLiteral("SELECT id, ai, nome FROM clientes WHERE codigo=:codigo"));
    sqlq.setParam(QStringLiteral("codigo"), codigo);
    sqlq.open();
    if (sqlq.isEmpty())
        return std::nullopt;
    return registros::escolhaDe(sqlq.rows(), 0);
}

// Reads only the code and name, which is all the loading needs; it also reuses and replaces
// `sqlq`.
std::optional<registros::Escolha> TdmObras::clientePorId(qint64 id) {
    sqlq.setSql(QStringLiteral("SELECT codigo, nome FROM clientes WHERE id=:id"));
    sqlq.setParam(QStringLiteral("id"), id);
    sqlq.open();
    if (sqlq.isEmpty())
        return std::nullopt;
    return registros::escolhaDe(sqlq.rows(), 0);
}

// The lookup lambda holds `dm` by reference, so the data module must outlive this editor.
TfDadosObras::TfDadosObras(TdmObras& dm, clientes::TfBuscaClientes& buscaClientes,
                           clientes::TfDadosCli& dadosCli, QWidget* parent)
    : TfDadosRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfDadosObras"));
    edCodCli = edit(QStringLiteral("edCodCli"));
    edNomeCli = edit(QStringLiteral("edNomeCli"));
    registros::RegrasDoCampo regras;
    regras.busca = [&dm](const QString& codigo) { return dm.cliente(codigo); };
    regras.naoEncontrado = QStringLiteral(
        "Não existe nenhum cliente cadastrado com esse código, tente outro código, faça a busca "
        "ou cadastre um novo cliente.");
    regras.inativo =
        QStringLiteral("Cliente inativo, um cliente inativo não pode ser vinculado a um obra.");
    // When saving, only the client's existence counts: its activity was tested on leaving.
    regras.naoEncontradoAoGravar = QStringLiteral(
        "Não foi possível encontrar o cliente de código %1 no cadastro, corrija o código do "
        "cliente e tente novamente.");
    // The client field fills edNomeCli with the found client's description.
    cliente = new registros::CampoCodigo(edCodCli, regras, this);
    cliente->setObjectName(QStringLiteral("cliente"));
    cliente->mostra(edNomeCli, registros::CampoCodigo::Parte::Descricao);
    connect(edCodCli, &ui::TEditK::exited, this, [this] { edCodCliExit(); });
    // The new-client button opens the client editor in NovoFora, where a new client does not
    // refresh the client list.
    btnNCli = cliente->ligaNovo(dadosCli, registros::Operacao::NovoFora, QStringLiteral("btnNCli"),
                                QStringLiteral("Cadastra um novo cliente"));
    // The client lookup delivers its choice to the screen registered under Destino::Obras.
    btnBCli =
        cliente->ligaBusca(buscaClientes, registros::Destino::Obras, QStringLiteral("btnBCli"),
                           QStringLiteral("Faz a busca de um cliente já cadastrado."), true);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNCli);
    botoes->addWidget(btnBCli);
    botoes->addStretch();
    // Grid row 3 is the control row of form row 1 (2·1+1): the client code takes columns 0 and 1,
    // these buttons 2 and 3, and the client name 4 to 11.
    grade()->addLayout(botoes, 3, 2, 1, 2);  // beside the client code
    // After the client code, Tab visits the two client buttons, then the address.
    ui::ordemDeTab({edCodCli, btnNCli, btnBCli, edit(QStringLiteral("edEnder"))});
}

// ConsultarFora becomes Consultar before the shared showing runs, and `fora_` remembers it for
// idParaMostrar; the stored client id is reset on each showing. The client buttons are disabled in
// the read-only modes.
void TfDadosObras::FormShow() {
    fora_ = operacao == registros::Operacao::ConsultarFora;
    if (fora_)
        operacao = registros::Operacao::Consultar;
    idCliente_ = 0;
    TfDadosRegistro::FormShow();
    const bool leitura =
        operacao == registros::Operacao::Consultar || operacao == registros::Operacao::Excluir;
    btnNCli->setEnabled(!leitura);
    btnBCli->setEnabled(!leitura);
}

// Opened from another screen, the record is the one the opener put in `auxId`, not the list's
// current row.
qint64 TfDadosObras::idParaMostrar() const {
    return fora_ ? auxId : TfDadosRegistro::idParaMostrar();
}

// After the shared loading, an idcli of 0 or less leaves the client fields as loaded; a client
// that is not found leaves them too.
void TfDadosObras::carrega(const db::RowSet& row) {
    TfDadosRegistro::carrega(row);
    const qint64 idcli = row.integer(0, row.requireColumn(QStringLiteral("idcli")));
    if (idcli <= 0)
        return;
    // The load statement's row is not read again: the working query may replace it.
    if (const auto c = static_cast<TdmObras&>(dm()).clientePorId(idcli)) {
        edCodCli->setText(c->codigo);
        edNomeCli->setText(c->descricao);
    }
}

// The client is checked before the code step; when confere gives no client, the work is saved with
// idcli 0.
void TfDadosObras::preparaCodigo() {
    const auto c = cliente->confere();  // the client first
    idCliente_ = c ? c->id : 0;
    TfDadosRegistro::preparaCodigo();
}

// Adds the client id found in preparaCodigo as the idcli parameter of the insert and update.
db::Params TfDadosObras::valores() const {
    db::Params p = TfDadosRegistro::valores();
    p.emplace_back(QStringLiteral("idcli"), idCliente_);
    return p;
}

// Both client buttons only delegate to the client field, which opens the lookup or the new-client
// editor.
void TfDadosObras::btnBCliClick() {
    cliente->abreBusca();
}

void TfDadosObras::btnNCliClick() {
    cliente->abreNovo();
}

TfManutObras::TfManutObras(TdmObras& dm, TfDadosObras& editor, QWidget* parent)
    : TfManutRegistro(dm, editor, parent) {
    setObjectName(QStringLiteral("TfManutObras"));
}

TfBuscaObras::TfBuscaObras(TdmObras& dm, QWidget* parent) : TfBuscaRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfBuscaObras"));
}

}  // namespace obras
