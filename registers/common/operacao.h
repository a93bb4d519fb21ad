#pragma once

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


// The screens a lookup hands its choice to; the opener says which.
enum class Destino {
    Obras,                 // client lookup -> work editor
    LancamentosObras,      // work lookup -> work entries screen
    MateriaisObras,        // material lookup -> material entry dialog
    FiltroMateriaisObras,  // material lookup -> material filter
    ServicosObras,         // service and provider lookups -> service entry dialog
    FiltroServicosObras,   // service and provider lookups -> service filter
};

}  // namespace registros
