#pragma once

#include <QString>
#include <functional>

namespace relatorio {

class Documento;

// Told after each page written; returning false cancels the export.
using Progresso = std::function<bool(int feitas, int total)>;

// Writes the document as a PDF: text that can be selected and copied, no encryption (so
// printing, changing, copying and annotating are allowed), the paper of the document. The
// file appears under its name only when complete: a cancel or a failure leaves an older file
// as it was. False when cancelled or not written (`erro` says why).
bool escrevePdf(const Documento& d, const QString& caminho, const Progresso& progresso = {},
                QString* erro = nullptr);

}  // namespace relatorio
