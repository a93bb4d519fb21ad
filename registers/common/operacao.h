#pragma once

#include <QString>

namespace registros {

// The mode in which an opener shows a record editor.
enum class Operacao {
    Novo,           // "Novo" ("Nova" for works): a new record, from the register's list
    NovoFora,       // "Novo_Fora" ("Nova_Fora"): a new record, from another screen
    Alterar,        // "Alterar"
    Consultar,      // "Consultar": every field read-only
    ConsultarFora,  // "Consultar_Fora": a work shown from another screen, by its id
    Excluir,        // "Excluir": read-only; the action button deletes
};

// The mode's name; the works register names the two creating modes in the feminine.
QString nomeDaOperacao(Operacao operacao, bool feminino = false);
// The mode a name stands for. A name that no screen uses is a programming error: it throws
// std::logic_error.
Operacao operacaoDe(const QString& nome);

}  // namespace registros

namespace registros {

// The screens a lookup hands its choice to, by the `modulo` key their opener sets.
// A key outside this list is a programming error: confereModulo throws std::logic_error.
inline constexpr const char16_t* kModulos[] = {
    u"Obras",                 // client lookup -> work editor
    u"LancamentosObras",      // work lookup -> work entries screen
    u"MateriaisObras",        // material lookup -> material entry dialog
    u"FiltroMateriaisObras",  // material lookup -> material filter
    u"ServicosObras",         // service and provider lookups -> service entry dialog
    u"FiltroServicosObras",   // service and provider lookups -> service filter
};
void confereModulo(const QString& modulo);

}  // namespace registros
