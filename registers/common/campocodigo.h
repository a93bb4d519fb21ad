#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "registers/common/codigo.h"
#include "registers/common/escolha.h"
#include "registers/common/operacao.h"
#include "registers/common/tflistaregistro.h"

class QWidget;

namespace ui {
class TBitBtnK;
class TEditK;
}  // namespace ui

namespace registros {

class TfBuscaRegistro;
class TfDadosRegistro;

// How a code field finds the record its code names and what it refuses.
struct RegrasDoCampo {
    RegraCodigo regra = RegraCodigo::SeisDigitos;
    // The record of a code in its stored form, from the screen's data module.
    std::function<std::optional<Escolha>(const QString& codigo)> busca;
    QString naoEncontrado;          // refusal on leaving the field
    QString inativo;                // refusal on leaving; empty: inactive records are accepted
    QString naoEncontradoAoGravar;  // refusal when saving (%1: the code); empty: naoEncontrado
    QString inativoAoGravar;        // refusal when saving; empty: not checked then
};

// A code field with the read-only fields that show what it names, and the buttons that look a
// record up or register a new one. The screen makes and places the widgets; the group gives
// them their behaviour and hands back a typed pick.
class CampoCodigo : public QObject, public DestinoBusca {
    Q_OBJECT
  public:
    // What a read-only field shows of the pick.
    enum class Parte { Descricao, Unidade, Responsavel, Fone };

    CampoCodigo(ui::TEditK* codigo, RegrasDoCampo regras, QObject* parent = nullptr);

    ui::TEditK* edCodigo;
    ui::TBitBtnK* btnBusca = nullptr;
    ui::TBitBtnK* btnNovo = nullptr;

    void mostra(ui::TEditK* campo, Parte parte);
    // The lookup button: opens `busca` for `destino`; the lookup hands its choice back here.
    // With `trazNome` the chosen name is shown at once, not only when the field is left.
    ui::TBitBtnK* ligaBusca(TfBuscaRegistro& busca, Destino destino, const QString& nomeBotao,
                            const QString& dica, bool trazNome = false);
    // The new-record button: opens `editor` in `operacao`; nothing comes back.
    ui::TBitBtnK* ligaNovo(TfDadosRegistro& editor, Operacao operacao, const QString& nomeBotao,
                           const QString& dica);

    // What the two buttons do.
    void abreBusca();
    void abreNovo();

    // Leaving the field: empties the read-only fields, writes a code in its stored form and
    // looks it up. A refusal shows its message, empties the code, focuses it and ends the
    // handler with the silent abort. No pick when the code is empty.
    std::optional<Escolha> sai();
    // Saving: the code in its stored form looked up again, with the refusals of a save.
    std::optional<Escolha> confere();
    // The code in its stored form, for a save that finds the record by it itself: empty when
    // none was typed; none when it is wider than any code (no record has it).
    std::optional<QString> codigo() const;
    // Empties the code and the read-only fields.
    void limpa();

    void recebeBusca(const Escolha& escolha) override;

  private:
    Escolha procura(const QString& naoEncontrado, const QString& inativo);
    [[noreturn]] void recusa(const QString& mensagem);
    void mostraEscolha(const Escolha& e);
    void limpaNomes();

    RegrasDoCampo regras_;
    QPointer<TfBuscaRegistro> busca_;
    Destino destino_ = Destino::Obras;
    QPointer<TfDadosRegistro> editor_;
    Operacao operacaoNovo_ = Operacao::NovoFora;
    QList<std::pair<ui::TEditK*, Parte>> nomes_;
    bool trazNome_ = false;
};

}  // namespace registros
