#pragma once

#include <QString>

#include "report/pdf.h"

// The other formats of a laid-out report, written from the same items that the pages paint.
// Each writes its file under a temporary name beside it and renames it when complete, so a
// cancel (the progress callback returning false) or a failure leaves no half-written file under
// the chosen name. Each returns false when cancelled or not written (`erro` says why).
namespace relatorio {

class Documento;

// HTML: one block per page, each text at its place with a fixed width, no background.
bool escreveHtml(const Documento& d, const QString& caminho, const Progresso& progresso = {},
                 QString* erro = nullptr);
// Plain text in the user's locale encoding: each line of a page in its columns, no frames, no
// empty lines.
bool escreveTexto(const Documento& d, const QString& caminho, const Progresso& progresso = {},
                  QString* erro = nullptr);
// JPEG, one image per page: the first under the chosen name, the others with "_2", "_3", ...
// before the extension.
bool escreveJpeg(const Documento& d, const QString& caminho, int dpi = 150,
                 const Progresso& progresso = {}, QString* erro = nullptr);
// A spreadsheet (.xlsx): one row per line of the pages, each text in the column of its place,
// amounts, quantities and dates as values with their display formats, a page break where each
// page begins, the page headers kept.
bool escreveXlsx(const Documento& d, const QString& caminho, const Progresso& progresso = {},
                 QString* erro = nullptr);

// The name of page `pagina` (from 0) of a JPEG export.
QString nomeDaImagem(const QString& caminho, int pagina);

}  // namespace relatorio
