#pragma once

#include <QList>
#include <QString>

#include "db/datasetmodel.h"
#include "registers/common/codigo.h"

// What tells one register from another: its table, its statements, its fields, its search modes,
// its grid and its texts. The editor, the list and the lookup are built from it.
namespace registros {

enum class TipoCampo {
    Codigo,      // edCodigo, by the register's code rule
    Texto,       // upper-case TEditK
    Data,        // dd/mm/yyyy, required
    Moeda,       // R$ with 2 decimals, NUMERIC(15,2)
    Percentual,  // a percentage with 2 decimals, NUMERIC(5,2): "12,50%"
    Memo,        // upper-case note of one line
    Ativo,       // cbAI: "Ativo"/"Inativo", stored as "A"/"I"
    Motivo,      // edMI with its label lbMI: shown and stored only while inactive
};

// One field of the editor: its control, its column, its label and where it sits on the form
// (a grid of 12 columns; the order of the list is the tab order).
struct Campo {
    QString controle;  // "edNome"
    QString coluna;    // "nome"; also the statements' parameter name
    QString rotulo;    // "Nome/Razão Social"
    int maxLength = 0;
    TipoCampo tipo = TipoCampo::Texto;
    int linha = 0;
    int colunaGrade = 0;
    int largura = 1;
    bool somenteLeitura = false;  // shows a value, never typed in (and no tab stop)
    bool opcional = false;        // a number that may be left empty: stored as no value
};

// The sort and search modes of the lists and lookups: a column the rows are ordered by (and the
// first row starting with the filter's text becomes current), or the key word, searched in any
// part of the register's key-word columns.
enum class Ordem {
    Codigo,     // "codigo"
    Nome,       // "nome"
    Fantasia,   // "fanta": the trade name of a person
    Cnpj,       // "cnpj"
    Descricao,  // "descricao"
    Chave,      // the key word; ordered by the register's `ordemChave`
};

// One of a register's modes with its radio button.
struct ModoBusca {
    Ordem ordem;       // value of `ordenado`
    QString controle;  // "rbNome"
    QString legenda;   // "Nome/R.Social"
    QString rotulo;    // label of the filter field, "Nome/R.Social:"
    QString dica;      // tooltip
};

struct Textos {
    // Editor captions by mode.
    QString tituloNovo, tituloAlterar, tituloExcluir, tituloConsultar;
    QString tituloLista, tituloBusca;
    QString codigoVazio, nomeVazio;
    QString codigoEmUso;           // %1: the code
    QString cadastradoNovoCodigo;  // %1: the typed code, %2: the new one
    // The proposed code was saved meanwhile by another station. %1: that code, %2: the record's.
    QString codigoDeOutraEstacao = QStringLiteral(
        "O código %1 foi usado por outra estação; o registro foi gravado com o código %2.");
    QString cadastrado, alterado, excluido;
    QString falhaInclusao, falhaAlteracao, falhaExclusao;  // before "\rMensagem de erro:  "
    QString exclusaoRecusada, naoEncontrado;
    QString selecioneAlterar, selecioneConsultar, selecioneExcluir;
    QString buscaVazia;       // lookup shown with no row; empty: no message, the lookup stays
    QString mostrarInativos;  // caption of the lookup's check box
    QString tituloValor;      // title of the grid's unit value column (catalogue registers)
};

struct Sql {
    QString tabela;        // what the list selects from (a join, for works)
    QString alias;         // prefix of the table's own columns in the list ("o." for works)
    QString colunasLista;  // "id, codigo, nome, ..."
    QString carrega, maiorCodigo, codigoDeOutro, codigo, insere, altera;
    QString emUso;       // a row here refuses the deletion; empty: never refused
    QStringList exclui;  // run in one transaction, in this order
};

// The statements every register runs on its own table: a record by id with its version, the
// highest code, a code taken by another record or by any, and the deletion of a record. The
// list's source, columns, insertion and alteration are the register's own.
Sql sqlDaTabela(const QString& tabela);

struct Registro {
    RegraCodigo regra = RegraCodigo::SeisDigitos;
    Sql sql;
    Textos textos;
    QList<Campo> campos;
    QString campoNome;  // the control that must not be left empty ("edNome")
    QList<ModoBusca> modos;
    Ordem modoInicial = Ordem::Codigo;  // mode of each showing
    QStringList colunasChave;           // columns the key word is searched in
    QString ordemChave;                 // column the key-word results are ordered by
    QList<db::DataSetModel::ColumnSpec> grade;
    QString nomeGradeLista, nomeGradeBusca, nomeMostrarInativos;
    bool buscaMantemInativos = true;  // the lookup's check box keeps its state between showings

    // Registers with an active flag write inactive rows in red and let the lookup hide them.
    bool temAtivo() const {
        for (const Campo& c : campos)
            if (c.tipo == TipoCampo::Ativo)
                return true;
        return false;
    }
};

}  // namespace registros
