/*
 * Gives a code field its behaviour: it puts a typed code in its stored form, finds the record
 * through the rules' busca function, refuses unknown or inactive codes and fills the read-only
 * name fields. The screen calls sai when the field is left and confere when saving. Both go
 * through procura, which either returns a pick or ends the handler through recusa. The lookup and
 * new-record buttons open their screens modally, and a lookup hands its choice back through
 * recebeBusca.
 */
#include "registers/common/campocodigo.h"

#include "registers/common/tfdadosregistro.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "ui/silentabort.h"

namespace registros {

CampoCodigo::CampoCodigo(ui::TEditK* codigo, RegrasDoCampo regras, QObject* parent)
    : QObject(parent), edCodigo(codigo), regras_(std::move(regras)) {}

void CampoCodigo::mostra(ui::TEditK* campo, Parte parte) {
    // These fields are display-only, so they take no focus. Each is remembered with the part of
    // the pick it shows, in the order it was added.
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    nomes_.append({campo, parte});
}

ui::TBitBtnK* CampoCodigo::ligaBusca(TfBuscaRegistro& busca, Destino destino,
                                     const QString& nomeBotao, const QString& dica, bool trazNome) {
    trazNome_ = trazNome;
    // Registering this object with the lookup is what lets the lookup call recebeBusca back when a
    // record is chosen.
    busca.registraDestino(destino, this);
    btnBusca =
        ui::botaoDeFigura(edCodigo->parentWidget(), nomeBotao, dica, QStringLiteral("edit-find"),
                          QStringLiteral("?"), QColor(0x2a, 0x6f, 0xb0));
    busca_ = &busca;
    destino_ = destino;
    connect(btnBusca, &QPushButton::clicked, this, &CampoCodigo::abreBusca);
    return btnBusca;
}

ui::TBitBtnK* CampoCodigo::ligaNovo(TfDadosRegistro& editor, Operacao operacao,
                                    const QString& nomeBotao, const QString& dica) {
    btnNovo =
        ui::botaoDeFigura(edCodigo->parentWidget(), nomeBotao, dica, QStringLiteral("document-new"),
                          QStringLiteral("+"), QColor(0x4a, 0x8a, 0x3a));
    editor_ = &editor;
    operacaoNovo_ = operacao;
    connect(btnNovo, &QPushButton::clicked, this, &CampoCodigo::abreNovo);
    return btnNovo;
}

void CampoCodigo::abreBusca() {
    // The destination is set again on every click, so one lookup can serve several fields and each
    // field gets its own choice.
    busca_->destino = destino_;
    ui::showModal(*busca_);
}

void CampoCodigo::abreNovo() {
    editor_->operacao = operacaoNovo_;
    ui::showModal(*editor_);
}

std::optional<Escolha> CampoCodigo::sai() {
    // The names are cleared first, so an empty or refused code leaves them blank instead of
    // showing an earlier record.
    limpaNomes();
    if (edCodigo->text().trimmed().isEmpty())
        return std::nullopt;
    const Escolha e = procura(regras_.naoEncontrado, regras_.inativo);
    mostraEscolha(e);
    return e;
}

std::optional<Escolha> CampoCodigo::confere() {
    // Unlike sai, this clears and shows nothing. Only the refusal messages differ.
    const QString naoEncontrado = regras_.naoEncontradoAoGravar.isEmpty()
                                      ? regras_.naoEncontrado
                                      : regras_.naoEncontradoAoGravar;
    if (edCodigo->text().trimmed().isEmpty())
        return std::nullopt;
    return procura(naoEncontrado, regras_.inativoAoGravar);
}

std::optional<QString> CampoCodigo::codigo() const {
    if (edCodigo->text().trimmed().isEmpty())
        return QString();
    const QString codigo = formaDoCodigo(regras_.regra, edCodigo->text());
    if (codigo.size() > larguraDoCodigo(regras_.regra))
        return std::nullopt;
    return codigo;
}

Escolha CampoCodigo::procura(const QString& naoEncontrado, const QString& inativo) {
    // The stored form is written back into the field, so "12" typed shows as "000012". Under
    // SeisDigitos a non-number throws from formaDoCodigo before any search is made.
    const QString codigo = formaDoCodigo(regras_.regra, edCodigo->text());
    edCodigo->setText(codigo);
    // A code wider than the column belongs to no record (and the database would refuse it).
    std::optional<Escolha> e;
    if (codigo.size() <= larguraDoCodigo(regras_.regra))
        e = regras_.busca(codigo);
    // recusa never returns, so past this point e holds a pick. A message containing %1 gets the
    // code in its stored form.
    if (!e)
        recusa(naoEncontrado.contains(QStringLiteral("%1")) ? naoEncontrado.arg(codigo)
                                                            : naoEncontrado);
    // An inactive record is refused only when a message for that case was given.
    if (e->inativo && !inativo.isEmpty())
        recusa(inativo);
    // The code comes from the field, not from the row that was found.
    e->codigo = codigo;
    return *e;
}

void CampoCodigo::recusa(const QString& mensagem) {
    ui::informacao(mensagem);
    edCodigo->clear();
    edCodigo->setFocus();
    // This comes last because it does not return. The field has already been emptied and focused
    // when the handler ends.
    ui::Abort();
}

void CampoCodigo::mostraEscolha(const Escolha& e) {
    for (const auto& [campo, parte] : nomes_) {
        switch (parte) {
            case Parte::Descricao:
                campo->setText(e.descricao);
                break;
            case Parte::Unidade:
                campo->setText(e.unidade);
                break;
            case Parte::Responsavel:
                campo->setText(e.responsavel);
                break;
            case Parte::Fone:
                campo->setText(e.fone);
                break;
        }
        // A name longer than its field shows its start, not its end.
        campo->setCursorPosition(0);
    }
}

void CampoCodigo::limpaNomes() {
    for (const auto& [campo, parte] : nomes_)
        campo->clear();
}

void CampoCodigo::limpa() {
    edCodigo->clear();
    limpaNomes();
}

void CampoCodigo::recebeBusca(const Escolha& escolha) {
    edCodigo->setText(escolha.codigo);
    // Without trazNome the names wait until sai runs on leaving the field, and sai looks the code
    // up again.
    if (trazNome_)
        mostraEscolha(escolha);
    edCodigo->setFocus();
}

}  // namespace registros
