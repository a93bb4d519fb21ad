/*
 * Builds the description shared by the person registers on top of their table's base statements:
 * list columns, insert and update statements, editor fields, search modes and grid. The caller
 * gives the table, its texts and its in-use query. The code rule is fixed at six digits, and the
 * two empty-field texts replace whatever the caller's texts held.
 */
#include "registers/common/pessoa.h"

namespace registros {

Registro registroDePessoa(const QString& tabela, const Textos& textos, const QString& emUso) {
    Registro r;
    r.regra = RegraCodigo::SeisDigitos;
    r.textos = textos;
    // Set after the copy of `textos`, so these two always override the caller's values.
    r.textos.codigoVazio = QStringLiteral(
        "O campo do código precisa ser preenchido, preencha o campo do código e tente novamente.");
    r.textos.nomeVazio = QStringLiteral(
        "O campo do nome/razão social precisa ser preenchido, preencha o campo do nome/razão "
        "social "
        "e tente novamente.");

    // `s` is a reference to r.sql, so each assignment below lands in the returned description. The
    // shared load, highest-code, code-check and delete statements come from sqlDaTabela.
    Sql& s = r.sql = sqlDaTabela(tabela);
    s.colunasLista = QStringLiteral("id, codigo, nome, fanta, cnpj, fone1, fone2, fone3, ai");
    // Each :name matches a field's column below, because the editor names each value after its
    // column. The lines are joined with newlines, which also separate the tokens at each break.
    s.insere =
        QStringList(
            {
                QStringLiteral(
                    "INSERT INTO %1 (codigo, nome, fanta, ender, numero, dcad, uf, cep, fone1,")
                    .arg(tabela),
                QStringLiteral(
                    "fone2, fone3, cnpj, insc, contato, fax, comple, bairro, email, celular,"),
                QStringLiteral("obs, cid, ai, mi) VALUES ("),
                QStringLiteral(
                    ":codigo, :nome, :fanta, :ender, :numero, :dcad, :uf, :cep, :fone1,"),
                QStringLiteral(":fone2, :fone3, :cnpj, :insc, :contato, :fax, :comple, :bairro, "
                               ":email, :celular,"),
                QStringLiteral(":obs, :cid, :ai, :mi)"),
            })
            .join(u'\n');
    // The condition on rdb$record_version makes the update change nothing once another station has
    // altered the row since it was read. It needs the id and versao parameters the editor appends
    // to the field values.
    s.altera =
        QStringList(
            {
                QStringLiteral(
                    "UPDATE %1 set codigo=:codigo, nome=:nome, fanta=:fanta, ender=:ender,")
                    .arg(tabela),
                QStringLiteral("numero=:numero, dcad=:dcad, uf=:uf, cep=:cep, fone1=:fone1,"),
                QStringLiteral("fone2=:fone2, fone3=:fone3, cnpj=:cnpj, insc=:insc, "
                               "contato=:contato, fax=:fax,"),
                QStringLiteral("comple=:comple, bairro=:bairro, email=:email, celular=:celular,"),
                QStringLiteral("obs=:obs, cid=:cid, ai=:ai, mi=:mi WHERE id=:id AND "
                               "rdb$record_version = :versao"),
            })
            .join(u'\n');
    s.emUso = emUso;

    // The form, row by row on a grid of 12 columns; the order is the tab order.
    using T = TipoCampo;
    // Each row gives control, column, label, maximum length, type, grid row, first grid column and
    // width. The widths on each row add up to the 12 columns, e.g. row 0 has 2 + 7 + 3 and row 3
    // has 4 + 4 + 1 + 3.
    r.campos = {
        {"edCodigo", "codigo", "Código", 6, T::Codigo, 0, 0, 2},
        {"edNome", "nome", "Nome/Razão Social", 50, T::Texto, 0, 2, 7},
        {"edDCad", "dcad", "Data do Cadastramento", 10, T::Data, 0, 9, 3},
        {"edFanta", "fanta", "Apelido/Nome Fantasia", 50, T::Texto, 1, 0, 6},
        {"edCNPJ", "cnpj", "CPF/CNPJ", 18, T::Texto, 1, 6, 3},
        {"edInsc", "insc", "RG/Insc.Estadual", 20, T::Texto, 1, 9, 3},
        {"edEnder", "ender", "Endereço", 40, T::Texto, 2, 0, 6},
        {"edNumero", "numero", "Número", 10, T::Texto, 2, 6, 2},
        {"edComple", "comple", "Complemento", 25, T::Texto, 2, 8, 4},
        {"edBairro", "bairro", "Bairro", 25, T::Texto, 3, 0, 4},
        {"edCid", "cid", "Cidade", 25, T::Texto, 3, 4, 4},
        {"edUF", "uf", "UF", 2, T::Texto, 3, 8, 1},
        {"edCEP", "cep", "CEP", 10, T::Texto, 3, 9, 3},
        {"edFone1", "fone1", "Telefone 1", 15, T::Texto, 4, 0, 3},
        {"edFone2", "fone2", "Telefone 2", 15, T::Texto, 4, 3, 3},
        {"edFone3", "fone3", "Telefone 3", 15, T::Texto, 4, 6, 3},
        {"edContato", "contato", "Contato", 20, T::Texto, 4, 9, 3},
        {"edFAX", "fax", "FAX", 15, T::Texto, 5, 0, 3},
        {"edCelular", "celular", "Celular", 15, T::Texto, 5, 3, 3},
        {"edEmail", "email", "Email", 80, T::Texto, 5, 6, 6},
        {"edObs", "obs", "Obervações", 1000, T::Memo, 6, 0, 12},
        {"cbAI", "ai", "Ativo/Inativo", 0, T::Ativo, 7, 0, 3},
        {"edMI", "mi", "Motivo da Inatividade", 50, T::Motivo, 7, 3, 9},
    };
    // The editor refuses to save while this control's trimmed text is empty.
    r.campoNome = QStringLiteral("edNome");

    const QString dicaChave = QStringLiteral(
        "A opção de filtro por palavra chave faz a busca por qualquer parte do nome/r.social ou "
        "qualquer parte do apelido/n.fantasia");
    // Only the key-word mode carries a tooltip; the other modes pass an empty one.
    r.modos = {
        {Ordem::Codigo, "rbCodigo", "Código", "Código:", {}},
        {Ordem::Nome, "rbNome", "Nome/R.Social", "Nome/R.Social:", {}},
        {Ordem::Fantasia, "rbFanta", "Apelido/N.Fantasia", "Apelido/N.Fantasia:", {}},
        {Ordem::Cnpj, "rbCNPJ", "CPF/CNPJ", "CPF/CNPJ:", {}},
        {Ordem::Chave, "rbChave", "Palavra Chave", "Palavra Chave:", dicaChave},
    };
    r.modoInicial = Ordem::Nome;
    // A key word such as "SILVA" finds a record holding it anywhere in the name or anywhere in the
    // trade name, and the results are ordered by name.
    r.colunasChave = {QStringLiteral("nome"), QStringLiteral("fanta")};
    r.ordemChave = QStringLiteral("nome");
    // The grid shows seven of the listed columns; id and ai are selected by colunasLista but get
    // no grid column here.
    r.grade = {
        {"CODIGO", "Código", 6},
        {"NOME", "Nome/R.Social", 32},
        {"FANTA", "Apelido/Nome Fantasia", 22},
        {"CNPJ", "CPF/CNPJ", 20},
        {"FONE1", "Telefone 1", 17},
        {"FONE2", "Telefone 2", 17},
        {"FONE3", "Telefone 3", 17},
    };
    return r;
}

}  // namespace registros
