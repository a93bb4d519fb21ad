/*
 * Maps each operation mode to the names an opener passes as text, and back, through one table.
 * Each mode has a masculine and a feminine spelling, and either spelling reads back to the same
 * mode.
 */
#include "registers/common/operacao.h"

#include <stdexcept>

namespace registros {

namespace {

struct Nome {
    Operacao operacao;
    const char16_t* masculino;
    const char16_t* feminino;
};

// For Alterar, Consultar, ConsultarFora and Excluir both spellings are equal, so the feminine flag
// changes nothing for them.
constexpr Nome kNomes[] = {
    {Operacao::Novo, u"Novo", u"Nova"},
    {Operacao::NovoFora, u"Novo_Fora", u"Nova_Fora"},
    {Operacao::Alterar, u"Alterar", u"Alterar"},
    {Operacao::Consultar, u"Consultar", u"Consultar"},
    {Operacao::ConsultarFora, u"Consultar_Fora", u"Consultar_Fora"},
    {Operacao::Excluir, u"Excluir", u"Excluir"},
};

}  // namespace

QString nomeDaOperacao(Operacao operacao, bool feminino) {
    for (const Nome& n : kNomes)
        if (n.operacao == operacao)
            return QString::fromUtf16(feminino ? n.feminino : n.masculino);
    // Reached only for a mode with no row in kNomes, so each new enumerator needs a row here.
    throw std::logic_error("modo de operação sem nome");
}

Operacao operacaoDe(const QString& nome) {
    for (const Nome& n : kNomes)
        if (nome == QStringView(n.masculino) || nome == QStringView(n.feminino))
            return n.operacao;
    throw std::logic_error(("modo de operação desconhecido: " + nome).toStdString());
}

}  // namespace registros

namespace registros {}  // namespace registros
