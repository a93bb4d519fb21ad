#pragma once

#include "registers/common/registro.h"

namespace registros {

// Clients and service providers have the same columns, fields, statements, searches and grid;
// they differ by their table, their texts and what keeps a record from being deleted. The two
// texts of the empty code and the empty name are the same in both and are filled in here.
Registro registroDePessoa(const QString& tabela, const Textos& textos, const QString& emUso);

}  // namespace registros
