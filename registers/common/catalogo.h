#pragma once

#include "registers/common/registro.h"

namespace registros {

// Materials and services have the same columns, fields, searches and grid; they differ by
// their table, their code rule, their texts and what keeps a record from being deleted.
Registro registroDeCatalogo(const QString& tabela, RegraCodigo regra, const Textos& textos,
                            const QString& emUso);

// A NUMERIC value of a grid or a field, written as money: "R$ 1.234,50".
QString textoMoeda(const QVariant& value);

}  // namespace registros
