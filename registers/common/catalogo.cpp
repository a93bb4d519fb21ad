/*
 * Builds the shared description of a catalogue register from a table name, a code rule, texts and
 * a deletion check: its columns, SQL, form fields, search modes and grid. It also formats money
 * for the grid's value column.
 */
#include "registers/common/catalogo.h"

#include "db/numeric.h"
#include "ui/ptbr.h"

namespace registros {

QString textoMoeda(const QVariant& value) {
    // An invalid QVariant shows as empty text.
    if (!value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<db::Numeric>())
        return ptbr::formatCurrency(value.value<db::Numeric>());
    // Other numbers go through text. For example, 1234.5 becomes "1234.50", then "1234,50", which
    // is parsed as a decimal and formatted with two places. If that parse fails, the value's own
    // text is shown.
    const auto decimal =
        ptbr::parseDecimal(QString::number(value.toDouble(), 'f', 2).replace(u'.', u','));
    return decimal ? ptbr::formatCurrency(*decimal, 2) : value.toString();
}

Registro registroDeCatalogo(const QString& tabela, RegraCodigo regra, const Textos& textos,
                            const QString& emUso) {
    Registro r;
    r.regra = regra;
    r.textos = textos;
    // This text is set here whatever the caller's texts held.
    r.textos.codigoVazio = QStringLiteral(
        "O campo do código precisa ser preenchido, preencha o campo do código e tente novamente.");

    Sql& s = r.sql = sqlDaTabela(tabela);
    s.colunasLista = QStringLiteral("id, codigo, descricao, unidade, valor, ai");
    s.insere = QStringLiteral(
                   "INSERT INTO %1 (codigo, descricao, valor, unidade, obs, ai, mi)\n"
                   "VALUES (:codigo, :descricao, :valor, :unidade, :obs, :ai, :mi)")
                   .arg(tabela);
    // The update matches the row only while its record version still equals the one read into
    // :versao. A row changed in between is left untouched.
    s.altera = QStringLiteral(
                   "UPDATE %1 set codigo=:codigo, descricao=:descricao, valor=:valor, "
                   "unidade=:unidade,\nobs=:obs, ai=:ai, mi=:mi WHERE id=:id AND "
                   "rdb$record_version = :versao")
                   .arg(tabela);
    s.emUso = emUso;

    using T = TipoCampo;
    // Materials take codes of up to 15 characters and services take six digits. The same width
    // sizes both the code field and the grid column.
    const int larguraCodigo = regra == RegraCodigo::Material ? 15 : 6;
    // Each line of fields spans the twelve grid columns: 0+3, 3+7 and 10+2 on the first line, 0+3,
    // 3+3 and 6+6 on the second, and the notes alone across twelve on the third.
    r.campos = {
        {"edCodigo", "codigo", "Código", larguraCodigo, T::Codigo, 0, 0, 3},
        {"edDescricao", "descricao", "Descrição", 50, T::Texto, 0, 3, 7},
        {"edUnidade", "unidade", "Unidade", 3, T::Texto, 0, 10, 2},
        {"edValor", "valor", "Valor", 23, T::Moeda, 1, 0, 3},
        {"cbAI", "ai", "Ativo/Inativo", 0, T::Ativo, 1, 3, 3},
        {"edMI", "mi", "Motivo da Inatividade", 50, T::Motivo, 1, 6, 6},
        {"edObs", "obs", "Observações", 1000, T::Memo, 2, 0, 12},
    };
    r.campoNome = QStringLiteral("edDescricao");

    r.modos = {
        {Ordem::Codigo, "rbCodigo", "Código", "Código:", {}},
        {Ordem::Descricao, "rbDescricao", "Descrição", "Descrição:", {}},
        {Ordem::Chave, "rbChave", "Palavra Chave", "Palavra Chave:",
         QStringLiteral("A opção de filtro por palavra chave faz a busca por qualquer parte da "
                        "descrição do serviço")},
    };
    r.modoInicial = Ordem::Chave;
    r.colunasChave = {QStringLiteral("descricao")};
    r.ordemChave = QStringLiteral("descricao");
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    // Material codes are stored with blanks in front, so they are right-aligned to line up;
    // six-digit codes already have equal width.
    r.grade = {
        {"CODIGO", "Código", larguraCodigo, regra == RegraCodigo::Material ? direita : esquerda},
        {"DESCRICAO", "Descrição", 40},
        {"UNIDADE", "Unidade", 7},
        {"VALOR", textos.tituloValor.isEmpty() ? QStringLiteral("Valor") : textos.tituloValor, 14,
         direita, textoMoeda},
    };
    r.buscaMantemInativos = false;  // cleared at every showing of the lookup
    return r;
}

}  // namespace registros
