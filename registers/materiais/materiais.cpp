/*
 * Describes the materials register and adapts the shared screens to it: material codes are typed
 * by the user, never generated. registro() builds the description once from the shared catalogue
 * builder, with the materials texts and a statement over the works' material entries. TdmMateriais
 * adds a query for the code inserted last, which TfDadosMateriais shows as a hint under the
 * fields. When saving, the editor refuses a code held by another material and stops the save
 * silently instead of replacing the code.
 */
#include "registers/materiais/materiais.h"

#include "registers/common/catalogo.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "ui/silentabort.h"

namespace materiais {

// The static local is built on the first call only; every caller shares the same description.
const registros::Registro& registro() {
    static const registros::Registro r = [] {
        registros::Textos t;
        t.tituloNovo = QStringLiteral("Inclusão de Novos Materiais");
        t.tituloAlterar = QStringLiteral("Alteração de um Material");
        t.tituloExcluir = QStringLiteral("Exclusão de um Material");
        t.tituloConsultar = QStringLiteral("Consulta de um Material");
        t.tituloLista = QStringLiteral("Manutenção de Materiais");
        t.tituloBusca = QStringLiteral("Busca de Materiais");
        t.nomeVazio = QStringLiteral(
            "O campo da descrição do material precisa ser preenchido, preencha o campo da "
            "descrição "
            "do material e tente novamente.");
        t.codigoEmUso = QStringLiteral(
            "O código %1 já está sendo utilizado para outro material, tente outro código.");
        t.cadastrado = QStringLiteral("Material cadastrado com sucesso.");
        t.alterado = QStringLiteral("Material alterado com sucesso.");
        t.excluido = QStringLiteral("Material excluído com sucesso.");
        t.falhaInclusao = QStringLiteral(
            "Não consegui fazer a inclusão do novo material, tente novamente, caso o problema "
            "persista entre em contato com o suporte técnico.");
        t.falhaAlteracao = QStringLiteral(
            "Não consegui fazer a alteração do material, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.falhaExclusao = QStringLiteral(
            "Não consegui fazer a exclusão do material, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico.");
        t.exclusaoRecusada = QStringLiteral(
            "O material não pode ser excluído pois está vinculado a um ou mais lançamentos de "
            "obras.");
        t.naoEncontrado = QStringLiteral(
            "O material não foi encontrado, tente novamente, caso o problema persista entre em "
            "contato com o suporte técnico.");
        t.selecioneAlterar =
            QStringLiteral("É necessário selecionar o material que deseja alterar.");
        t.selecioneConsultar =
            QStringLiteral("É necessário selecionar o material que deseja consultar.");
        t.selecioneExcluir =
            QStringLiteral("É necessário selecionar o material que deseja excluir.");
        t.mostrarInativos = QStringLiteral("Mostrar Materiais Inativos");

        // The last argument selects the work entries whose idmaterial is the material `:id`, the
        // link that the exclusaoRecusada text names when a deletion is refused.
        registros::Registro r = registros::registroDeCatalogo(
            QStringLiteral("materiais"), registros::RegraCodigo::Material, t,
            QStringLiteral("SELECT idmaterial FROM materiaisobras WHERE idmaterial=:id"));
        r.nomeGradeLista = QStringLiteral("dbGridMateriais");
        r.nomeGradeBusca = QStringLiteral("dbGridBuscaMateriais");
        r.nomeMostrarInativos = QStringLiteral("cbMostrarI");
        return r;
    }();
    return r;
}

TdmMateriais::TdmMateriais(db::Connection& connection)
    : TdmRegistro(connection, materiais::registro()) {
    setObjectName(QStringLiteral("TdmMateriais"));
}

// FIRST 1 with ORDER BY id DESC reads the code of the row with the highest id; an empty table
// gives an empty string.
QString TdmMateriais::ultimoCodigo() {
    const db::RowSet r = sqlq.connection().query(
        QStringLiteral("SELECT FIRST 1 codigo FROM materiais ORDER BY id DESC"));
    return r.isEmpty() ? QString() : r.text(0, 0);
}

TfDadosMateriais::TfDadosMateriais(TdmMateriais& dm, QWidget* parent)
    : TfDadosRegistro(dm, parent), dmMateriais_(dm) {
    setObjectName(QStringLiteral("TfDadosMateriais"));
    lbUltimoCodigo = new ui::TLabelK(QString(), this);
    lbUltimoCodigo->setObjectName(QStringLiteral("lbUltimoCodigo"));
    lbUltimoCodigo->setAutoFillBackground(false);
    adicionaRodape(lbUltimoCodigo);
}

// With no materials the hint is emptied instead of showing the prefix alone.
void TfDadosMateriais::UltimoCodigo() {
    const QString ultimo = dmMateriais_.ultimoCodigo();
    lbUltimoCodigo->setText(
        ultimo.isEmpty() ? QString() : QStringLiteral("O último código cadastrado é:") + ultimo);
}

// Proposes nothing: the code field is emptied for the user and only the last-code hint is
// refreshed.
void TfDadosMateriais::NovoCodigo() {
    edCodigo->clear();
    UltimoCodigo();
}

// codigoDeOutro first puts the code into its stored form, so the message quotes the code as
// stored. A free code passes; a taken one shows the message, refreshes the hint, empties the field
// and returns the focus to it.
bool TfDadosMateriais::ChecaCodigo() {
    if (!codigoDeOutro())
        return true;
    ui::informacao(registro().textos.codigoEmUso.arg(edCodigo->text()));
    UltimoCodigo();
    edCodigo->clear();
    edCodigo->setFocus();
    return false;
}

// The hint of the previous showing is cleared before the shared showing logic runs.
void TfDadosMateriais::FormShow() {
    lbUltimoCodigo->clear();
    TfDadosRegistro::FormShow();
}

// Unlike the shared step, a taken code is never replaced: the save stops through ui::Abort after
// ChecaCodigo has already told the user.
void TfDadosMateriais::preparaCodigo() {
    if (!ChecaCodigo())
        ui::Abort();
}

TfManutMateriais::TfManutMateriais(TdmMateriais& dm, TfDadosMateriais& editor, QWidget* parent)
    : TfManutRegistro(dm, editor, parent) {
    setObjectName(QStringLiteral("TfManutMateriais"));
}

TfBuscaMateriais::TfBuscaMateriais(TdmMateriais& dm, QWidget* parent)
    : TfBuscaRegistro(dm, parent) {
    setObjectName(QStringLiteral("TfBuscaMateriais"));
}

}  // namespace materiais
